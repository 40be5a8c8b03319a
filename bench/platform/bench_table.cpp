// Table rates: append+post on an open table, the open-append-post-close of a
// program's cycle, and a full scan reading three fields of each record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/table.hpp"

using namespace corvel::platform;

namespace {

std::filesystem::path fresh_file() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvel-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return std::filesystem::path(pattern) / "historique.db";
}

TableSchema schema() {
  return {{{"Identification", FieldType::Text, 20},
           {"Date", FieldType::DateTime},
           {"Latitude", FieldType::Float},
           {"Longitude", FieldType::Float},
           {"Vitesse_fond", FieldType::Float}},
          {}};
}

void fill(Table& t, int i) {
  t.append();
  t.set_string("Identification", "Alvo");
  t.set_string("Date", "2026-12-12 10:00:00.000");
  t.set_float("Latitude", 47.5 + i * 1e-4);
  t.set_float("Longitude", -3.4 - i * 1e-4);
  t.set_float("Vitesse_fond", 6.2);
  t.post();
}

void BM_AppendPost(benchmark::State& state) {
  auto file = fresh_file();
  auto t = Table::open_or_create(file, schema());
  int i = 0;
  for (auto _ : state) fill(t, i++);
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_AppendPost);

void BM_OpenAppendPostClose(benchmark::State& state) {
  auto file = fresh_file();
  Table::open_or_create(file, schema());
  int i = 0;
  for (auto _ : state) {
    auto t = Table::open(file);
    fill(t, i++);
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_OpenAppendPostClose);

void BM_FullScan(benchmark::State& state) {
  auto file = fresh_file();
  {
    auto t = Table::open_or_create(file, schema());
    for (int i = 0; i < state.range(0); ++i) fill(t, i);
  }
  auto t = Table::open(file);
  double sum = 0;
  for (auto _ : state) {
    for (t.first(); !t.eof(); t.next()) sum += t.as_float("Latitude") + t.as_float("Longitude") + t.as_float("Vitesse_fond");
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_FullScan)->Arg(200)->Arg(2000);

}  // namespace
