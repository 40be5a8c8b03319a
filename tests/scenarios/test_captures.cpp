// The windows of the chart and routes work as the skipper sees them: the main
// window with a route, a quick mark and the distance line, the chart menu
// open, and each dialog. Every picture must show something; with
// CORVEL_CAPTURES_DIR set they are written there (scripts/captures_ui.sh).
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QPixmap>
#include <QPushButton>

#include <cstdlib>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/routes/module_routes.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::interaction::ModuleInteraction;

class Tx25Captures : public Scenario {
 protected:
  void capturer(QWidget& w, const QString& nom, bool ajuster = true) {
    if (ajuster) w.adjustSize();
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull()) << nom.toStdString();
    // A window that drew something, not a blank rectangle.
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom.toStdString();
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
  }
};

TEST_F(Tx25Captures, TheChartWithARouteAQuickMarkTheMenusAndEveryDialog) {
  ouvrir();
  auto& f = s().fenetre();
  f.resize(1280, 800);
  QApplication::processEvents();
  auto& souris = s().interaction();
  auto& routes = s().routes();
  const auto& carte = s().vue().carte();
  const QPoint c(carte.vue_largeur / 2, carte.vue_hauteur / 2);
  alvo::navdata::Marques(donnees_).ecrire_marque("Bouee", "", alvo::navdata::kPasDeRoute, 1,
                                                 carte.pixel_vers_geo(c.x() + 60, c.y() + 120), "Bouée cardinale");

  // A route of three points made with the route tool.
  f.onglets->setCurrentIndex(ModuleInteraction::kRoutes);
  routes.bouton_outil().click();
  capturer(routes.creat_route(), "creat_route");
  routes.creat_route().Valider->click();
  for (const QPoint d : {QPoint(-200, 100), QPoint(-40, -80), QPoint(150, -40)}) cliquer(c + d, Qt::RightButton);
  routes.bouton_outil().setChecked(false);
  ASSERT_EQ(routes.course().count(), 3);
  // A quick mark and the distance line to the cursor.
  souris.poser_marque_rapide(carte.pixel_vers_geo(c.x() + 200, c.y() + 150));
  souris.menus().distance->trigger();
  QTest::mouseMove(&image_carte(), c + QPoint(-150, 160));
  s().boucle().tick_timer1();
  QTest::mouseMove(&image_carte(), c + QPoint(-150, 161));
  f.onglets->setCurrentIndex(ModuleInteraction::kNavigation);
  s().redessiner();
  capturer(f, "tx25_route_marque_rapide", false);
  capturer(souris.distance(), "distance");

  s().fenetre().findChild<QPushButton*>(QStringLiteral("Enregistrer_route"))->click();
  capturer(routes.enregistrer_route(), "enregistrer_route");
  routes.enregistrer_route().Enregistrer->click();
  s().fenetre().findChild<QPushButton*>(QStringLiteral("Rechercher_route"))->click();
  capturer(routes.rechercher_route(), "rechercher_route");
  routes.liste_wp().ListBox1->clear();
  for (int i = 1; i <= 3; ++i) routes.liste_wp().ListBox1->addItem(QString::number(i));
  routes.liste_wp().setWindowTitle(QStringLiteral("Route: R1"));
  capturer(routes.liste_wp(), "liste_wp");
  ASSERT_TRUE(s().activer_wp("Bouee"));
  routes.montrer_info_wp();
  capturer(routes.info_wp(), "info_wp");

  souris.menus().curseur->trigger();
  capturer(souris.info_curseur(), "info_curseur");
  souris.menus().carte->popup(f.mapToGlobal(QPoint(300, 300)));
  capturer(*souris.menus().carte, "menu_carte");
  souris.menus().carte->hide();
  souris.menus().calques->popup(f.mapToGlobal(QPoint(300, 300)));
  capturer(*souris.menus().calques, "menu_calques");
  souris.menus().calques->hide();

  auto& fm = s().module_marques().fenetres();
  fm.ouvrir_creation(alvo::navdata::ui::Genre::Marque, carte.pixel_vers_geo(c.x(), c.y()), QPoint(200, 200));
  fm.capture_coordonnees(carte.pixel_vers_geo(c.x(), c.y()));
  capturer(fm.creation(), "creation_mark");
  fm.creation().close();
  fm.ouvrir_base("Bouee");
  capturer(fm.base(), "rechercher_mark");
  fm.base().close();
  fm.ouvrir_recherche();
  capturer(fm.recherche(), "rechercher_zone");
}

}  // namespace
}  // namespace corvel::scenarios
