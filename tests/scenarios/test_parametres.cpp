// The settings window as the skipper uses it: "Valider" puts the general
// values in force at once, the thresholds reach the position cycle as they
// are typed ("3", "3,0" and "03.00" alike) and one that cannot be taken
// unticks its box with a message, the repeat interval of the alarms is kept
// in the registry, the layers follow "Acalque", the close writes every
// setting, and a change that needs a restart closes the program after saying
// so.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "alvo/navdata/marques.hpp"
#include "alvo/ownship/historique.hpp"
#include "alvo/parametres/module_parametres.hpp"
#include "alvo/parametres/rappel_alarme.hpp"
#include "platform/registry.hpp"
#include "scenario.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::scenarios {
namespace {

using alvo::parametres::Seuil;
using alvo::parametres::ui::Tparametres;
using platform::kKeyCorvel;
using platform::kSectionAlvo;

class Tx25Parametres : public Scenario {
 protected:
  Tparametres& fenetre() { return s().parametres().fenetre(); }
  // Opened as the skipper opens it, from the navigation tab.
  Tparametres& ouvrir_parametres() {
    auto* b = s().fenetre().page_navigation->findChild<QPushButton*>(QStringLiteral("Configurer"));
    EXPECT_NE(b, nullptr);
    if (b) b->click();
    EXPECT_TRUE(fenetre().isVisible());
    return fenetre();
  }
  QMessageBox* boite_visible() {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
    return nullptr;
  }
  // The next modal box is answered with OK and its text kept.
  void repondre_ok(QString* texte) {
    QTimer::singleShot(0, [texte] {
      if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (texte) *texte = b->text();
        b->button(QMessageBox::Ok)->click();
      }
    });
  }
  // A registry value as a script reads it.
  std::string registre(const char* nom) {
    QProcess p;
    p.setProcessEnvironment(inst_.environnement());
    p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"),
            {QStringLiteral("registre"), QStringLiteral("Software\\Corvel"), QStringLiteral("ALVO"),
             QString::fromUtf8(nom)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<absent>";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
  }
  // Typed in a threshold as the skipper does it: the box unticked first (a
  // ticked threshold is locked), the old text selected and replaced, the box
  // ticked again.
  void armer(Seuil seuil, const char* saisi) {
    auto& f = fenetre();
    auto* c = f.cases[seuil];
    auto* m = f.masques[seuil];
    if (c->isChecked()) c->click();
    ASSERT_FALSE(m->isReadOnly());
    m->setFocus();
    m->selectAll();
    if (*saisi)
      QTest::keyClicks(m, saisi);
    else
      QTest::keyClick(m, Qt::Key_Delete);
    ASSERT_EQ(m->text(), QString::fromUtf8(saisi));
    c->click();
  }
  // Rows of log.db for one alarm text.
  int journal(const std::string& nature) {
    int n = 0;
    auto t = platform::Table::open(table("log.db"));
    for (t.first(); !t.eof(); t.next())
      if (t.as_string("Nature") == nature) ++n;
    return n;
  }
  int points_trace() { return lignes("trace.db"); }
  void remplir_trace() {
    for (int i = 0; i < 5; ++i)
      alvo::ownship::ajouter_trace(table("trace.db"), {47.0 + i * 0.001, -3.0}, 500);
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull()) << nom.toStdString();
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom.toStdString();
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
  }
};

TEST_F(Tx25Parametres, ValiderPutsEachValueInForceAtOnceAndRefusesWhatIsNotANumber) {
  ouvrir();
  auto& f = ouvrir_parametres();
  EXPECT_EQ(f.Edit5->text(), QStringLiteral("60"));
  EXPECT_EQ(f.Edit47->text(), QString::number(s().reglages().longueur_trace));

  struct Cas {
    QLineEdit* Tparametres::*champ;
    const char* texte;
    const char* affiche;
    bool trace_videe;
  };
  const Cas cas[] = {{&Tparametres::Edit47, "0", "1", true},      {&Tparametres::Edit47, "2000", "1500", true},
                     {&Tparametres::Edit47, "1500", "1500", false}, {&Tparametres::Edit47, "1500,0", "1500", false},
                     {&Tparametres::Edit6, "25", "20", false},      {&Tparametres::Edit6, "03.00", "3", false},
                     {&Tparametres::Edit6, "-5", "0", false},       {&Tparametres::Edit4, "5", "5", false},
                     {&Tparametres::Edit4, "6.0", "6", false},      {&Tparametres::Edit46, "35,0", "35", false},
                     {&Tparametres::Edit4, "40000", "999", false},  {&Tparametres::Edit46, "40", "40", false}};
  for (const auto& c : cas) {
    remplir_trace();
    ASSERT_GT(points_trace(), 0);
    (f.*c.champ)->setText(QString::fromUtf8(c.texte));
    f.Valider->click();
    EXPECT_EQ((f.*c.champ)->text(), QString::fromUtf8(c.affiche)) << c.texte;
    EXPECT_EQ(points_trace() == 0, c.trace_videe) << c.texte;
  }
  // Read on what runs: the session's values and its timers.
  EXPECT_EQ(s().reglages().longueur_trace, 1500);
  EXPECT_EQ(s().reglages().cercle_approche, 0);
  EXPECT_EQ(s().boucle().timer_journal.interval(), 999 * 60000);
  EXPECT_TRUE(s().boucle().timer_journal.isActive());
  EXPECT_EQ(s().vue().options.limit_poursuite, 40);
  EXPECT_EQ(s().boucle().timer_lecture_gps.interval(), 60000);

  // One unreadable field: a message, and nothing of the form is applied.
  for (const char* mauvais : {"abc", "", "1e3"}) {
    f.Edit4->setText(QStringLiteral("7"));
    f.Edit47->setText(QString::fromUtf8(mauvais));
    f.Valider->click();
    auto* b = boite_visible();
    ASSERT_NE(b, nullptr) << mauvais;
    EXPECT_TRUE(b->text().contains(QStringLiteral("Longueur trace:"))) << b->text().toStdString();
    b->close();
    QApplication::processEvents();
    EXPECT_EQ(s().reglages().freq_journal, 999) << mauvais;
    EXPECT_EQ(s().boucle().timer_journal.interval(), 999 * 60000) << mauvais;
    EXPECT_EQ(s().reglages().longueur_trace, 1500) << mauvais;
  }
}

TEST_F(Tx25Parametres, TheSecondsBetweenReadsAreShownInTheWindow) {
  ouvrir();
  s().afficher_delai_lecture(7);
  EXPECT_EQ(fenetre().Edit7->text(), QStringLiteral("7"));
}

TEST_F(Tx25Parametres, LayersFollowAcalqueAndTheirNamesReachTheMenu) {
  {
    platform::Registry r;
    r.write_integer(kKeyCorvel, kSectionAlvo, "Acalque6", 2);
    r.write_string(kKeyCorvel, kSectionAlvo, "Calque2", "Pêche");
  }
  ouvrir();
  const auto& o = s().vue().options;
  auto& p = s().parametres();
  // Absent: layer 4 hidden on both panes; layer 6 on the vector pane only.
  EXPECT_FALSE(o.calques[3]);
  EXPECT_FALSE(p.vectoriel(4));
  EXPECT_FALSE(o.calques[5]);
  EXPECT_TRUE(p.vectoriel(6));
  EXPECT_TRUE(o.calques[0]);
  EXPECT_TRUE(p.vectoriel(1));
  EXPECT_TRUE(o.calques[7]) << "the demo installation shows the targets";
  auto* calque2 = s().fenetre().findChild<QAction*>(QStringLiteral("Calque2"));
  ASSERT_NE(calque2, nullptr);
  EXPECT_EQ(calque2->text(), QStringLiteral("2 - Pêche"));

  // Renamed in the window: the menu and the registry have it when it closes.
  auto& f = ouvrir_parametres();
  EXPECT_EQ(f.noms[1]->text(), QStringLiteral("Pêche"));
  f.noms[0]->setText(QStringLiteral("Plongée"));
  f.noms[2]->clear();
  f.close();
  EXPECT_EQ(s().fenetre().findChild<QAction*>(QStringLiteral("Calque1"))->text(), QStringLiteral("1 - Plongée"));
  EXPECT_EQ(s().fenetre().findChild<QAction*>(QStringLiteral("Calque3"))->text(), QStringLiteral("3 - Calque 3"));
  platform::Registry r;
  EXPECT_EQ(r.read_string(kKeyCorvel, kSectionAlvo, "Calque1", ""), "Plongée");
  EXPECT_EQ(r.read_string(kKeyCorvel, kSectionAlvo, "Calque10", ""), "Marques de route");
  // No restart was needed: the program goes on.
  EXPECT_TRUE(s().fenetre().isVisible());
}

TEST_F(Tx25Parametres, AWpProximityOf0150RaisesAlarm3At149NmNotAt151) {
  ouvrir();
  const auto bord = s().navire().position;
  alvo::navdata::Marques marques(donnees_);
  // The cycle's own distance for one minute of latitude, to place the marks.
  marques.ecrire_marque("Etalon", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 1.0 / 60, bord.longitude}, "");
  ASSERT_TRUE(s().activer_wp("Etalon"));
  cycle();
  const auto v = contrats::lire_vtrack(donnees_ / contrats::kFichierVtrack);
  ASSERT_TRUE(v && v->route_active());
  const double mille = v->navire_wp.distance;
  ASSERT_NEAR(mille, 1.0, 0.01);
  marques.ecrire_marque("Loin", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 1.51 / 60 / mille, bord.longitude}, "");
  marques.ecrire_marque("Pres", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 1.49 / 60 / mille, bord.longitude}, "");

  // Typed in the mask as the skipper types it, then armed.
  auto& f = ouvrir_parametres();
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  auto* masque = f.findChild<QLineEdit*>(QStringLiteral("Mask_dist_wp"));
  masque->setCursorPosition(0);
  QTest::keyClicks(masque, "0150");
  ASSERT_EQ(masque->text(), QStringLiteral("01.50"));
  f.cases[alvo::parametres::MiniDistanceWp]->setChecked(true);

  ASSERT_TRUE(s().activer_wp("Loin"));
  cycle();
  EXPECT_NE(s().derniere_alarme(), 3);
  ASSERT_TRUE(s().activer_wp("Pres"));
  cycle();
  EXPECT_EQ(s().derniere_alarme(), 3);
  // Kept in the ship record as digits without the point.
  s().fenetre().close();
  auto m = platform::Table::open(table("mobile.db"));
  m.first();
  EXPECT_EQ(m.as_string("MINI_val_pwp"), "0150");
  EXPECT_TRUE(m.as_boolean("MINI_pwp"));
}

TEST_F(Tx25Parametres, AThresholdStoredWithoutItsMaskArmsNothingAndIsShown) {
  {
    auto t = platform::Table::open(table("mobile.db"));
    t.first();
    t.edit();
    t.set_boolean("MINI_pwp", true);
    // Read as a plain number this would be 1.50 NM; a mask never stores a point.
    t.set_string("MINI_val_pwp", "150.0");
    t.post();
  }
  ouvrir();
  const auto bord = s().navire().position;
  alvo::navdata::Marques(donnees_).ecrire_marque("Tout pres", "", alvo::navdata::kPasDeRoute, 1,
                                                 {bord.latitude + 0.2 / 60, bord.longitude}, "");
  ASSERT_TRUE(s().activer_wp("Tout pres"));
  cycle();
  EXPECT_NE(s().derniere_alarme(), 3);
  // Unticked at start, said on the status bar and in the window.
  EXPECT_TRUE(s().fenetre().statusBar()->currentMessage().contains(QStringLiteral("Proximité des WP")))
      << s().fenetre().statusBar()->currentMessage().toStdString();
  auto& f = ouvrir_parametres();
  EXPECT_TRUE(f.seuil_marque(alvo::parametres::MiniDistanceWp));
  EXPECT_FALSE(f.cases[alvo::parametres::MiniDistanceWp]->isChecked());
  EXPECT_TRUE(f.Alarmes_refusees->text().contains(
      QStringLiteral("Alarme « Proximité des WP » non armée : la valeur enregistrée « 150.0 » n'est pas valable")))
      << f.Alarmes_refusees->text().toStdString();
  // The record no longer says ticked: the value kept, the box off.
  ASSERT_TRUE(s().fenetre().close());
  auto m = platform::Table::open(table("mobile.db"));
  m.first();
  EXPECT_FALSE(m.as_boolean("MINI_pwp"));
  EXPECT_EQ(m.as_string("MINI_val_pwp"), "150.0");
}

// The fault guarded against: "3.0" typed in a masked field left the box
// ticked over an alarm that was never armed. Each writing of 3 arms the
// minimum depth at 3 m and the anchor distance at 3 NM, as the position
// cycle reads them (raised at 2.5 m and 3.1 NM, not at 3.5 m and 2.9 NM);
// each text that cannot be taken unticks the box, says which alarm is off,
// and raises nothing.
TEST_F(Tx25Parametres, EachWritingOfAThresholdArmsItsAlarmOrUnticksItWithAMessage) {
  ouvrir();
  const auto bord = s().navire().position;
  alvo::navdata::Marques marques(donnees_);
  marques.ecrire_marque("Etalon", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 1.0 / 60, bord.longitude}, "");
  ASSERT_TRUE(s().activer_wp("Etalon"));
  cycle();
  const auto v = contrats::lire_vtrack(donnees_ / contrats::kFichierVtrack);
  ASSERT_TRUE(v && v->route_active());
  const double mille = v->navire_wp.distance;
  ASSERT_NEAR(mille, 1.0, 0.01);
  marques.ecrire_marque("Dedans", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 2.9 / 60 / mille, bord.longitude}, "");
  marques.ecrire_marque("Dehors", "", alvo::navdata::kPasDeRoute, 1, {bord.latitude + 3.1 / 60 / mille, bord.longitude}, "");

  auto& f = ouvrir_parametres();
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  struct Cas { const char* saisi; bool arme; const char* motif; };
  const Cas cas[] = {{"3", true, ""},          {"3.0", true, ""},
                     {"3,0", true, ""},        {"03.00", true, ""},
                     {"", false, "aucune valeur saisie"},
                     {"abc", false, "n'est pas un nombre"},
                     {"-1", false, "une valeur négative n'est pas admise"},
                     {"1e9", false, "n'est pas un nombre"}};
  const std::string peu_de_fond = "Profondeur < au seuil d'alarme MINIMUM";
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string("« ") + c.saisi + " »");
    // Minimum depth.
    armer(Seuil::MiniSondeur, c.saisi);
    EXPECT_EQ(f.cases[Seuil::MiniSondeur]->isChecked(), c.arme);
    if (c.arme) {
      EXPECT_EQ(f.seuil(Seuil::MiniSondeur).texte, "003");
      EXPECT_EQ(f.masques[Seuil::MiniSondeur]->text(), QStringLiteral("003"));
      EXPECT_TRUE(f.Alarmes_armees->text().contains(QStringLiteral("Sondeur minimum 3 m")))
          << f.Alarmes_armees->text().toStdString();
    } else {
      const QString dit = f.Alarmes_refusees->text();
      EXPECT_TRUE(dit.contains(QStringLiteral("Alarme « Sondeur minimum » désactivée"))) << dit.toStdString();
      EXPECT_TRUE(dit.contains(QString::fromUtf8(c.motif))) << dit.toStdString();
      EXPECT_FALSE(f.Alarmes_armees->text().contains(QStringLiteral("Sondeur minimum")));
    }
    s().alarmes().close();
    const int avant = journal(peu_de_fond);
    cycle(phrase_nmea("SDDPT,10.0,0.0") + "\r\n");
    cycle(phrase_nmea("SDDPT,3.5,0.0") + "\r\n");
    EXPECT_EQ(journal(peu_de_fond), avant) << "3.5 m is not below 3 m";
    cycle(phrase_nmea("SDDPT,2.5,0.0") + "\r\n");
    EXPECT_EQ(journal(peu_de_fond), avant + (c.arme ? 1 : 0));

    // Anchor distance.
    armer(Seuil::MaxiDistanceWp, c.saisi);
    EXPECT_EQ(f.cases[Seuil::MaxiDistanceWp]->isChecked(), c.arme);
    if (c.arme) {
      EXPECT_EQ(f.seuil(Seuil::MaxiDistanceWp).texte, "0300");
      EXPECT_EQ(f.masques[Seuil::MaxiDistanceWp]->text(), QStringLiteral("03.00"));
      EXPECT_TRUE(f.Alarmes_armees->text().contains(QStringLiteral("Eloignement WP 3.00 NM")))
          << f.Alarmes_armees->text().toStdString();
    } else {
      const QString dit = f.Alarmes_refusees->text();
      EXPECT_TRUE(dit.contains(QStringLiteral("Alarme « Eloignement WP » désactivée"))) << dit.toStdString();
      EXPECT_TRUE(dit.contains(QString::fromUtf8(c.motif))) << dit.toStdString();
    }
    s().alarmes().close();
    const int eloigne = journal("Eloignement WP");
    ASSERT_TRUE(s().activer_wp("Dedans"));
    cycle();
    EXPECT_EQ(journal("Eloignement WP"), eloigne) << "2.9 NM is within 3 NM";
    ASSERT_TRUE(s().activer_wp("Dehors"));
    cycle();
    EXPECT_EQ(journal("Eloignement WP"), eloigne + (c.arme ? 1 : 0));
  }

  // "Valider" on the alarm page lists what is armed; the record keeps the
  // mask's digits that every other reader expects.
  armer(Seuil::MiniSondeur, "3,0");
  armer(Seuil::MaxiDistanceWp, "0,05");
  ASSERT_TRUE(f.Valider->isVisible());
  f.Valider->click();
  EXPECT_EQ(f.Alarmes_armees->text(),
            QStringLiteral("Alarmes armées :\n  Sondeur minimum 3 m\n  Eloignement WP 0.05 NM\nAlarme sonore coupée."));
  EXPECT_TRUE(f.Alarmes_refusees->text().isEmpty()) << f.Alarmes_refusees->text().toStdString();
  ASSERT_TRUE(s().fenetre().close());
  auto m = platform::Table::open(table("mobile.db"));
  m.first();
  EXPECT_TRUE(m.as_boolean("MINI_sondeur"));
  EXPECT_EQ(m.as_string("MINI_val_sondeur"), "003");
  EXPECT_TRUE(m.as_boolean("Maxi_pwp"));
  EXPECT_EQ(m.as_string("Maxi_val_pwp"), "0005");
}

// "Rappel des alarmes (s)": read at opening, written at "Valider"; a value it
// cannot take is refused with a message and the stored one stays.
TEST_F(Tx25Parametres, TheAlarmRepeatIntervalIsReadAtOpeningWrittenAtValiderAndABadOneIsRefused) {
  ouvrir();
  auto& f = ouvrir_parametres();
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  EXPECT_EQ(f.Edit_rappel_alarme->text(), QStringLiteral("120"));
  f.Edit_rappel_alarme->setText(QStringLiteral("30,0"));
  f.Valider->click();
  EXPECT_EQ(registre("rappel_alarme"), "30");
  EXPECT_EQ(f.Edit_rappel_alarme->text(), QStringLiteral("30"));
  for (const char* mauvais : {"", "abc", "-1", "1e9", "3601", "12.5"}) {
    f.Edit_rappel_alarme->setText(QString::fromUtf8(mauvais));
    f.Valider->click();
    EXPECT_EQ(alvo::parametres::rappel_alarme_s(platform::Registry()), 30) << mauvais;
    const QString dit = f.Alarmes_refusees->text();
    EXPECT_TRUE(dit.contains(QStringLiteral("Rappel des alarmes refusé"))) << mauvais << " " << dit.toStdString();
    EXPECT_TRUE(dit.contains(QStringLiteral("la valeur enregistrée (30 s) est conservée"))) << dit.toStdString();
    EXPECT_EQ(boite_visible(), nullptr) << "the general page was not at fault";
  }
  f.Edit_rappel_alarme->setText(QStringLiteral("0"));
  f.Valider->click();
  EXPECT_EQ(registre("rappel_alarme"), "0");
  EXPECT_TRUE(f.Alarmes_refusees->text().isEmpty());
  // Opened again: the stored value.
  {
    platform::Registry r;
    alvo::parametres::ecrire_rappel_alarme(r, 45);
  }
  f.close();
  ouvrir_parametres();
  EXPECT_EQ(f.Edit_rappel_alarme->text(), QStringLiteral("45"));
}

TEST_F(Tx25Parametres, TheCloseWritesEverySettingThatAScriptReadsBack) {
  ouvrir();
  auto& f = ouvrir_parametres();
  f.Edit4->setText(QStringLiteral("5"));
  f.Edit47->setText(QStringLiteral("800"));
  f.Edit46->setText(QStringLiteral("50"));
  f.Edit6->setText(QStringLiteral("12"));
  f.Valider->click();
  f.close();
  s().vue().options.calques[3] = true;  // "Calque4" ticked in the chart menu
  ASSERT_TRUE(s().fenetre().close());

  struct Attendu { const char* nom; const char* valeur; };
  const Attendu attendus[] = {{"freq_journal", "5"},       {"longueur_trace", "800"},   {"limit_poursuite", "50"},
                              {"cercle_approche", "12"},   {"freq_lecture_gps", "60"},  {"declinaison", "000.0 W"},
                              {"marge_droit", "1"},        {"marge_bas", "24"},         {"Acalque1", "3"},
                              {"Acalque4", "1"},           {"Acalque6", "3"},           {"Acalque8", "3"},
                              {"Acalque10", "3"},          {"ut_loc", "1"},             {"gps1", "1"},
                              {"rappel_alarme", "120"}};
  for (const auto& a : attendus) EXPECT_EQ(registre(a.nom), a.valeur) << a.nom;
  for (const char* nom : {"echelle", "cartes_virtuelles", "fron1", "layline", "toploupe", "leftloupe", "widthloupe",
                          "heightloupe", "remonte", "vent", "vent_f", "deltreleves", "vissat", "Acalque2", "Acalque3",
                          "Acalque5", "Acalque7", "Acalque9"})
    EXPECT_NE(registre(nom), "<absent>") << nom;
}

TEST_F(Tx25Parametres, AChangeThatNeedsARestartIsToldAndTheProgramCloses) {
  ouvrir();
  auto& f = ouvrir_parametres();
  f.Edit1->setText(QStringLiteral("30"));
  f.Valider->click();
  EXPECT_TRUE(s().parametres().redemarrage());
  QString texte;
  repondre_ok(&texte);
  f.close();
  EXPECT_EQ(texte, QStringLiteral("Vous devez quitter et relancer Alvo pour prendre en compte les nouveaux paramètres"));
  QApplication::processEvents();
  EXPECT_FALSE(s().fenetre().isVisible());
  EXPECT_EQ(registre("marge_droit"), "30");
}

TEST_F(Tx25Parametres, EachPageLooksRight) {
  ouvrir();
  auto& f = ouvrir_parametres();
  f.PageControl1->setCurrentIndex(Tparametres::Generales);
  capturer(f, QStringLiteral("parametres_generales"));
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  f.masques[alvo::parametres::MiniDistanceWp]->setText(QStringLiteral("0150"));
  f.cases[alvo::parametres::MiniDistanceWp]->setChecked(true);
  f.masques[alvo::parametres::MaxiVitesseFond]->setText(QStringLiteral("125"));
  f.masques[alvo::parametres::MiniSondeur]->setText(QStringLiteral("abc"));
  f.cases[alvo::parametres::MiniSondeur]->setChecked(true);
  ASSERT_FALSE(f.cases[alvo::parametres::MiniSondeur]->isChecked());
  QApplication::processEvents();
  capturer(f, QStringLiteral("parametres_alarmes"));
  f.PageControl1->setCurrentIndex(Tparametres::Calques);
  capturer(f, QStringLiteral("parametres_calques"));
  f.close();
}

}  // namespace
}  // namespace corvel::scenarios
