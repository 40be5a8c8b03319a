// The polar's costs: an update of the working tables from 10,000 logged
// records, and one pass of the lay-lines overlay (both kinds, the current,
// the tack legs) on a chart-sized picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "alvo/performance/laylines.hpp"
#include "alvo/performance/tables_polaire.hpp"
#include "platform/table.hpp"
#include "shared/navigation.hpp"
#include "temp_dir.hpp"
#include "lancer_bancs.hpp"

using namespace corvel;
namespace perf = alvo::performance;

namespace {

constexpr int kReleves = 10000;

std::string polaire() {
  std::ostringstream s;
  for (int k = 1; k <= perf::kRangees; ++k) {
    s << 5 * k;
    for (int j = 1; j <= perf::kColonnes; ++j) s << ' ' << (k % 36 < 7 ? 0.0 : 3.0 + j * 0.3);
    s << '\n';
  }
  return s.str();
}

void BM_MiseAJourPolaire(benchmark::State& state) {
  TempDir d;
  std::filesystem::create_directories(d.path() / "analyse" / "archive");
  std::ofstream(d.path() / "analyse" / "archive" / "Alizé") << polaire();
  const auto releves = d.path() / "releves.db";
  platform::Table::create(releves, {{{"Identification", platform::FieldType::Text, 20},
                                     {"Date", platform::FieldType::DateTime, 0},
                                     {"Cap_surface", platform::FieldType::Float, 0},
                                     {"vent_reel_origine", platform::FieldType::Float, 0},
                                     {"Vitesse_surface", platform::FieldType::Float, 0},
                                     {"vent_reel_vitesse", platform::FieldType::Float, 0}},
                                    {}});
  const shared::DateTime debut = shared::DateTime::from_civil(2026, 6, 1);
  {
    auto t = platform::Table::open(releves);
    platform::TableTransaction tr(t);
    for (int i = 0; i < kReleves; ++i) {
      t.append();
      t.set_string("Identification", "Alizé");
      t.set_string("Date", shared::DateTime(debut.days() + i / 8640.0).to_table_text());
      t.set_float("Cap_surface", (i * 7) % 360);
      t.set_float("vent_reel_origine", (i * 13) % 360);
      t.set_float("Vitesse_surface", 3 + (i % 50) / 10.0);
      t.set_float("vent_reel_vitesse", (i % 40) + 0.5);
      t.post();
    }
    tr.commit();
  }
  perf::ChargerPolaire(d.path(), "Alizé", true);
  for (auto _ : state)
    benchmark::DoNotOptimize(perf::MettreAJourPolaire(d.path(), releves, debut, shared::DateTime(debut.days() + 2)));
  state.SetItemsProcessed(state.iterations() * kReleves);
}
BENCHMARK(BM_MiseAJourPolaire)->Unit(benchmark::kMillisecond);

void BM_CalqueLayLines(benchmark::State& state) {
  perf::Scene s;
  s.wp = {47.7, -3.3};
  s.navire = {47.6, -3.3};
  s.twd = 0;
  s.ravs = 45;
  s.courant = {1.2, 80};
  s.vitesse_surface = 6;
  s.vmg = {{45, 6}, {315, 6}, {150, 7}, {210, 7}};
  s.louvoyage = s.portant = true;
  const perf::VersEcran ecran = [](const shared::t_position& p) {
    return QPointF(500 + (p.longitude + 3.3) * 2000, 400 - (p.latitude - 47.65) * 2000);
  };
  const perf::DistanceCap dc = [](const shared::t_position& a, const shared::t_position& b) {
    const double d = shared::distance_orthodromique(a, b).distance;
    const double cap = std::atan2((b.longitude - a.longitude) * std::cos(a.latitude * M_PI / 180), b.latitude - a.latitude);
    return shared::t_vecteur{d, perf::normaliser(cap * 180 / M_PI)};
  };
  QImage im(1000, 800, QImage::Format_RGB32);
  im.fill(Qt::white);
  for (auto _ : state) {
    QPainter p(&im);
    perf::dessiner_laylines(p, s, ecran, dc);
  }
}
BENCHMARK(BM_CalqueLayLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QGuiApplication>(argc, argv);
}
