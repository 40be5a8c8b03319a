#pragma once
// The main of a benchmark program that needs a Qt application (fonts,
// widgets, pictures): offscreen unless told otherwise, then the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace corvel::bench {

template <class Application>
int lancer_bancs(int argc, char** argv, const std::function<void()>& avant = {}) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application app(argc, argv);
  if (avant) avant();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvel::bench
