// The gauge choice: counted per page against the screen's maximum, refused
// beyond it, saved whole for the boat and the screen width, and used by the
// pages.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/choix_jauges.hpp"
#include "repetiteurs/ui/tconfiguration.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs::test {
namespace {

// Same application environment as the other window tests.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using support::attendre;

TEST(ChoixJauges, CompteParPageEtRefusAuDelaDuMaximum) {
  // A maximum of 4 gauges in all, the figure maximum_jauges gives for an 800 x 600 screen.
  ChoixJauges c(4);
  // Cap_fond and Sondeur count on the route page, vent_reel on the weather page and Batterie_1 on
  // the energy page, which gives the counts 2, 1 and 1 below.
  for (auto cle : {"Cap_fond", "Sondeur", "vent_reel", "Batterie_1"}) EXPECT_TRUE(c.cocher(cle)) << cle;
  EXPECT_EQ(c.compte(Page::Route), 2);
  EXPECT_EQ(c.compte(Page::Meteo), 1);
  EXPECT_EQ(c.compte(Page::Energie), 1);
  // A refused key is not left checked, so the total stays at 4.
  EXPECT_FALSE(c.cocher("moteur_1"));  // the fifth on an 800-pixel screen
  EXPECT_FALSE(c.coche("moteur_1"));
  EXPECT_EQ(c.total(), 4);
  EXPECT_TRUE(c.cocher("Sondeur"));  // already checked: no change, no refusal
  c.decocher("Sondeur");
  EXPECT_TRUE(c.cocher("moteur_1"));
  // An unknown key is refused even when a slot is free.
  EXPECT_FALSE(c.cocher("pas_une_jauge"));
}

TEST(ChoixJauges, Message) {
  // The text carries the maximum it is given.
  EXPECT_EQ(message_refus(4),
            "ATTENTION:\rCompte tenu de la taille de votre écran, vous ne pouvez sélectionner qu'au maximum 4 capteurs");
}

// Keys are read back in lower case whatever case they were written in (see Batterie_1 against
// batterie_1). Each save replaces the boat's whole set for that width.
TEST(EcrireChoix, LesQuatreGroupesSontEnregistresCommeMontres) {
  TempDir d;
  const auto f = d.path() / "capteurs.db";
  ecrire_choix(f, "Aurore", 1024, {"cap_fond", "vent_reel"});
  // A later save from another group keeps what the first one shows.
  ecrire_choix(f, "Aurore", 1024, {"cap_fond", "vent_reel", "batterie_1"});
  EXPECT_EQ(lire_choix(f, "Aurore", 1024), (std::set<std::string>{"batterie_1", "cap_fond", "vent_reel"}));
  ecrire_choix(f, "Aurore", 1024, {"Batterie_1"});
  EXPECT_EQ(lire_choix(f, "Aurore", 1024), (std::set<std::string>{"batterie_1"}));
  // The row also gets the alarm and relay columns, filled with the texts shown.
  auto t = platform::Table::open(f);
  ASSERT_TRUE(t.locate("Identification", "Aurore"));
  EXPECT_EQ(t.as_string("Alarme1"), "AL1");
  EXPECT_EQ(t.as_string("Relais2"), "Relais 2");
  // An empty boat name is rejected with an exception rather than written.
  EXPECT_THROW(ecrire_choix(f, "", 1024, {}), std::invalid_argument);
}

class Configuration : public ::testing::Test {
 protected:
  // The boat name the window runs under; the tests read the saved choice back under "Aurore".
  void SetUp() override { banc_.sponsor().write_string("Journal", "nom", "Aurore"); }

  Tvoile& ouvrir(Ecran e) {
    voile_ = std::make_unique<Tvoile>(OptionsVoile{banc_.donnees(), Mode::Normal, e});
    voile_->show();
    return *voile_;
  }

  // Clicks a box; the text of the message it raised, if any (closed at once).
  QString cliquer(QCheckBox* c) {
    QString vu;
    QTimer guetteur;
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        vu = m->windowTitle() + "|" + m->text();
        m->done(QMessageBox::Ok);
      }
    });
    guetteur.start();
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    QApplication::processEvents();
    return vu;
  }

  Banc banc_;
  // Records the messages the window sends; oublier empties it so only those sent after the tab
  // change are checked.
  AlvoStandIn alvo_;
  std::unique_ptr<Tvoile> voile_;
};

TEST_F(Configuration, LaCinquiemeEstRefuseeSurUnEcranDe800) {
  auto& v = ouvrir({800, 600});
  alvo_.oublier();
  v.TabControl1->setCurrentIndex(1);
  auto* c = v.Configuration;
  ASSERT_TRUE(c->isVisible());
  EXPECT_EQ(v.titre(), QStringLiteral("Configuration des répétiteurs"));
  // The window inside the strip, the main window up to its left edge + 2.
  EXPECT_EQ(v.width(), c->width() + 62);
  ASSERT_TRUE(attendre([&] { return alvo_.derniere_largeur().has_value(); }));
  // With the page w wide, the width sent to ALVO is 800 - w - 60 + 2.
  EXPECT_EQ(alvo_.derniere_largeur()->lparam, 800 - c->width() - 60 + 2);

  // Four route gauges fill the maximum of 4 for an 800-wide screen, so none raises a message.
  for (auto cle : {"Cap_fond", "Sondeur", "Vitesse_fond", "Ecart_de_route"}) {
    c->onglets->setCurrentIndex(0);
    EXPECT_TRUE(cliquer(c->case_jauge(cle)).isEmpty()) << cle;
  }
  EXPECT_EQ(c->compte(Page::Route)->text(), QStringLiteral("4 écrans"));
  c->onglets->setCurrentIndex(1);
  // The fifth, on the weather page, must raise the refusal and leave both the box and the weather
  // count unchanged.
  const QString refus = cliquer(c->case_jauge("vent_reel"));
  EXPECT_EQ(refus, QStringLiteral("Contrôle système|ATTENTION:\nCompte tenu de la taille de votre écran, vous ne "
                                  "pouvez sélectionner qu'au maximum 4 capteurs"));
  EXPECT_FALSE(c->case_jauge("vent_reel")->isChecked());
  EXPECT_EQ(c->compte(Page::Meteo)->text(), QStringLiteral("0 écrans"));
  EXPECT_EQ(c->choix().total(), 4);
}

TEST_F(Configuration, EnregistrerPuisLaPageMontreLeChoix) {
  // A depth of -9 is shown as "9 m" on the route page.
  banc_.historique("Aurore", 5, {{"Sondeur", -9.0}});
  auto& v = ouvrir({1024, 768});
  v.TabControl1->setCurrentIndex(1);
  auto* c = v.Configuration;
  c->onglets->setCurrentIndex(0);
  cliquer(c->case_jauge("Sondeur"));
  cliquer(c->case_jauge("Cap_fond"));
  c->onglets->setCurrentIndex(2);
  cliquer(c->case_jauge("moteur_1"));
  c->onglets->setCurrentIndex(0);
  auto* bouton = c->onglets->currentWidget()->findChild<QPushButton*>();
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->text(), QStringLiteral("Enregistrer la configuration"));
  QTest::mouseClick(bouton, Qt::LeftButton);
  // Saved under the 1024 width, in lower case, for all pages at once, though the button sits on
  // the first tab.
  EXPECT_EQ(lire_choix(banc_.installation().table("capteurs.db"), "Aurore", 1024),
            (std::set<std::string>{"cap_fond", "moteur_1", "sondeur"}));
  // Tab 7 is the route page. It shows only Sondeur and Cap_fond; moteur_1 belongs to another page.
  v.TabControl1->setCurrentIndex(7);
  ASSERT_EQ(v.jauges_montrees().size(), 2u);
  EXPECT_EQ(v.vue("Sondeur")->texte(), QStringLiteral("9 m"));
  EXPECT_FALSE(c->isVisible());
}

TEST_F(Configuration, ChargerNeComptePasDeuxFoisNiNeRefuse) {
  // Four gauges already saved for an 800 screen. Loading the page twice must neither count them
  // twice nor raise the refusal.
  banc_.choix("Aurore", 800, {"Cap_fond", "Sondeur", "vent_reel", "Batterie_1"});
  auto& v = ouvrir({800, 600});
  v.TabControl1->setCurrentIndex(1);
  v.TabControl1->setCurrentIndex(9);
  v.TabControl1->setCurrentIndex(1);  // loaded twice
  auto* c = v.Configuration;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(c->choix().total(), 4);
  EXPECT_EQ(c->compte(Page::Route)->text(), QStringLiteral("2 écrans"));
  EXPECT_TRUE(c->case_jauge("vent_reel")->isChecked());
  EXPECT_FALSE(c->case_jauge("moteur_1")->isChecked());
}

}  // namespace
}  // namespace corvel::repetiteurs::test
