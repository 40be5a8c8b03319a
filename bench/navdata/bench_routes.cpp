// Loading a full stored route (2000 waypoints) among 10000 marks: the marks
// are found in one pass, never one table open or scan per waypoint. The
// target is well under 100 ms per load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "alvo/routes/routes_stockees.hpp"
#include "alvo/routes/schemas.hpp"
#include "alvo/navdata/schemas.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace {

using namespace corvel;


void BM_ChargerRoute(benchmark::State& state) {
  const int marques_n = static_cast<int>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  TempDir dossier;
  alvo::navdata::Marques marques(dossier.path());
  {
    auto t = marques.ouvrir();
    platform::TableTransaction tx(t);
    for (int i = 0; i < marques_n; ++i) {
      t.append();
      t.set_string("Nom_court", "M" + std::to_string(i));
      t.set_float("Latitude", 40.0 + i * 1e-4);
      t.set_float("Longitude", -5.0 + i * 1e-4);
      t.set_float("Calques", 1);
      t.set_string("Fichier icon", "i");
      t.set_float("Virtuel", 0);
      t.post();
    }
    tx.commit();
  }
  alvo::routes::RoutesStockees routes(marques);
  {
    auto t = platform::Table::open_or_create(routes.fichier(), alvo::routes::schema_routes());
    platform::TableTransaction tx(t);
    for (int i = 0; i < points; ++i) {
      t.append();
      t.set_string("nom", "R1");
      // Spread over the whole marks table, last ones included.
      t.set_string("nom_court", "M" + std::to_string((i * 7919) % marques_n));
      t.set_float("index", i);
      t.post();
    }
    tx.commit();
  }
  std::string statut;
  for (auto _ : state) {
    alvo::routes::t_course c;
    if (!routes.charger_route(c, "R1", statut) || c.count() != points) state.SkipWithError(statut.c_str());
    benchmark::DoNotOptimize(c.positions().data());
  }
}
BENCHMARK(BM_ChargerRoute)->Args({10000, 2000})->Args({10000, 10})->Unit(benchmark::kMillisecond);

}  // namespace
