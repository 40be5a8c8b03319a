// A redraw of the approach display with 200 AIS targets in view and a few
// ordinary marks: reading the route state, the marks and "ais.db", each
// target's bearing check and closest approach, the references written back
// in one transaction; then the same redraw with the view painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "alvo/intake/schemas.hpp"
#include "alvo/navdata/schemas.hpp"
#include "approche/approche.hpp"
#include "approche/ui/vue_radar.hpp"
#include "platform/table.hpp"
#include "shared/contrats/vtrack.hpp"
#include "lancer_bancs.hpp"

namespace fs = std::filesystem;
using namespace corvel;
using namespace corvel::approche;

namespace {

constexpr int kCibles = 200;
const contrats::t_position kNavire{47.5, -3.0};

struct Donnees {
  fs::path dossier;
  Donnees() {
    dossier = fs::temp_directory_path() / ("corvel-bench-approche-" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier / "bd");
    auto m = platform::Table::open_or_create(dossier / "bd" / "mark.db", alvo::navdata::schema_mark());
    auto a = platform::Table::open_or_create(dossier / "bd" / "ais.db", alvo::intake::schema_ais());
    std::mt19937 gen(19);
    std::uniform_real_distribution<double> angle(0, 360), dist(0.2, 4.5), vitesse(0, 20);
    const double maintenant = shared::DateTime::now().days();
    {
      platform::TableTransaction tm(m), ta(a);
      for (int i = 0; i < kCibles + 20; ++i) {
        const double b = angle(gen) * M_PI / 180, d = dist(gen);
        const contrats::t_position p{kNavire.latitude + d * std::cos(b) / 60,
                                     kNavire.longitude + d * std::sin(b) / (60 * std::cos(kNavire.latitude * M_PI / 180))};
        const std::string nom = i < kCibles ? "MMSI " + std::to_string(227000000 + i) : "Marque " + std::to_string(i);
        m.append();
        m.set_string("Nom_court", nom);
        m.set_float("Latitude", p.latitude);
        m.set_float("Longitude", p.longitude);
        m.set_float("Calques", i < kCibles ? 8 : 2);
        m.post();
        if (i >= kCibles) continue;
        a.append();
        a.set_string("user_id", nom);
        a.set_float("latitude", p.latitude);
        a.set_float("longitude", p.longitude);
        a.set_float("sog", vitesse(gen));
        a.set_float("cog", angle(gen));
        a.set_string("DTH", shared::DateTime(maintenant).to_table_text());
        a.set_float("Dernier_relevement", b * 180 / M_PI);
        a.set_float("Derniere_distance", d);
        a.post();
      }
      tm.commit();
      ta.commit();
    }
    contrats::EnregistrementVtrack e;
    e.nom_wp = "WP";
    e.wp = {kNavire.latitude + 0.1, kNavire.longitude};
    e.navire = kNavire;
    e.cap_fond = 30;
    e.vitesse_fond = 6;
    e.date = maintenant;
    contrats::ecrire_vtrack(dossier / "vtrack.dat", e);
  }
  ~Donnees() { fs::remove_all(dossier); }
};

OptionsRedessin options() {
  OptionsRedessin o;
  o.automatique = false;
  o.position = 100;  // 10 nm: every target in view
  o.marques = true;
  o.largeur = 302;
  o.hauteur = 226;
  return o;
}

void BM_Redessin(benchmark::State& state) {
  Donnees d;
  Approche a(d.dossier);
  const Reglages r;
  std::size_t cibles = 0;
  for (auto _ : state) {
    const Scene s = a.redessiner(options(), r);
    cibles = s.cibles.size();
    benchmark::DoNotOptimize(cibles);
  }
  state.counters["cibles"] = static_cast<double>(cibles);
}
BENCHMARK(BM_Redessin)->Unit(benchmark::kMillisecond);

void BM_RedessinPeint(benchmark::State& state) {
  Donnees d;
  Approche a(d.dossier);
  const Reglages r;
  ui::VueRadar vue;
  vue.resize(302, 226);
  QImage image(302, 226, QImage::Format_ARGB32);
  for (auto _ : state) {
    vue.montrer(a.redessiner(options(), r));
    vue.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cibles"] = static_cast<double>(vue.scene().cibles.size());
}
BENCHMARK(BM_RedessinPeint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QApplication>(argc, argv);
}
