// Routes as the skipper builds them on the chart: the route tool's points,
// a mark added from the route menu, the route drawn, saved, found again
// after a restart and printed; the man-overboard button.
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <string>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/routes/module_routes.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::interaction::ModuleInteraction;

class Tx25Routes : public Scenario {
 protected:
  alvo::routes::ModuleRoutes& routes() { return s().routes(); }
  QPoint centre() const {
    const auto& c = session_->vue().carte();
    return {c.vue_largeur / 2, c.vue_hauteur / 2};
  }
  alvo::navdata::Marques marques() const { return alvo::navdata::Marques(donnees_); }
};

TEST_F(Tx25Routes, PointsClickedWithTheRouteToolMakeARouteThatIsSavedReloadedAndPrinted) {
  // R1_1 is taken already: the tool's first point is R1_2.
  marques().ecrire_marque("R1_1", "", alvo::navdata::kPasDeRoute, 2, {47.60, -3.40}, "");
  ouvrir();
  auto& f = s().fenetre();
  f.onglets->setCurrentIndex(ModuleInteraction::kRoutes);
  routes().bouton_outil().click();
  ASSERT_TRUE(routes().creat_route().isVisible());
  EXPECT_EQ(routes().creat_route().Edit1->text(), QStringLiteral("R1"));
  routes().creat_route().Valider->click();
  ASSERT_TRUE(routes().outil_actif());

  const QPoint a = centre() + QPoint(-120, -60), b = centre() + QPoint(100, 40), c = centre() + QPoint(140, -90);
  cliquer(a, Qt::RightButton);
  cliquer(b, Qt::RightButton);
  ASSERT_EQ(routes().course().count(), 2);
  EXPECT_EQ(routes().course().noms()[0], "R1_2");
  EXPECT_EQ(routes().course().noms()[1], "R1_3");
  const auto p2 = marques().lire("R1_2");
  ASSERT_TRUE(p2);
  EXPECT_EQ(p2->calque, 10);
  EXPECT_TRUE(p2->virtuel);
  EXPECT_FALSE(marques().lire("R1_1")->virtuel) << "the existing mark is left as it was";
  // The leg is drawn between the two points.
  const QPoint milieu = (a + b) / 2;
  EXPECT_GT(pixels_changes(s().vue().image(), s().vue().image_propre(), milieu, 2), 0);

  // A mark of the chart added from the route menu on the routes tab.
  marques().ecrire_marque("Bouee", "", alvo::navdata::kPasDeRoute, 1, s().vue().carte().pixel_vers_geo(c.x(), c.y()),
                          "");
  s().redessiner();
  cliquer(c, Qt::RightButton);
  auto& menus = s().interaction().menus();
  ASSERT_TRUE(menus.route->isVisible());
  menus.ajouter_route->trigger();
  menus.route->hide();
  ASSERT_EQ(routes().course().count(), 3);
  EXPECT_EQ(routes().course().noms()[2], "Bouee");

  // Saved: the points are marks for good.
  routes().bouton_outil().setChecked(false);
  f.findChild<QPushButton*>(QStringLiteral("Enregistrer_route"))->click();
  ASSERT_TRUE(routes().enregistrer_route().isVisible());
  EXPECT_EQ(routes().enregistrer_route().Edit1->text(), QStringLiteral("R1"));
  routes().enregistrer_route().Enregistrer->click();
  EXPECT_EQ(routes().enregistrer_route().Edit_statut->text(), QStringLiteral("Enregistrement effectué"));
  EXPECT_EQ(lignes("routes.db"), 3);
  EXPECT_FALSE(marques().lire("R1_2")->virtuel);

  // Printed: Route.txt of 70 columns, in Windows-1252 with CR LF.
  f.findChild<QPushButton*>(QStringLiteral("Imprimer_route"))->click();
  const auto texte = platform::resolve_path(donnees_, "Route.txt");
  std::ifstream in(texte, std::ios::binary);
  ASSERT_TRUE(in) << texte;
  std::string tout((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(tout.find("R1_2"), std::string::npos);
  EXPECT_NE(tout.find("Bouee"), std::string::npos);
  EXPECT_NE(tout.find("\r\n"), std::string::npos);
  EXPECT_EQ(lignes("qrroutes.db"), 3);

  // After a restart the stored route is found and shown again.
  session_->fenetre().close();
  session_.reset();
  ouvrir();
  EXPECT_EQ(routes().course().count(), 0);
  EXPECT_TRUE(marques().lire("R1_3")) << "a saved route's points outlive the session";
  s().fenetre().findChild<QPushButton*>(QStringLiteral("Rechercher_route"))->click();
  auto& r = routes().rechercher_route();
  ASSERT_TRUE(r.isVisible());
  ASSERT_EQ(r.ListBox1->count(), 1);
  r.ListBox1->setCurrentRow(0);
  r.Afficher->click();
  ASSERT_EQ(routes().course().count(), 3);
  EXPECT_EQ(routes().nom_route(), "R1");
  EXPECT_TRUE(s().vue().options.calques[9]) << "route marks shown";
}

TEST_F(Tx25Routes, ManOverboardMarksTheBoatSteersToItAndIsReleasedWhenPressedAgain) {
  ouvrir();
  auto& mob = routes().bouton_mob();
  mob.click();
  const auto m = marques().lire("MOB");
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->position.latitude, s().navire().position.latitude, 1e-9);
  EXPECT_EQ(m->informations.rfind("Position le ", 0), 0u);
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "MOB");
  EXPECT_TRUE(mob.isChecked());
  EXPECT_GE(lignes("log.db"), 1) << "alarm 17 logged";

  // Still there at the next start: the button shows it.
  session_->fenetre().close();
  session_.reset();
  ouvrir();
  EXPECT_TRUE(routes().bouton_mob().isChecked());
  routes().bouton_mob().click();
  EXPECT_FALSE(marques().lire("MOB"));
  EXPECT_FALSE(s().module_marques().wp().actif());
}

}  // namespace
}  // namespace corvel::scenarios
