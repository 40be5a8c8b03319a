// Refresh of the chart view (clean copy restored, every overlay drawn) with a
// crowded view, the same refresh with 50 drawings of 40 points and the
// restricted-zone test (its ratio to the plain refresh printed), one step of
// a drag, and chart changes that hit or miss the picture cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <chrono>
#include <random>
#include <string>

#include "platform/csv_import.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/schemas.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/track/dessin_traces.hpp"
#include "platform/table.hpp"
#include "alvo/dessin/trace_dessins.hpp"
#include "lancer_bancs.hpp"

namespace {

using namespace corvel::alvo::charts;
using corvel::shared::t_position;
namespace dessin = corvel::alvo::dessin;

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
  // A 5,000-point history track, drawn only by the benchmarks that ask for it.
  std::vector<corvel::alvo::track::PointHistorique> historique;
  bool avec_historique = false;
  // The drawing layer: off for the plain refresh.
  bool avec_dessins = false;
  std::vector<dessin::PointDessin> dessins;
  dessin::PixelsDessins pixels_dessins;
  dessin::EtatZones etat_zones;
  int alarmes_zone = 0;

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
    // 25 lines (walks of short legs) and 25 zones (rough rings), 40 points
    // each, all over the view; colours from the grid.
    {
      std::uniform_int_distribution<int> x(100, 1500), y(100, 900), couleur(0, 15);
      std::normal_distribution<double> pas(0.0, 12.0);
      const char* noms_couleurs[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple",
                                     "clTeal", "clGray", "clSilver", "clRed", "clLime", "clYellow",
                                     "clBlue", "clFuchsia", "clAqua", "clWhite"};
      for (int d = 0; d < 50; ++d) {
        const bool zone = d % 2 == 1;
        const std::string nom = "L" + std::to_string(d + 1);
        const double cx = x(g), cy = y(g), rayon = 30 + d;
        double px = cx, py = cy;
        for (int i = 0; i < 40; ++i) {
          if (zone) {
            const double a = 2 * 3.14159265358979 * i / 40;
            px = cx + rayon * std::cos(a) + pas(g) / 4;
            py = cy + rayon * std::sin(a) + pas(g) / 4;
          } else {
            px = std::clamp(px + pas(g), 0.0, 1599.0);
            py = std::clamp(py + pas(g), 0.0, 999.0);
          }
          dessins.push_back({nom, zone ? dessin::Nature::Zone : dessin::Nature::Ligne,
                             vue->carte().pixel_vers_geo(static_cast<int>(px), static_cast<int>(py)),
                             noms_couleurs[couleur(g)]});
        }
      }
    }
    {
      std::mt19937 gh(43);  // its own draws: the other overlays' data stay as they were
      std::normal_distribution<double> pas(0.0, 4.0);
      double x = 600, y = 400;
      for (int i = 0; i < 5000; ++i) {
        x = std::clamp(x + pas(gh), 0.0, 1599.0);
        y = std::clamp(y + pas(gh), 0.0, 999.0);
        historique.push_back({vue->carte().pixel_vers_geo(static_cast<int>(x), static_cast<int>(y)),
                              corvel::shared::DateTime(46000.0 + i / 1440.0), i + 1});
      }
    }
    vue->ajouter_calque(Etape::Releves, [this](ContexteCalque& c) {
      if (!avec_historique) return;
      const auto dessines = corvel::alvo::track::dessiner_trace_historique(c, historique, {});
      benchmark::DoNotOptimize(dessines.data());
    });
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
    // The drawing layer's two steps, as its module plugs them in.
    vue->ajouter_calque(Etape::Dessin, [this](ContexteCalque& c) {
      if (!avec_dessins) return;
      dessin::dessiner(c.painter, c.image, dessins, pixels_dessins.calculer(dessins, 1, c.carte));
    });
    vue->ajouter_calque(Etape::ZonesRestreintes, [this](ContexteCalque& c) {
      if (!avec_dessins || !c.navire.connu) return;
      const auto zones = dessin::polygones_zones(dessins, pixels_dessins.pixels());
      const PixelVue v = c.carte.geo_vers_pixel(c.navire.position, false);
      if (v.dans_vue && etat_zones.changement(dessin::dans_les_zones(zones, QPoint(v.x, v.y)))) ++alarmes_zone;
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

// The refresh with an overlay switched on by `avec`, timed against the same
// refresh without it, the two alternately so that a busy machine weighs on
// both alike; "ratio" is with / without.
void rafraichir_avec_sans(benchmark::State& state, bool& avec_calque) {
  using horloge = std::chrono::steady_clock;
  Banc& b = banc();
  double sans = 0.0, avec = 0.0;
  for (auto _ : state) {
    avec_calque = false;
    const auto t0 = horloge::now();
    b.vue->rafraichir_carte();
    const auto t1 = horloge::now();
    avec_calque = true;
    b.vue->rafraichir_carte();
    const auto t2 = horloge::now();
    benchmark::DoNotOptimize(b.vue->image().constBits());
    sans += std::chrono::duration<double>(t1 - t0).count();
    avec += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  avec_calque = false;
  if (sans > 0.0) state.counters["ratio"] = avec / sans;
}

// The drawing layer: 50 drawings of 40 points drawn and the ship tested
// against the 25 zones.
void BM_RafraichirCarteDessins(benchmark::State& state) {
  rafraichir_avec_sans(state, banc().avec_dessins);
  state.counters["points"] = static_cast<double>(banc().dessins.size());
}
BENCHMARK(BM_RafraichirCarteDessins)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// A 5,000-point history track (the readings' source, read once, drawn at
// every refresh with its points kept for the hit test).
void BM_RafraichirCarteTraceHistorique(benchmark::State& state) {
  rafraichir_avec_sans(state, banc().avec_historique);
}
BENCHMARK(BM_RafraichirCarteTraceHistorique)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading the history track back from a readings table of 5,000 rows of the
// ship among 20,000 of other ships (when its source or interval changes).
void BM_LectureTraceHistorique(benchmark::State& state) {
  Banc& b = banc();
  const auto f = b.dossier / "releves_bench.db";
  if (!std::filesystem::exists(f)) {
    auto t = corvel::platform::Table::open_or_create(f, corvel::alvo::ownship::schema_historique());
    corvel::platform::TableTransaction tr(t);
    for (int i = 0; i < 25000; ++i) {
      const auto& p = b.historique[static_cast<std::size_t>(i / 5)];
      t.append();
      t.set_string("Identification", i % 5 == 0 ? "Navire" : "Autre " + std::to_string(i % 5));
      t.set_float("latitude", p.position.latitude);
      t.set_float("longitude", p.position.longitude);
      t.set_string("Date", p.date.to_table_text());
      t.post();
    }
    tr.commit();
  }
  for (auto _ : state) {
    const auto points = corvel::alvo::track::lire_trace_historique({f, "Navire", {}, 0.0});
    benchmark::DoNotOptimize(points.data());
    if (points.size() != 5000) state.SkipWithError("5000 points attendus");
  }
}
BENCHMARK(BM_LectureTraceHistorique)->Unit(benchmark::kMillisecond);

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
  return corvel::bench::lancer_bancs<QApplication>(argc, argv);
}
