// The GFS import (read with ecCodes, gribdata.db written aside and renamed)
// beside ecCodes' own grib_get_data listing the same two fields; the nearest
// wind over the 10,512 rows of that field.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdlib.h>

#include "grib/gribdata.hpp"
#ifdef AVEC_VENT_GRIB
#include "alvo/grib/champ_grib.hpp"
#endif

namespace {

namespace fs = std::filesystem;
const fs::path kGfs = fs::path(CORVEL_SHARED_DATA) / "grib" / "gfs_10m_uv_2p5deg.grib2";

struct Dossier {
  Dossier() {
    std::string modele = (fs::temp_directory_path() / "corvel-bench-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    chemin = modele;
  }
  ~Dossier() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
  fs::path chemin;
};

void BM_ImportGfs(benchmark::State& state) {
  Dossier d;
  for (auto _ : state) {
    const auto champ = corvel::grib::importer_grib(kGfs, d.chemin);
    benchmark::DoNotOptimize(champ.points.size());
  }
}
BENCHMARK(BM_ImportGfs)->Unit(benchmark::kMillisecond);

// ecCodes' tool dumping 10u then 10v, each a process of its own.
void BM_GribGetData(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* court : {"shortName=10u", "shortName=10v"}) {
      QProcess p;
      p.setStandardOutputFile(QProcess::nullDevice());
      p.start(QStringLiteral("grib_get_data"), {QStringLiteral("-w"), QLatin1String(court), QString::fromStdString(kGfs.string())});
      if (!p.waitForFinished(60000) || p.exitCode() != 0) state.SkipWithError("grib_get_data a échoué");
    }
  }
}
BENCHMARK(BM_GribGetData)->Unit(benchmark::kMillisecond);

#ifdef AVEC_VENT_GRIB
void BM_VentGrib(benchmark::State& state) {
  Dossier d;
  corvel::grib::importer_grib(kGfs, d.chemin);
  const auto champ = corvel::alvo::grib::lire_gribdata(d.chemin / "gribdata.db");
  if (champ.size() != 10512) state.SkipWithError("champ inattendu");
  for (auto _ : state) benchmark::DoNotOptimize(corvel::alvo::grib::vent_grib(champ, {47.7, -3.35}));
}
BENCHMARK(BM_VentGrib)->Unit(benchmark::kMicrosecond);

// What "Fixer vent GRIB" costs: the table read and the search.
void BM_VentGribAvecLecture(benchmark::State& state) {
  Dossier d;
  corvel::grib::importer_grib(kGfs, d.chemin);
  for (auto _ : state)
    benchmark::DoNotOptimize(corvel::alvo::grib::vent_grib(corvel::alvo::grib::lire_gribdata(d.chemin / "gribdata.db"), {47.7, -3.35}));
}
BENCHMARK(BM_VentGribAvecLecture)->Unit(benchmark::kMillisecond);
#endif

// The import's time against grib_get_data's, printed after the runs.
void ratio() {
  using horloge = std::chrono::steady_clock;
  Dossier d;
  const int n = 5;
  auto t0 = horloge::now();
  for (int i = 0; i < n; ++i) corvel::grib::importer_grib(kGfs, d.chemin);
  const double import = std::chrono::duration<double>(horloge::now() - t0).count() / n;
  t0 = horloge::now();
  for (int i = 0; i < n; ++i)
    for (const char* court : {"shortName=10u", "shortName=10v"}) {
      QProcess p;
      p.setStandardOutputFile(QProcess::nullDevice());
      p.start(QStringLiteral("grib_get_data"), {QStringLiteral("-w"), QLatin1String(court), QString::fromStdString(kGfs.string())});
      p.waitForFinished(60000);
    }
  const double outil = std::chrono::duration<double>(horloge::now() - t0).count() / n;
  std::printf("import GFS %.1f ms, grib_get_data 10u+10v %.1f ms, rapport import / grib_get_data = %.2f\n", import * 1e3,
              outil * 1e3, import / outil);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ratio();
  return 0;
}
