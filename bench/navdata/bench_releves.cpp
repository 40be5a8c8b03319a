// The readings' costs: a reading recorded among 100,000 readings of other
// ships (target under 20 ms), and the purge of 50,000 readings (target
// under 2 s).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "alvo/ownship/schemas.hpp"
#include "alvo/releves/gestion_releves.hpp"
#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace {

using namespace corvel;
namespace fs = std::filesystem;


// `autres` readings of 50 other ships, then `propres` of "Ar Vag", each
// ship's readings 0.2 NM apart along a meridian.
void remplir(const fs::path& f, int autres, int propres) {
  platform::Table::create(f, alvo::releves::schema_releves());
  auto t = platform::Table::open(f);
  platform::TableTransaction tx(t);
  for (int i = 0; i < autres + propres; ++i) {
    const bool autre = i < autres;
    t.append();
    t.set_string("Identification", autre ? "Navire " + std::to_string(i % 50) : std::string("Ar Vag"));
    t.set_string("Date", "2024-07-14 10:30:15");
    t.set_float("latitude", 47.0 + (autre ? i / 50 : i) * 0.2 / 60.0);
    t.set_float("longitude", -3.0);
    t.set_string("Slatitude", " 47°42,0000' N");
    t.set_string("Slongitude", "  3°21,1200' W");
    t.set_float("vitesse_fond", 6.5);
    t.set_float("cap_fond", 0.0);
    t.set_float("Loch", i * 0.2);
    t.set_string("Informations", "Vent d'ouest, mer agitée");
    t.post();
  }
  tx.commit();
}

alvo::releves::Instantane instant(double latitude) {
  alvo::releves::Instantane s;
  s.nom = "Ar Vag";
  s.date = shared::DateTime::now();
  s.slatitude = " 47°42,0000' N";
  s.slongitude = "  3°21,1200' W";
  s.position = {latitude, -3.0};
  s.fond = {6.5, 0.0};
  return s;
}

void BM_PEnregistrer(benchmark::State& state) {
  TempDir d;
  const auto historique = d.path() / "bd" / "historique.db";
  platform::Table::create(historique, alvo::ownship::schema_historique());
  remplir(alvo::releves::fichier_releves(d.path()), static_cast<int>(state.range(0)), 10);
  const auto message = d.path() / "alvogsm.txt";
  double lat = 47.0;
  for (auto _ : state) {
    lat += 0.001;
    benchmark::DoNotOptimize(alvo::releves::p_enregistrer(d.path(), historique, instant(lat), message));
  }
}
BENCHMARK(BM_PEnregistrer)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 50,000 readings of 50 ships 0.2 NM apart, purged at 0.50 NM: two of
// three go.
void BM_Purger(benchmark::State& state) {
  TempDir d;
  const auto modele = d.path() / "modele.db";
  remplir(modele, static_cast<int>(state.range(0)), 0);
  const auto fichier = alvo::releves::fichier_releves(d.path());
  int supprimes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(fichier.parent_path());
    fs::copy_file(modele, fichier, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    supprimes = alvo::releves::purger(d.path(), 0.5);
  }
  state.counters["supprimes"] = supprimes;
}
BENCHMARK(BM_Purger)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
