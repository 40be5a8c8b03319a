// The chart engine on US4MD81M: warm drawing at 1:80 000 (1024 x 768 and
// 1920 x 1080, all layers), the query at the Annapolis buoy, and the cold
// read of the cell with its updates, its ratio to GDAL's plain read printed.
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "chartengine/cellule.hpp"
#include "chartengine/moteur.hpp"
#include "lancer_bancs.hpp"

namespace ce = corvel::chartengine;

namespace {

constexpr double kLat = 38.9418108, kLon = -76.4261103;

std::filesystem::path dossier() { return std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57"; }
std::filesystem::path cellule() { return dossier() / "US4MD81M" / "US4MD81M.000"; }

std::unique_ptr<ce::Moteur> moteur(int largeur, int hauteur) {
  auto m = std::make_unique<ce::Moteur>(std::make_shared<const ce::TablesS57>());
  m->regler_dossier(dossier());
  m->initialiser();
  m->regler_region(largeur, hauteur);
  m->centrer(ce::degres_vers_mercator(kLat, kLon));
  m->regler_niveau(7);  // 1:80 000
  m->dessiner();        // warm: cells read
  return m;
}

void BM_RenduChaud(benchmark::State& state) {
  auto m = moteur(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(m->dessiner());
}
BENCHMARK(BM_RenduChaud)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RequeteAuPoint(benchmark::State& state) {
  auto m = moteur(1024, 768);
  const auto e = m->mercator_vers_ecran(ce::degres_vers_mercator(kLat, kLon));
  for (auto _ : state) {
    for (const auto& t : m->chercher_pres(ce::kMasqueTout, e, 30)) benchmark::DoNotOptimize(m->developper_objet(t));
  }
}
BENCHMARK(BM_RequeteAuPoint)->Unit(benchmark::kMillisecond);

void BM_LectureFroide(benchmark::State& state) {
  double moteur_s = 0, gdal_s = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ce::lire_cellule(cellule()));
    const auto t1 = std::chrono::steady_clock::now();
    // GDAL alone: every feature of every layer, no updates, nothing kept.
    state.PauseTiming();
    const char* options[] = {"UPDATES=IGNORE", nullptr};
    const char* pilotes[] = {"S57", nullptr};
    const auto t2 = std::chrono::steady_clock::now();
    {
      GDALDatasetUniquePtr ds(GDALDataset::Open(cellule().string().c_str(), GDAL_OF_VECTOR, pilotes, options, nullptr));
      for (auto* couche : ds->GetLayers())
        for (auto& f : *couche) benchmark::DoNotOptimize(f.get());
    }
    const auto t3 = std::chrono::steady_clock::now();
    state.ResumeTiming();
    moteur_s += std::chrono::duration<double>(t1 - t0).count();
    gdal_s += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["ratio_gdal_simple"] = gdal_s > 0 ? moteur_s / gdal_s : 0;
}
BENCHMARK(BM_LectureFroide)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QGuiApplication>(argc, argv, [] { GDALAllRegister(); });
}
