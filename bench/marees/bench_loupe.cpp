// A magnifier tick that only re-centres: the chart shown stays, the picture
// comes from its cache (expected well under 10 ms).
#include <benchmark/benchmark.h>

#include <QImage>

#include <filesystem>

#include "alvo/charts/schemas.hpp"
#include "alvo/loupe/carte_courant.hpp"
#include "platform/csv_import.hpp"

namespace {

using namespace corvel::alvo;

void LoupeRecentrage(benchmark::State& state) {
  const auto db = std::filesystem::temp_directory_path() / "bench_loupe_cartes.db";
  std::filesystem::remove(db);
  corvel::platform::import_csv(std::filesystem::path(CORVEL_DATA_DIR) / "bd" / "cartes.csv", db,
                               charts::schema_cartes());
  const auto fiches = charts::lire_catalogue(db);
  std::filesystem::remove(db);
  loupe::t_carte_courant c;
  QImage image(303, 450, QImage::Format_RGB32);
  const QImage icone;
  loupe::Centre centre{{47.7, -3.36}, corvel::shared::t_position{47.7, -3.36}};
  const auto premier =
      loupe::redessiner(c, fiches, std::nullopt, loupe::ModeLoupe::Details, false, centre, CORVEL_DATA_DIR, icone, image);
  if (premier.pas_de_carte || !premier.change) {
    state.SkipWithError(("no chart at the centre: " + premier.nom).c_str());
    return;
  }
  bool aller = false;
  for (auto _ : state) {
    aller = !aller;  // a small move each tick, staying on the chart
    centre.position = {aller ? 47.7001 : 47.7, -3.36};
    const auto r =
        loupe::redessiner(c, fiches, std::nullopt, loupe::ModeLoupe::Details, false, centre, CORVEL_DATA_DIR, icone, image);
    if (r.change) state.SkipWithError("the chart was reloaded");
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(LoupeRecentrage)->Unit(benchmark::kMillisecond);

}  // namespace
