// Refresh of the chart view (clean copy restored, every overlay drawn) with a
// crowded view, one step of a drag, and chart changes that hit or miss the picture cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/csv_import.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/schemas.hpp"

namespace {

using namespace corvel::alvo::charts;
using corvel::shared::t_position;

class Marques : public SourceMarques {
 public:
  std::vector<MarqueCarte> liste;
  void marques(std::vector<MarqueCarte>& sortie) const override { sortie = liste; }
};

struct Banc {
  std::filesystem::path dossier;
  std::unique_ptr<VueCarte> vue;
  std::unique_ptr<NavigationCarte> nav;
  Marques marques;
  std::vector<t_position> trace;
  std::vector<t_position> ais;

  Banc() {
    dossier = std::filesystem::temp_directory_path() / "corvel_bench_charts";
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier / "bd");
    const std::filesystem::path data(CORVEL_DATA_DIR);
    corvel::platform::import_csv(data / "bd" / "cartes.csv", dossier / "bd" / "cartes.db", schema_cartes());
    std::filesystem::create_directory_symlink(data / "cartes", dossier / "cartes");
    vue = std::make_unique<VueCarte>(dossier, [](int) {});
    nav = std::make_unique<NavigationCarte>(*vue, [](int) {});
    vue->set_taille_vue(1600, 1000);
    nav->ouvrir_carte("LORIENT");
    vue->centrer_sur({47.69, -3.38});
    std::mt19937 g(42);
    auto dans_vue = [&] {
      std::uniform_int_distribution<int> x(0, 1599), y(0, 999);
      return vue->carte().pixel_vers_geo(x(g), y(g));
    };
    for (int i = 0; i < 2000; ++i) {
      marques.liste.push_back({"M" + std::to_string(i), dans_vue(), 1 + i % 7, ""});
    }
    marques.liste.push_back({"WP", {47.64, -3.44}, 1, ""});
    vue->marques = &marques;
    vue->wp_actif = "WP";
    vue->navire = {true, {47.69, -3.37}, {6.0, 230.0}, {}, "Navire"};
    vue->options.echelle = true;
    // A track is a walk of short legs (a point every few seconds under way),
    // not points scattered over the whole view.
    {
      std::normal_distribution<double> pas(0.0, 3.0);
      double x = 800, y = 500;
      for (int i = 0; i < 1500; ++i) {
        x = std::clamp(x + pas(g), 0.0, 1599.0);
        y = std::clamp(y + pas(g), 0.0, 999.0);
        trace.push_back(vue->carte().pixel_vers_geo(static_cast<int>(x), static_cast<int>(y)));
      }
    }
    for (int i = 0; i < 300; ++i) ais.push_back(dans_vue());
    // Stand-ins for the track and AIS overlays of later modules, at their hooks.
    vue->ajouter_calque(Etape::Trace, [this](ContexteCalque& c) {
      QPolygon poly;
      for (const auto& p : trace) {
        const PixelVue v = c.carte.geo_vers_pixel(p, true);
        poly << QPoint(v.x, v.y);
      }
      c.painter.setPen(QPen(QColor(0, 127, 0), 2));
      c.painter.drawPolyline(poly);
    });
    vue->ajouter_calque(Etape::Marques, [this](ContexteCalque& c) {
      c.painter.setPen(QPen(QColor(0, 0, 0), 1));
      for (const auto& p : ais) {
        const PixelVue v = c.carte.geo_vers_pixel(p, true);
        c.painter.drawEllipse(QPoint(v.x, v.y), 5, 5);
      }
    });
  }
  ~Banc() { std::filesystem::remove_all(dossier); }
};

Banc& banc() {
  static Banc b;
  return b;
}

void BM_RafraichirCarte(benchmark::State& state) {
  Banc& b = banc();
  for (auto _ : state) {
    b.vue->rafraichir_carte();
    benchmark::DoNotOptimize(b.vue->image().constBits());
  }
}
BENCHMARK(BM_RafraichirCarte)->Unit(benchmark::kMillisecond);

// One step of a chart drag: the origin moved, the picture drawn there from
// the decoded picture (no reload), every overlay drawn. Compare with
// BM_RafraichirCarte, which only restores the clean copy.
void BM_PasGlissement(benchmark::State& state) {
  Banc& b = banc();
  int sens = 1;
  for (auto _ : state) {
    b.vue->deplacer_origine(7 * sens, 4 * sens);
    sens = -sens;
    benchmark::DoNotOptimize(b.vue->image().constBits());
  }
}
BENCHMARK(BM_PasGlissement)->Unit(benchmark::kMillisecond);

void BM_ChangementCarteEnCache(benchmark::State& state) {
  Banc& b = banc();
  b.nav->ouvrir_carte("GAVRES");
  b.nav->ouvrir_carte("LORIENT");
  bool bascule = false;
  for (auto _ : state) {
    b.nav->ouvrir_carte(bascule ? "LORIENT" : "GAVRES");
    bascule = !bascule;
  }
}
BENCHMARK(BM_ChangementCarteEnCache)->Unit(benchmark::kMillisecond);

void BM_ChangementCarteDecodee(benchmark::State& state) {
  Banc& b = banc();
  for (auto _ : state) {
    b.vue->cache().vider();
    b.nav->ouvrir_carte("LORIENT");
  }
}
BENCHMARK(BM_ChangementCarteDecodee)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
