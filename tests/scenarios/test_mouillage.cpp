// The anchor watch as the skipper uses it: started, the anchorage is a mark
// and the waypoint, the settings open on their alarms with the swinging
// radius unticked; armed at 0.03 NM, a boat dragging 80 m raises alarm 7
// whatever the tab; ended, the mark goes.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <cmath>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/mouillage/module_mouillage.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/parametres/ui/fenetre_parametres.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::parametres::Seuil;

class Tx25Mouillage : public Scenario {
 protected:
  alvo::mouillage::ModuleMouillage& mouillage() { return s().mouillage(); }
  alvo::navdata::Marques marques() const { return alvo::navdata::Marques(donnees_); }
};

TEST_F(Tx25Mouillage, ADraggingAnchorRaisesAlarm7AndTheWatchEndsWithItsMark) {
  ouvrir();
  const auto ancre = s().navire().position;
  // Anchored on the last position: the boat still.
  cycle(rmc(ancre, 0.0));
  mouillage().bouton().click();
  const auto m = marques().lire("Mouillage");
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->position.latitude, ancre.latitude, 1e-6);
  EXPECT_EQ(m->informations.rfind("Mouillage le ", 0), 0u);
  EXPECT_NE(m->icone.find("ancre.bmp"), std::string::npos);
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "Mouillage");
  EXPECT_EQ(mouillage().bouton().text(), QString::fromUtf8(alvo::mouillage::kDesactiver));
  auto& f = s().parametres().fenetre();
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.PageControl1->currentIndex(), 1) << "the alarm page";
  EXPECT_FALSE(f.cases[Seuil::MaxiDistanceWp]->isChecked());
  EXPECT_FALSE(f.cases[Seuil::MiniSondeur]->isChecked());
  EXPECT_FALSE(f.cases[Seuil::MaxiSondeur]->isChecked());

  // The swinging radius typed and armed.
  auto* masque = f.findChild<QLineEdit*>(QStringLiteral("m_mask_dist_wp"));
  ASSERT_NE(masque, nullptr);
  masque->setCursorPosition(0);
  QTest::keyClicks(masque, "0003");
  ASSERT_EQ(masque->text(), QStringLiteral("00.03"));
  f.cases[Seuil::MaxiDistanceWp]->setChecked(true);
  f.close();

  // 30 m off: within the radius. On the routes tab, the chart not followed.
  s().fenetre().onglets->setCurrentIndex(alvo::interaction::ModuleInteraction::kRoutes);
  const double par_metre = 1.0 / 1852.0 / 60.0;
  cycle(rmc({ancre.latitude + 30 * par_metre, ancre.longitude}, 0.2));
  EXPECT_NE(s().derniere_alarme(), 7);
  cycle(rmc({ancre.latitude + 80 * par_metre, ancre.longitude}, 0.4));
  EXPECT_EQ(s().derniere_alarme(), 7);
  EXPECT_GE(lignes("log.db"), 1);

  // Ended: the mark goes, and on Yes the three alarms are off.
  mouillage().question = [](const QString& texte) {
    return texte == QStringLiteral("Voulez-vous désactiver les alarmes du contrôle de mouillage");
  };
  mouillage().bouton().click();
  EXPECT_FALSE(marques().lire("Mouillage"));
  EXPECT_FALSE(s().module_marques().wp().actif());
  EXPECT_EQ(mouillage().bouton().text(), QString::fromUtf8(alvo::mouillage::kActiver));
  s().parametres().montrer();
  EXPECT_FALSE(f.cases[Seuil::MaxiDistanceWp]->isChecked());
  EXPECT_EQ(masque->text(), QStringLiteral("00.03")) << "the radius kept for the next anchorage";
}

TEST_F(Tx25Mouillage, AnAnchorageUsedByARouteIsKeptWhenTheWatchEnds) {
  ouvrir();
  mouillage().bouton().click();
  // A stored route through the anchorage.
  {
    auto t = platform::Table::open_or_create(table("routes.db"), alvo::routes::schema_routes());
    t.append();
    t.set_string("nom", "R1");
    t.set_string("nom_court", "Mouillage");
    t.set_float("index", 0);
    t.post();
  }
  mouillage().question = [](const QString&) { return true; };
  mouillage().bouton().click();
  EXPECT_TRUE(marques().lire("Mouillage"));
  EXPECT_FALSE(s().module_marques().wp().actif());
}

}  // namespace
}  // namespace corvel::scenarios
