// The vector pane's overlay pass at 1024 x 768: 200 marks, a 30-leg route,
// the recent and history tracks, the active waypoint with its figure.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "alvo/vectorielle/surcouches.hpp"
#include "shared/navigation.hpp"

namespace {

using namespace corvel::alvo::vectorielle;

constexpr int kW = 1024, kH = 768;

void BM_RedessinerSurcouches(benchmark::State& state) {
  int argc = 1;
  char nom[] = "bench_vectorielle";
  char* argv[] = {nom, nullptr};
  QGuiApplication app(argc, argv);  // text needs the fonts
  Cartographie carto;
  carto.fixer({39.05, -76.60, 38.85, -76.30}, kW, kH);
  QImage fond(kW, kH, QImage::Format_RGB32);
  fond.fill(QColor(200, 220, 240));
  EntreesSurcouches e;
  e.calques.fill(true);
  e.trace_cochee = true;
  e.echelle = true;
  e.navire.connu = true;
  e.navire.nom = "Alvo";
  e.navire.position = carto.centre_vue();
  e.navire.fond = {6.0, 45.0};
  for (int i = 0; i < 200; ++i) {
    corvel::alvo::charts::MarqueCarte m;
    m.nom = "Marque " + std::to_string(i);
    m.position = carto.ecran_vers_geo(QPointF((i * 97) % kW, (i * 61) % kH));
    m.calque = 1 + i % 10;
    m.route = i % 3 == 0 ? (i * 7) % 360 : -1;
    e.marques.push_back(m);
  }
  for (int i = 0; i <= 30; ++i)
    e.route.push_back({"WP" + std::to_string(i), carto.ecran_vers_geo(QPointF(30 + i * 30, 100 + (i % 2) * 500))});
  e.wp_actif = WaypointVue{e.route[10].nom, e.route[10].position};
  for (int i = 0; i < 500; ++i) e.trace.push_back(carto.ecran_vers_geo(QPointF(512 - i * 0.8, 384 + i * 0.5)));
  for (int i = 0; i < 300; ++i) e.historique.push_back(carto.ecran_vers_geo(QPointF(100 + i * 2, 700 - i)));
  QImage image;
  for (auto _ : state) {
    const auto s = redessiner_surcouches(image, fond, carto, e);
    benchmark::DoNotOptimize(s.marques.data());
  }
}
BENCHMARK(BM_RedessinerSurcouches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
