// The polar as the skipper reaches it: the magnifier's "Performances" panel
// (its polar loaded by "Polaires en-cours" from the boat's archive file,
// the wind range, the best-VMG labels, the diagram), the lay-lines drawn to
// the active waypoint once "Lay-line de louvoyage" is ticked, and the
// history row's target speed and close-hauled angle. With
// CORVEL_CAPTURES_DIR set, the panel and the chart are pictured there.
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "alvo/charts/orthodromie.hpp"
#include "alvo/loupe/ui/tloupe.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/performance/laylines.hpp"
#include "alvo/performance/tables_polaire.hpp"
#include "alvo/performance/ui/panneau_performances.hpp"
#include "alvo/releves/module_releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "alvo/releves/ui/preparation_releves.hpp"
#include "alvo/releves/ui/releves.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "shared/navigation.hpp"

namespace corvel::scenarios {
namespace {

using alvo::loupe::ui::TLoupe;
using alvo::performance::ui::PanneauPerformances;

QAction* action(QMenuBar* barre, const QString& menu, const QString& nom) {
  for (auto* a : barre->actions())
    if (a->menu() && a->text() == menu)
      for (auto* b : a->menu()->actions())
        if (b->objectName() == nom) return b;
  throw std::runtime_error("pas d'entrée " + nom.toStdString());
}

void capturer(const QImage& image, const char* nom) {
  if (const char* dir = std::getenv("CORVEL_CAPTURES_DIR")) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(nom)));
  }
}

// Pixels of exactly `c` within `rayon` of p.
int pixels(const QImage& im, QPoint p, int rayon, QRgb c) {
  int n = 0;
  for (int y = p.y() - rayon; y <= p.y() + rayon; ++y)
    for (int x = p.x() - rayon; x <= p.x() + rayon; ++x)
      if (im.rect().contains(x, y) && im.pixel(x, y) == c) ++n;
  return n;
}

class Tx25Performances : public Scenario {
 protected:
  // The true wind as the instruments give it (the wind unit's work).
  void vent(double vitesse, double direction, double cap, double vitesse_surface) {
    auto& n = const_cast<alvo::ownship::t_navire&>(s().navire());
    n.vent_reel = {vitesse, direction};
    n.surface = {vitesse_surface, cap};
    n.fond = {vitesse_surface, cap};
  }
  TLoupe& loupe() {
    action(s().fenetre().menuBar(), QStringLiteral("Affichage"), QStringLiteral("Loupe"))->trigger();
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<TLoupe*>(w)) return *t;
    throw std::runtime_error("pas de loupe");
  }
  PanneauPerformances& performances(TLoupe& l) {
    QAction* perf = nullptr;
    for (auto* a : l.menu->actions())
      if (a->objectName() == QStringLiteral("Performances")) perf = a;
    if (!perf) throw std::runtime_error("pas d'entrée Performances");
    perf->trigger();
    auto* p = l.findChild<PanneauPerformances*>();
    if (!p) throw std::runtime_error("pas de panneau");
    return *p;
  }
  fs::path commun() const { return platform::common_folder(); }
  // The first start put the two templates in the archive; the boat gets its
  // own copies of them, as a change of ship gives them.
  void donner_polaires() {
    const auto archive = platform::resolve_path(commun(), "analyse/archive");
    for (const std::string ext : {"", ".pol"}) {
      const auto modele = platform::resolve_path(archive, "Navire" + ext);
      ASSERT_TRUE(fs::exists(modele)) << modele;
      fs::copy_file(modele, archive / (s().navire().nom + ext), fs::copy_options::overwrite_existing);
    }
  }
};

TEST_F(Tx25Performances, MagnifierPanelLoadsTheBoatsPolarAndShowsItsBestAngles) {
  ouvrir();
  donner_polaires();

  vent(12, 40, 0, 5.5);  // starboard, 40° off
  auto& l = loupe();
  auto& p = performances(l);
  EXPECT_TRUE(p.isVisible());
  EXPECT_FALSE(l.vue->isVisible());
  EXPECT_FALSE(l.Edit1->isVisible());
  EXPECT_GE(l.height(), p.sizeHint().height());
  EXPECT_EQ(l.windowTitle(), QStringLiteral("Performances"));
  EXPECT_EQ(p.gamme->currentIndex(), 2);  // 10 to 15 knots
  EXPECT_EQ(p.gamme->count(), 11);

  p.en_cours->click();
  const auto g = alvo::performance::lire_table_polaire(platform::resolve_path(commun(), "valpol.db"));
  EXPECT_GT(g[8][2], 3.0);  // 45° in 10 to 15 knots, from the template
  EXPECT_TRUE(p.vmg_pres->text().startsWith(QStringLiteral("VMG: "))) << p.vmg_pres->text().toStdString();
  EXPECT_TRUE(p.cible_pres->text().startsWith(QStringLiteral("Cible: "))) << p.cible_pres->text().toStdString();
  EXPECT_TRUE(p.cible_portant->text().endsWith(QStringLiteral("°")));
  // The best upwind angle is the close-hauled angle now.
  EXPECT_GE(s().navire().ravs, 35);
  EXPECT_LE(s().navire().ravs, 85);
  EXPECT_TRUE(p.cible_pres->text().endsWith(QString::number(s().navire().ravs) + QStringLiteral("°")));
  EXPECT_TRUE(p.vitesse->text().contains(QStringLiteral("%"))) << p.vitesse->text().toStdString();
  EXPECT_EQ(p.angle_vent->text(), QStringLiteral("12 nd Trib 40°"));
  EXPECT_GT(part_non_unie(p.image(), qRgb(255, 255, 255)), 0.01);
  EXPECT_GT(pixels(p.image(), QPoint(100, 200), 200, qRgb(0, 128, 0)), 20);  // starboard curve, green

  // Port side: the diagram turns red.
  vent(12, 320, 0, 5.5);
  p.gamme_choisie();
  EXPECT_EQ(p.angle_vent->text(), QStringLiteral("12 nd Bab 40°"));
  EXPECT_GT(pixels(p.image(), QPoint(100, 200), 200, qRgb(255, 0, 0)), 20);
  QTest::qWait(50);
  capturer(l.grab().toImage(), "performances.png");

  // A range chosen by hand stays while the wind keeps its range.
  p.gamme->setCurrentIndex(5);
  QTest::qWait(400);
  EXPECT_EQ(p.gamme->currentIndex(), 5);

  // Back to the chart.
  l.details->trigger();
  EXPECT_FALSE(p.isVisible());
  EXPECT_TRUE(l.vue->isVisible());
  EXPECT_TRUE(l.Edit1->isVisible());
}

TEST_F(Tx25Performances, FaultyArchiveFileIsRefusedAndTheTablesKept) {
  ouvrir();
  donner_polaires();
  vent(12, 40, 0, 5.5);
  auto& l = loupe();
  auto& p = performances(l);
  p.en_cours->click();
  const auto valpol = platform::resolve_path(commun(), "valpol.db");
  const auto avant = alvo::performance::lire_table_polaire(valpol);
  ASSERT_GT(avant[8][2], 0.0);
  // The reference file cut to 71 lines.
  const auto pol = platform::resolve_path(platform::resolve_path(commun(), "analyse/archive"), s().navire().nom + ".pol");
  std::string texte;
  {
    std::ifstream in(pol);
    std::string ligne;
    for (int i = 0; i < 71 && std::getline(in, ligne); ++i) texte += ligne + "\n";
  }
  std::ofstream(pol, std::ios::binary) << texte;
  p.reference->click();
  EXPECT_EQ(alvo::performance::lire_table_polaire(valpol), avant);
  EXPECT_TRUE(s().fenetre().statusBar()->currentMessage().contains(QStringLiteral("71 lues")))
      << s().fenetre().statusBar()->currentMessage().toStdString();
}

TEST_F(Tx25Performances, LayLinesToTheActiveWaypointAndTheHistoryValues) {
  ouvrir();
  donner_polaires();
  const auto& vue = s().vue().carte();
  const auto bord = vue.geo_vers_pixel(s().navire().position, false);
  ASSERT_TRUE(bord.dans_vue);
  const shared::t_position wp = vue.pixel_vers_geo(bord.x + (bord.x < vue.vue_largeur / 2 ? 110 : -110),
                                                   bord.y + (bord.y < vue.vue_hauteur / 2 ? 70 : -70));
  alvo::navdata::Marques(donnees_).ecrire_marque("Bouee Gavres", "", alvo::navdata::kPasDeRoute, 1, wp, "");
  ASSERT_TRUE(s().activer_wp("Bouee Gavres"));

  // The wind blows from the waypoint towards the boat: the boat beats up to it.
  const auto dc = alvo::charts::distance_et_cap(s().navire().position, wp, vue);
  vent(14, dc.cap, dc.cap + 45, 5.0);
  auto& l = loupe();
  auto& p = performances(l);
  p.en_cours->click();
  l.details->trigger();

  auto* louvoyage = action(s().fenetre().menuBar(), QStringLiteral("Affichage"), QStringLiteral("Lay_line_louvoyage"));
  louvoyage->setChecked(false);
  s().redessiner();
  const QRgb vert = qRgb(0, 128, 0), rouge = qRgb(255, 0, 0);
  // Points along each lay-line, from the waypoint outwards (pen pattern gaps aside).
  const auto& carte = s().vue().carte();
  auto milieu = [&](bool tribord, double part = 0.75) {
    const double h = tribord ? alvo::performance::direction_tribord(dc.cap, s().navire().ravs)
                             : alvo::performance::direction_babord(dc.cap, 360 - s().navire().ravs);
    const auto e = shared::estime(wp, {part * dc.distance, h});
    const auto px = carte.geo_vers_pixel(e, false);
    return QPoint(px.x, px.y);
  };
  auto le_long = [&](bool tribord, QRgb c) {
    int n = 0;
    for (const double part : {0.6, 0.75, 0.9}) n += pixels(s().vue().image(), milieu(tribord, part), 3, c);
    return n;
  };
  EXPECT_EQ(le_long(true, vert), 0);
  louvoyage->setChecked(true);
  const int verts = le_long(true, vert);
  EXPECT_GT(verts, 0);
  EXPECT_GT(le_long(false, rouge), 0);
  if (verts > 0) capturer(s().vue().image(), "laylines.png");

  // The history row of the next cycle carries the target speed and the close-hauled angle.
  const double ravs = s().navire().ravs;
  cycle(rmc(s().navire().position, 5.0));
  auto h = platform::Table::open(table("historique.db"));
  h.last();
  EXPECT_GE(h.as_float("Vitesse_theorique"), 0.0);
  EXPECT_LE(h.as_float("Vitesse_theorique"), 12.0);
  EXPECT_DOUBLE_EQ(h.as_float("Remonte_vent"), ravs);

  // The beating item's tick outlives the session.
  ASSERT_TRUE(s().fermer(true));
  EXPECT_TRUE(platform::Registry(inst_.registre()).read_bool(platform::kKeyCorvel, platform::kSectionAlvo, "layline", false));
}

TEST_F(Tx25Performances, ComparisonFromTheAnalysisWindowRaisesTheWorkingPolar) {
  ouvrir();
  donner_polaires();
  // An hour of steady sailing at 60° off the wind in 12 knots, faster than the polar.
  {
    auto t = platform::Table::open_or_create(table("releves.db"), alvo::releves::schema_releves());
    platform::TableTransaction tr(t);
    for (int i = 0; i < 5; ++i) {
      t.append();
      t.set_string("Identification", s().navire().nom);
      t.set_string("Date", shared::DateTime(shared::DateTime::from_civil(2025, 6, 1, 10).days() + i / 96.0).to_table_text());
      t.set_float("Cap_surface", 0);
      t.set_float("vent_reel_origine", 60);
      t.set_float("vent_reel_vitesse", 12);
      t.set_float("Vitesse_surface", 9.9);
      t.set_float("latitude", s().navire().position.latitude + i * 0.001);
      t.set_float("longitude", s().navire().position.longitude);
      t.post();
    }
    tr.commit();
  }
  auto* b = s().fenetre().page_navigation->findChild<QPushButton*>(QStringLiteral("Releves"));
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
  auto& f = s().releves().fenetre();
  f.Releves_en_cours->click();
  QTest::mouseClick(f.Analyser, Qt::LeftButton);
  auto& p = s().releves().preparation();
  ASSERT_TRUE(p.isVisible());
  p.ScrollBar_intervalle->setValue(4);  // the whole hour
  QTest::mouseClick(p.Debut, Qt::LeftButton);
  QTest::mouseClick(p.Comparer_en_cours, Qt::LeftButton);
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(w)) m->close();  // no workbook here

  const int k = alvo::performance::rangee(60), j = alvo::performance::colonne(12);
  const auto valpol = alvo::performance::lire_table_polaire(platform::resolve_path(commun(), "valpol.db"));
  const auto old = alvo::performance::lire_table_polaire(platform::resolve_path(commun(), "valpolold.db"));
  const auto init = alvo::performance::lire_table_polaire(platform::resolve_path(commun(), "valpolinit.db"));
  EXPECT_GT(old[k - 1][j - 1], 0.0);
  EXPECT_LT(old[k - 1][j - 1], 8.0);  // the template as loaded
  EXPECT_GT(valpol[k - 1][j - 1], old[k - 1][j - 1]);
  EXPECT_DOUBLE_EQ(init[k - 1][j - 1], valpol[k - 1][j - 1]);
  EXPECT_DOUBLE_EQ(init[k][j - 1], 0.0);  // other cells of the comparison table stay 0
}

}  // namespace
}  // namespace corvel::scenarios
