// The logbook's costs: the automatic entry among 100,000 entries of other
// ships (target under 20 ms), and "journal.txt" of 10,000 entries (target
// under 0.5 s).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "alvo/journal/etats.hpp"
#include "alvo/journal/journal.hpp"
#include "alvo/journal/schema_journal.hpp"
#include "alvo/ownship/schemas.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace {

using namespace corvel;


// `autres` entries of other ships, then `propres` of "Ar Vag".
void remplir(const std::filesystem::path& f, int autres, int propres) {
  platform::Table::create(f, alvo::journal::schema_journal());
  auto t = platform::Table::open(f);
  platform::TableTransaction tx(t);
  for (int i = 0; i < autres + propres; ++i) {
    t.append();
    t.set_string("Identification", i < autres ? "Navire " + std::to_string(i % 50) : std::string("Ar Vag"));
    t.set_string("Date", "2024-07-14 10:30:15");
    t.set_float("latitude", 47.0 + i * 1e-5);
    t.set_float("longitude", -3.0);
    t.set_string("Slatitude", " 47°42,0000' N");
    t.set_string("Slongitude", "  3°21,1200' W");
    t.set_float("Cap_fond", 271.0);
    t.set_float("Vitesse_fond", 6.5);
    t.set_float("Loch", i * 0.1);
    t.set_string("Informations", "Vent d'ouest, mer agitée");
    t.post();
  }
  tx.commit();
}

void BM_EntreeAuto(benchmark::State& state) {
  TempDir d;
  const auto historique = d.path() / "bd" / "historique.db";
  platform::Table::create(historique, alvo::ownship::schema_historique());
  remplir(alvo::journal::fichier_journal(d.path()), static_cast<int>(state.range(0)), 10);
  double lat = 47.0;
  for (auto _ : state) {
    lat += 0.001;
    alvo::journal::entree_auto(alvo::Mode::Normal, d.path(), "Ar Vag", historique,
                               {lat, -3.0, 6.5, 0.0, shared::DateTime::now()});
  }
}
BENCHMARK(BM_EntreeAuto)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JournalTxt(benchmark::State& state) {
  TempDir d;
  remplir(alvo::journal::fichier_journal(d.path()), 1000, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(alvo::journal::imprimer_journal(d.path(), "Ar Vag"));
}
BENCHMARK(BM_JournalTxt)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
