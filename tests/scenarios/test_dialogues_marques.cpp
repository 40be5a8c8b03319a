// The mark windows reached from the menu "Marques" of the main window: a
// mark created in "Création de marques de navigation" is drawn on the chart,
// and "->Envoyer" of the marks table reaches the GSM program's window (a
// real second process on the bus).
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>

#include "alvo/navdata/marques.hpp"
#include "alvo/navdata/ui/creation_mark.hpp"
#include "alvo/navdata/ui/rechercher_mark.hpp"
#include "attente.hpp"
#include "programme.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

template <class Fenetre>
Fenetre* fenetre(const char* nom) {
  for (auto* w : QApplication::topLevelWidgets())
    if (w->objectName() == nom && w->isVisible()) return qobject_cast<Fenetre*>(w);
  return nullptr;
}

class Tx25DialoguesMarques : public Scenario {
 protected:
  QAction* entree(const char* nom) {
    for (auto* a : s().fenetre().menuBar()->findChildren<QAction*>())
      if (a->objectName() == nom) return a;
    return nullptr;
  }
  void tape(QLineEdit* e, const QString& t) {
    e->clear();
    QTest::keyClicks(e, t);
  }
};

TEST_F(Tx25DialoguesMarques, AMarkCreatedFromTheMenuIsStoredAndDrawnOnTheChart) {
  ouvrir();
  ASSERT_EQ(s().vue().carte().nom, "GAVRES");
  auto* creer = entree("Creer_marque");
  ASSERT_TRUE(creer);
  EXPECT_EQ(creer->text(), QString::fromUtf8("Créer une marque"));
  creer->trigger();
  auto* c = fenetre<alvo::navdata::ui::Tcreation_mark>("Tcreation_mark");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Nom_court->text(), "M1");
  // 47°41.7' N 3°21.12' W, near the boat of the demo.
  tape(c->Position.Edit_lat_deg, "47");
  tape(c->Position.Edit_lat_min, "41,7");
  tape(c->Position.Edit_lat_hem, "N");
  tape(c->Position.Edit_long_deg, "3");
  tape(c->Position.Edit_long_min, "21,12");
  tape(c->Position.Edit_long_hem, "W");
  tape(c->Nom_court, "Bouee Sud");
  QTest::mouseClick(c->Valider, Qt::LeftButton);
  EXPECT_FALSE(c->isVisible());

  const auto m = alvo::navdata::Marques(donnees_).lire("Bouee Sud");
  ASSERT_TRUE(m);
  const shared::t_position p{47.695, -3.352};
  EXPECT_NEAR(m->position.latitude, p.latitude, 1e-9);
  EXPECT_NEAR(m->position.longitude, p.longitude, 1e-9);
  cycle();
  const auto px = s().vue().carte().geo_vers_pixel(p, false);
  ASSERT_TRUE(px.dans_vue);
  bool dessinee = false;
  for (const auto& d : s().vue().marques_dessinees())
    if (d.nom == "Bouee Sud") dessinee = std::abs(d.x - px.x) <= 1 && std::abs(d.y - px.y) <= 1;
  EXPECT_TRUE(dessinee);
  EXPECT_GE(pixels_changes(s().vue().image(), s().vue().image_propre(), {px.x, px.y}, 6), 10);
}

TEST_F(Tx25DialoguesMarques, SendReachesTheGsmProgramWithTheRecordNumber) {
  {
    alvo::navdata::Marques m(donnees_);
    m.ecrire_marque("A", "", -1, 1, {47.69, -3.35}, "");
    m.ecrire_marque("B", "", -1, 1, {47.70, -3.36}, "");
  }
  ouvrir();
  auto* base = entree("Base_marques");
  ASSERT_TRUE(base);
  EXPECT_EQ(base->text(), QString::fromUtf8("Base de données des marques"));
  base->trigger();
  auto* b = fenetre<alvo::navdata::ui::Trechercher_mark>("Trechercher_mark");
  ASSERT_TRUE(b);
  // Without the GSM program the button is hidden.
  EXPECT_FALSE(b->Envoyer->isVisible());
  support::Ecoute gsm("Alvo_gsm", inst_.environnement());
  ASSERT_TRUE(gsm.demarree());
  ASSERT_TRUE(support::attendre([&] { return b->Envoyer->isVisible(); }));
  // The marks are in key order; go to "B" whatever else the table holds.
  QTest::mouseClick(b->Premier, Qt::LeftButton);
  while (b->courante() != "B" && b->Suivant->isEnabled()) QTest::mouseClick(b->Suivant, Qt::LeftButton);
  ASSERT_EQ(b->courante(), "B");
  const auto numero = alvo::navdata::Marques(donnees_).numero("B");
  ASSERT_TRUE(numero);
  QTest::mouseClick(b->Envoyer, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return gsm.compte(1126) >= 1; }));
  EXPECT_EQ(gsm.recus().back(), (support::Ecoute::Message{1126, *numero, 0}));
}

}  // namespace
}  // namespace corvel::scenarios
