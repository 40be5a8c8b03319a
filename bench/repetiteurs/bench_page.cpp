// Refresh of the fullest gauge page: the energy page's eight gauges (six
// half-dials with their charts, two tank gauges) over a history of 200 rows
// of the boat, as on every 1228; and the history read alone. Reports the
// table openings per refresh.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "alvo/ownship/schemas.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"
#include "repetiteurs/capteurs.hpp"
#include "repetiteurs/choix_jauges.hpp"
#include "repetiteurs/pages.hpp"
#include "repetiteurs/releve.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "lancer_bancs.hpp"

namespace fs = std::filesystem;
using namespace corvel;
using namespace corvel::repetiteurs;

namespace {

struct Donnees {
  fs::path dossier;
  Donnees() {
    char modele[] = "/tmp/bench-repetiteurs-XXXXXX";
    dossier = ::mkdtemp(modele);
    fs::create_directories(dossier / "bd");
    platform::IniFile(dossier / "sponsor.ini").write_string("Journal", "nom", "Aurore");
    std::set<std::string> energie;
    for (const auto* j : jauges_page(Page::Energie)) energie.insert(std::string(j->cle));
    ecrire_choix(dossier / "bd" / "capteurs.db", "Aurore", 1920, energie);
    auto t = platform::Table::open_or_create(dossier / "bd" / "historique.db", alvo::ownship::schema_historique());
    platform::TableTransaction tx(t);
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0, 1);
    const double maintenant = shared::DateTime::now().days();
    for (int i = 0; i < 200; ++i) {
      t.append();
      t.set_string("Identification", "Aurore");
      t.set_string("Date", shared::DateTime(maintenant - (200 - i) / 1440.0).to_table_text());
      for (auto c : {"Batterie_1", "Batterie_2", "Batterie_3", "Batterie_4"}) t.set_float(c, 12 + u(g));
      for (auto c : {"Generateur_1", "Generateur_2"}) t.set_float(c, 215 + 10 * u(g));
      for (auto c : {"Fuel_1", "Fuel_2", "Fuel_3", "Eau_1", "Eau_2", "Eau_3"}) t.set_float(c, 100 * u(g));
      t.post();
    }
    tx.commit();
  }
  ~Donnees() {
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }
};

void BM_LireReleve(benchmark::State& state) {
  Donnees d;
  DemandeReleve r;
  r.table = d.dossier / "bd" / "historique.db";
  r.navire = "Aurore";
  r.maintenant = shared::DateTime::now();
  for (const auto* j : jauges_page(Page::Energie))
    for (auto c : j->colonnes) r.colonnes.emplace_back(c);
  for (const auto* j : jauges_page(Page::Energie))
    if (j->sorte == Sorte::DemiCadran) r.courbes.emplace_back(j->colonnes[0]);
  int ouvertures = 0;
  for (auto _ : state) {
    const Releve rel = lire_releve(r);
    ouvertures += rel.ouvertures;
    benchmark::DoNotOptimize(rel.valeurs.size());
  }
  state.counters["ouvertures_par_rafraichissement"] =
      benchmark::Counter(ouvertures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LireReleve)->Unit(benchmark::kMillisecond);

void BM_RafraichirPageEnergie(benchmark::State& state) {
  Donnees d;
  Tvoile v(OptionsVoile{d.dossier, Mode::Normal, {1920, 1080}});
  v.show();
  v.TabControl1->setCurrentIndex(6);
  if (v.jauges_montrees().size() != 8) {
    state.SkipWithError(("the energy page shows " + std::to_string(v.jauges_montrees().size()) + " gauges, not 8").c_str());
    return;
  }
  const int avant = v.ouvertures_table();
  for (auto _ : state) {
    v.rafraichir();
    // Painted as the screen would paint it.
    benchmark::DoNotOptimize(v.grab());
  }
  state.counters["ouvertures_par_rafraichissement"] =
      benchmark::Counter(v.ouvertures_table() - avant, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RafraichirPageEnergie)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QApplication>(argc, argv);
}
