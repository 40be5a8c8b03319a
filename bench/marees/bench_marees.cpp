// The tide window's day: 1441 harmonic sums of 21 terms, the trends and the
// extremes (expected well under 2 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "marees/harmonique.hpp"
#include "marees/journee.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"

namespace {

using namespace corvel::marees;

std::array<double, 24> constantes_brest() {
  const auto db = std::filesystem::temp_directory_path() / "bench_marees_reference.db";
  std::filesystem::remove(db);
  corvel::platform::import_csv(std::filesystem::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", db,
                               schema_reference());
  const auto a = lire_constantes(db, "BREST");
  std::filesystem::remove(db);
  return a.value();
}

void JourneeDeMaree(benchmark::State& state) {
  tsmar m;
  m.nom_port = "BREST";
  m.annee = 2015;
  m.mois = 3;
  m.jour = 21;
  m.decalage_ut = 1;
  m.a = constantes_brest();
  for (auto _ : state) {
    const Predicteur p(m);
    const auto j = calculer_journee(p);
    auto e = trouver_extremes(j, RegleExtreme::MilieuPalier);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(JourneeDeMaree)->Unit(benchmark::kMicrosecond);

// The full prediction's day: every constituent each minute, extremes refined.
void JourneeComplete(benchmark::State& state) {
  const auto db = std::filesystem::temp_directory_path() / "bench_marees_harmoniques.db";
  std::filesystem::remove(db);
  corvel::platform::import_csv(std::filesystem::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", db,
                               schema_harmoniques());
  const PredicteurComplet p(lire_harmoniques(db, "BREST"), 4203);
  std::filesystem::remove(db);
  for (auto _ : state) {
    auto e = extremes_complets(p, 2015, 3, 21);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(JourneeComplete)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
