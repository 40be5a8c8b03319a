// Rates of the navigation arithmetic run at every position cycle and for
// every mark and target drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "shared/navigation.hpp"

namespace {

using corvel::shared::t_position;
using corvel::shared::t_vecteur;

std::vector<t_position> positions(std::size_t n) {
  std::vector<t_position> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double f = static_cast<double>(i) / static_cast<double>(n);
    out.push_back({-70.0 + 140.0 * f, -179.0 + 358.0 * ((i * 7919) % n) / static_cast<double>(n)});
  }
  return out;
}

void BM_DistanceOrthodromique(benchmark::State& state) {
  const auto pts = positions(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = pts[i % pts.size()];
    const auto& b = pts[(i * 31 + 17) % pts.size()];
    benchmark::DoNotOptimize(corvel::shared::distance_orthodromique(a, b));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistanceOrthodromique);

void BM_Estime(benchmark::State& state) {
  const auto pts = positions(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    const t_vecteur v{static_cast<double>(i % 500) + 0.5, static_cast<double>(i % 360)};
    benchmark::DoNotOptimize(corvel::shared::estime(pts[i % pts.size()], v));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Estime);

}  // namespace

BENCHMARK_MAIN();
