// The chart under the mouse, as the skipper uses it: a click on a mark
// steers to it, a mark dragged on the routes tab moves, the chart is dragged
// when not following the ship, and a click closes the distance window.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::scenarios {
namespace {

using alvo::interaction::ModuleInteraction;

class Tx25Souris : public Scenario {
 protected:
  // A mark at `dx, dy` pixels from the boat on the chart shown, drawn by a
  // cycle; returns where it was drawn.
  QPoint marque_pres_du_navire(const std::string& nom, int dx, int dy) {
    const auto& carte = s().vue().carte();
    // The boat's pixel is offset by dx, dy and turned back into a position, so the mark lands that
    // far from the boat at the current chart scale.
    const auto b = carte.geo_vers_pixel(s().navire().position, false);
    const auto pos = carte.pixel_vers_geo(b.x + dx, b.y + dy);
    alvo::navdata::Marques(donnees_).ecrire_marque(nom, "", alvo::navdata::kPasDeRoute, 1, pos, "");
    s().redessiner();
    // The pixel returned is where the drawing put the mark, which may differ by rounding from the
    // boat's pixel plus the offset.
    for (const auto& m : s().vue().marques_dessinees())
      if (m.nom == nom) return {m.x, m.y};
    // A mark that was not drawn, for instance off the view, fails the test and returns (0, 0).
    ADD_FAILURE() << nom << " n'est pas dessinée";
    return {};
  }
  ModuleInteraction& souris() { return s().interaction(); }
  void presser(QPoint p) { QTest::mousePress(&image_carte(), Qt::LeftButton, Qt::NoModifier, p); }
  void relacher(QPoint p) { QTest::mouseRelease(&image_carte(), Qt::LeftButton, Qt::NoModifier, p); }
  // A move as Timer1 allows it: one per tick.
  void bouger(QPoint p) {
    s().boucle().tick_timer1();
    QTest::mouseMove(&image_carte(), p);
  }
  // The next question box is answered with `bouton`.
  void repondre(QMessageBox::StandardButton bouton) {
    // Queued before the click: the single shot runs inside the question box's own event loop and
    // clicks the answer. With no modal box open it does nothing.
    QTimer::singleShot(0, [bouton] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (boite) boite->button(bouton)->click();
    });
  }
  int boites_poursuite() const {
    int n = 0;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text().contains("mode poursuite")) ++n;
    return n;
  }
  std::string wp_dans_vtrack() {
    const auto v = contrats::lire_vtrack(donnees_ / contrats::kFichierVtrack);
    // Empty when vtrack.dat is missing or unreadable, or when it shows no active route.
    return v && v->route_active() ? v->nom_wp : std::string();
  }
};

TEST_F(Tx25Souris, AClickUnderTenPixelsOfAMarkOnTheFirstTabSteersToIt) {
  ouvrir();
  const QPoint a = marque_pres_du_navire("Bouee A", 120, 60);
  const QPoint b = marque_pres_du_navire("Bouee B", -120, -60);
  ASSERT_EQ(s().fenetre().onglets->currentIndex(), ModuleInteraction::kNavigation);

  // 10 pixels away is beside the mark: nothing is activated.
  cliquer(a + QPoint(10, 0));
  EXPECT_FALSE(s().module_marques().wp().actif());
  // (9, −9) is about 12.7 pixels away in a straight line yet still hits, so the test is under 10
  // on each axis, not on the distance.
  cliquer(a + QPoint(9, -9));
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "Bouee A");
  // vtrack.dat is written by the cycle, not by the click, hence the cycle before reading it.
  cycle();
  EXPECT_EQ(wp_dans_vtrack(), "Bouee A");

  // Another mark: the skipper is asked before the waypoint changes.
  repondre(QMessageBox::No);
  cliquer(b);
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "Bouee A");
  repondre(QMessageBox::Yes);
  cliquer(b);
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "Bouee B");
  // The active one again: released on Yes, and vtrack.dat says so.
  repondre(QMessageBox::Yes);
  // A click on the active waypoint asks again, and Yes releases it.
  cliquer(b);
  EXPECT_FALSE(s().module_marques().wp().actif());
  cycle();
  EXPECT_EQ(wp_dans_vtrack(), "");
}

TEST_F(Tx25Souris, AMarkDraggedOnTheRoutesTabMovesOnlyWhenDroppedMoreThanTenPixelsAway) {
  ouvrir();
  const QPoint m = marque_pres_du_navire("Bouee C", 100, 80);
  s().fenetre().onglets->setCurrentIndex(ModuleInteraction::kRoutes);
  const auto avant = alvo::navdata::Marques(donnees_).lire("Bouee C")->position;

  presser(m);
  // Dropped 10 pixels off on each axis is not more than ten, so the mark keeps its position.
  bouger(m + QPoint(10, 10));
  relacher(m + QPoint(10, 10));
  EXPECT_EQ(alvo::navdata::Marques(donnees_).lire("Bouee C")->position.latitude, avant.latitude);

  const QPoint depot = m + QPoint(40, -25);
  presser(m);
  bouger(depot);
  relacher(depot);
  const auto apres = alvo::navdata::Marques(donnees_).lire("Bouee C")->position;
  // The expected position is the drop pixel converted through the same chart.
  const auto attendu = s().vue().carte().pixel_vers_geo(depot.x(), depot.y());
  EXPECT_NEAR(apres.latitude, attendu.latitude, 1e-9);
  EXPECT_NEAR(apres.longitude, attendu.longitude, 1e-9);
  // Redrawn where it was dropped, and still not a waypoint.
  bool vue_la = false;
  for (const auto& d : s().vue().marques_dessinees())
    if (d.nom == "Bouee C") vue_la = std::abs(d.x - depot.x()) <= 1 && std::abs(d.y - depot.y()) <= 1;
  EXPECT_TRUE(vue_la);
  EXPECT_FALSE(s().module_marques().wp().actif());
}

TEST_F(Tx25Souris, FollowModeRefusesADragOnceAndUntickedTheChartFollowsThePointer) {
  ouvrir();
  auto& menus = souris().menus();
  ASSERT_TRUE(s().vue().options.poursuite);
  const auto& carte = s().vue().carte();
  const QPoint p(carte.vue_largeur / 2, carte.vue_hauteur / 2);
  const int x0 = carte.offset_x, y0 = carte.offset_y;

  presser(p);
  // Four moves, one per tick, in a single drag still raise the follow-mode box only once.
  for (int i = 1; i <= 4; ++i) bouger(p + QPoint(15 * i, 5 * i));
  relacher(p + QPoint(60, 20));
  EXPECT_EQ(boites_poursuite(), 1) << "une fois par glissement";
  EXPECT_EQ(carte.offset_x, x0);

  // Triggering the action toggles follow mode, here switching it off.
  menus.poursuite->trigger();  // unticked
  ASSERT_FALSE(s().vue().options.poursuite);
  const int x1 = carte.offset_x, y1 = carte.offset_y;
  presser(p);
  // 5 pixels is still under the drag threshold, so the chart does not move.
  bouger(p + QPoint(5, 5));  // still a click: the chart stays
  EXPECT_EQ(carte.offset_x, x1);
  bouger(p + QPoint(30, 20));
  bouger(p + QPoint(50, 30));
  relacher(p + QPoint(50, 30));
  // The chart offset moves by the whole pointer travel from the press, (50, 30), taken away from
  // both offsets.
  EXPECT_EQ(carte.offset_x, x1 - 50);
  EXPECT_EQ(carte.offset_y, y1 - 30);
  // With follow mode off, the drag raises no new box: the count is still the one from the first
  // drag.
  EXPECT_EQ(boites_poursuite(), 1);
  (void)y0;
}

TEST_F(Tx25Souris, AReleaseUnderTenPixelsFromThePressClosesTheDistanceWindow) {
  ouvrir();
  auto& menus = souris().menus();
  menus.poursuite->trigger();
  const auto& carte = s().vue().carte();
  const QPoint p(carte.vue_largeur / 3, carte.vue_hauteur / 3);
  struct Cas {
    int ecart;
    bool fermee;
  };
  // 9 pixels is the last release that counts as a click and closes the window. 10 leaves it open.
  for (const auto c : {Cas{9, true}, Cas{10, false}}) {
    SCOPED_TRACE(c.ecart);
    souris().poser_marque_rapide(carte.pixel_vers_geo(p.x(), p.y()));
    ASSERT_TRUE(menus.distance->isEnabled());
    menus.distance->trigger();
    ASSERT_TRUE(souris().distance().isVisible());
    presser(p);
    relacher(p + QPoint(0, c.ecart));
    EXPECT_EQ(!souris().distance().isVisible(), c.fermee);
    // Clearing removes the quick mark, closes the window and disables the distance action, so the
    // next case starts the same way.
    menus.effacer->trigger();
    EXPECT_FALSE(souris().distance().isVisible());
    EXPECT_FALSE(menus.distance->isEnabled());
  }
}

TEST_F(Tx25Souris, AQuickMarkIsDrawnAndSavedAsTheNextFreeMarkWhichBecomesTheWaypoint) {
  ouvrir();
  // M1 is taken, so the next free quick-mark name is M2.
  alvo::navdata::Marques(donnees_).ecrire_marque("M1", "", alvo::navdata::kPasDeRoute, 2, {47.6, -3.4}, "");
  const auto& carte = s().vue().carte();
  const QPoint p(carte.vue_largeur / 2 + 70, carte.vue_hauteur / 2 - 40);
  souris().poser_marque_rapide(carte.pixel_vers_geo(p.x(), p.y()));
  // At least 20 pixels within 8 of the point differ from the clean chart image.
  EXPECT_GE(pixels_changes(s().vue().image(), s().vue().image_propre(), p, 8), 20);

  // Saving turns the quick mark into M2 on layer 1 with the mark1.bmp icon, makes it the waypoint
  // and clears the quick mark.
  souris().menus().enregistrer->trigger();
  const auto m2 = alvo::navdata::Marques(donnees_).lire("M2");
  ASSERT_TRUE(m2);
  EXPECT_EQ(m2->calque, 1);
  EXPECT_NE(m2->icone.find("mark1.bmp"), std::string::npos);
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "M2");
  EXPECT_FALSE(souris().marque_rapide());
  bool dessinee = false;
  for (const auto& d : s().vue().marques_dessinees())
    if (d.nom == "M2") dessinee = std::abs(d.x - p.x()) <= 1 && std::abs(d.y - p.y()) <= 1;
  EXPECT_TRUE(dessinee);
}

TEST_F(Tx25Souris, LayerMenuHidesAndShowsTheMarksOfALayer) {
  ouvrir();
  const QPoint m = marque_pres_du_navire("Bouee D", 90, -70);
  auto& menus = souris().menus();
  // With no layer shown, the mark is not drawn and its pixels match the clean image.
  menus.aucun->trigger();
  for (const auto& d : s().vue().marques_dessinees()) EXPECT_NE(d.nom, "Bouee D");
  EXPECT_EQ(pixels_changes(s().vue().image(), s().vue().image_propre(), m, 3), 0);
  // Menu entry 0 and options.calques[0] are for marks written with layer 1, as route marks on
  // layer 10 are shown by calques[9].
  menus.calque[0]->trigger();
  bool dessinee = false;
  for (const auto& d : s().vue().marques_dessinees()) dessinee |= d.nom == "Bouee D";
  EXPECT_TRUE(dessinee);
  EXPECT_TRUE(s().vue().options.calques[0]);
  EXPECT_FALSE(s().vue().options.calques[1]);
}

}  // namespace
}  // namespace corvel::scenarios
