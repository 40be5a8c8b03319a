// The window Tparametres as the skipper sees it: its pages and controls,
// "Valider" on the general and alarm pages, armed thresholds locked, typed
// thresholds stored as the mask's digits however they are written, a box
// never left ticked over a value that arms nothing, the armed alarms listed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "alvo/parametres/ui/fenetre_parametres.hpp"
#include "qt_application.hpp"

namespace corvel::alvo::parametres::ui {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

TEST(Tparametres, PagesControlsAndCaption) {
  Tparametres f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuration Alvo"));
  ASSERT_EQ(f.PageControl1->count(), 3);
  EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("Générales"));
  EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("Alarmes"));
  EXPECT_EQ(f.PageControl1->tabText(2), QStringLiteral("Calques"));
  for (const char* nom : {"Edit1", "Edit2", "Edit10", "Edit4", "Edit5", "Edit7", "Edit46", "Edit47", "Edit48",
                          "Edit6", "Mask_dist_wp", "mask_vitesse_fond", "Mask_vent_apparent", "Mask_sondeur",
                          "m_mask_dist_wp", "m_mask_vitesse_fond", "m_mask_vent_apparent", "m_mask_sondeur"})
    EXPECT_TRUE(f.findChild<QLineEdit*>(QLatin1String(nom))) << nom;
  for (auto* lecture : {f.Edit5, f.Edit7, f.Edit48}) EXPECT_TRUE(lecture->isReadOnly()) << lecture->objectName().toStdString();
  for (auto* edite : {f.Edit1, f.Edit2, f.Edit4, f.Edit46, f.Edit47, f.Edit6, f.Edit10}) EXPECT_FALSE(edite->isReadOnly());
  // Layers 1 to 5 are named by the user, 6 to 10 are fixed.
  for (int i = 0; i < kNombreCalques; ++i) EXPECT_EQ(f.noms[i]->isReadOnly(), i >= 5) << i;
  QStringList libelles;
  for (auto* l : f.findChildren<QLabel*>()) libelles << l->text();
  for (const char* l : {"Marge droite:", "Heure locale   UT", "Tempo journal:", "Contrôle GPS:", "Freq lecture GPS:",
                        "Limites poursuite:", "Longueur trace:", "Déclinaison:", "Cercle approche", "Calque 10:"})
    EXPECT_TRUE(libelles.contains(QString::fromUtf8(l))) << l;
}

TEST(Tparametres, ValiderIsHiddenOnTheLayerPageOnly) {
  Tparametres f;
  f.show();
  EXPECT_TRUE(f.Valider->isVisible());
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  EXPECT_TRUE(f.Valider->isVisible()) << "the repeat interval is taken by Valider";
  f.PageControl1->setCurrentIndex(Tparametres::Calques);
  EXPECT_FALSE(f.Valider->isVisible());
  f.PageControl1->setCurrentIndex(Tparametres::Generales);
  EXPECT_TRUE(f.Valider->isVisible());
}

TEST(Tparametres, GeneralValuesShownAndReadBack) {
  Tparametres f;
  ValeursGenerales v;
  v.longueur_trace = 1500;
  v.ut_loc = "+2";
  f.afficher_generales(v);
  EXPECT_EQ(f.Edit47->text(), QStringLiteral("1500"));
  EXPECT_EQ(f.Edit5->text(), QStringLiteral("60"));
  f.Edit6->setText(QStringLiteral("-5"));
  const auto t = f.textes_generaux();
  EXPECT_EQ(t.cercle_approche, "-5");
  EXPECT_EQ(t.longueur_trace, "1500");
  EXPECT_EQ(t.ut_loc, "+2");
}

TEST(Tparametres, ATickedThresholdIsLockedAndTypedDigitsAreStored) {
  Tparametres f;
  std::vector<Seuil> changes;
  f.seuil_change = [&](Seuil s) { changes.push_back(s); };
  auto* m = f.masques[MiniDistanceWp];
  m->setFocus();
  m->setCursorPosition(0);
  QTest::keyClicks(m, "0150");
  EXPECT_EQ(f.seuil(MiniDistanceWp).texte, "0150");
  EXPECT_FALSE(f.seuil(MiniDistanceWp).actif);
  EXPECT_EQ(m->text(), QStringLiteral("01.50")) << "the digits shown as the mask held them";
  f.cases[MiniDistanceWp]->setChecked(true);
  EXPECT_TRUE(m->isReadOnly());
  EXPECT_TRUE(f.seuil(MiniDistanceWp).actif);
  f.cases[MiniDistanceWp]->setChecked(false);
  EXPECT_FALSE(m->isReadOnly());
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), MiniDistanceWp);
}

TEST(Tparametres, StoredThresholdsShownInTheirMasksAndInvalidOnesMarked) {
  Tparametres f;
  SeuilsFenetre s;
  s.alarme = true;
  s.seuils[MiniDistanceWp] = {true, "0150"};
  s.seuils[MaxiVitesseFond] = {false, "125"};
  s.seuils[MiniSondeur] = {true, "1.5"};
  std::vector<Seuil> changes;
  f.seuil_change = [&](Seuil x) { changes.push_back(x); };
  f.afficher_seuils(s);
  // Ticked over a value that arms nothing: unticked, and the record told.
  EXPECT_FALSE(f.cases[MiniSondeur]->isChecked());
  EXPECT_FALSE(f.seuil(MiniSondeur).actif);
  EXPECT_EQ(changes, std::vector<Seuil>{MiniSondeur});
  EXPECT_TRUE(f.Alarmes_refusees->text().contains(QStringLiteral("« Sondeur minimum » désactivée")))
      << f.Alarmes_refusees->text().toStdString();
  EXPECT_EQ(f.Alarmes_armees->text(), QStringLiteral("Alarmes armées :\n  Proximité des WP 1.50 NM"));
  EXPECT_EQ(f.masques[MiniDistanceWp]->text(), QStringLiteral("01.50"));
  EXPECT_TRUE(f.masques[MiniDistanceWp]->isReadOnly());
  EXPECT_EQ(f.masques[MaxiVitesseFond]->text(), QStringLiteral("12.5"));
  EXPECT_TRUE(f.alarme_sonore->isChecked());
  EXPECT_FALSE(f.seuil_marque(MiniDistanceWp));
  EXPECT_TRUE(f.seuil_marque(MiniSondeur));
  EXPECT_FALSE(f.masques[MiniSondeur]->toolTip().isEmpty());
  // Kept as it was until the skipper types a new value.
  EXPECT_EQ(f.seuil(MiniSondeur).texte, "1.5");
  auto* m = f.masques[MiniSondeur];
  m->selectAll();
  QTest::keyClicks(m, "015");
  EXPECT_EQ(f.seuil(MiniSondeur).texte, "015");
  EXPECT_FALSE(f.seuil_marque(MiniSondeur));
  EXPECT_TRUE(f.Alarmes_refusees->text().isEmpty());
}

// Typed as the skipper types, then ticked: "3", "3.0", "3,0" and "03.00"
// arm the same threshold, shown in its masked form and listed as armed.
TEST(Tparametres, EveryWritingOfAValueArmsTheSameThreshold) {
  struct Cas { Seuil s; const char* saisi; const char* stocke; const char* affiche; const char* resume; };
  const Cas cas[] = {
      {MiniSondeur, "3", "003", "003", "Sondeur minimum 3 m"},
      {MiniSondeur, "3.0", "003", "003", "Sondeur minimum 3 m"},
      {MiniSondeur, "3,0", "003", "003", "Sondeur minimum 3 m"},
      {MiniSondeur, "03.00", "003", "003", "Sondeur minimum 3 m"},
      {MaxiDistanceWp, "0.5", "0050", "00.50", "Eloignement WP 0.50 NM"},
      {MaxiDistanceWp, "0,5", "0050", "00.50", "Eloignement WP 0.50 NM"},
      {MaxiDistanceWp, "3", "0300", "03.00", "Eloignement WP 3.00 NM"},
      {MaxiDistanceWp, "03.00", "0300", "03.00", "Eloignement WP 3.00 NM"},
      {MaxiVentApparent, "25", "250", "25.0", "Force vent apparent MAXIMUM 25.0 nœuds"},
  };
  for (const auto& c : cas) {
    Tparametres f;
    f.show();
    f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
    auto* m = f.masques[c.s];
    m->setFocus();
    QTest::keyClicks(m, c.saisi);
    f.cases[c.s]->click();
    EXPECT_TRUE(f.cases[c.s]->isChecked()) << c.saisi;
    EXPECT_TRUE(m->isReadOnly()) << c.saisi;
    EXPECT_EQ(f.seuil(c.s).texte, c.stocke) << c.saisi;
    EXPECT_TRUE(f.seuil(c.s).actif) << c.saisi;
    EXPECT_EQ(m->text(), QString::fromUtf8(c.affiche)) << c.saisi;
    EXPECT_FALSE(f.seuil_marque(c.s)) << c.saisi;
    EXPECT_TRUE(f.Alarmes_armees->text().contains(QString::fromUtf8(c.resume))) << f.Alarmes_armees->text().toStdString();
    EXPECT_TRUE(f.Alarmes_refusees->text().isEmpty()) << f.Alarmes_refusees->text().toStdString();
  }
}

// A value the threshold cannot take: the box does not stay ticked, the field
// stays editable, the record keeps its last value, and the page says which
// alarm is off and why.
TEST(Tparametres, AValueThatCannotBeTakenUnticksTheBoxAndSaysWhichAlarmIsOff) {
  struct Cas { Seuil s; const char* saisi; const char* nom; const char* motif; };
  const Cas cas[] = {
      {MiniSondeur, "", "Sondeur minimum", "aucune valeur saisie"},
      {MiniSondeur, "abc", "Sondeur minimum", "n'est pas un nombre"},
      {MiniSondeur, "-1", "Sondeur minimum", "négative"},
      {MiniSondeur, "1e9", "Sondeur minimum", "n'est pas un nombre"},
      {MiniSondeur, "2.5", "Sondeur minimum", "un nombre entier de m"},
      {MaxiDistanceWp, "abc", "Eloignement WP", "n'est pas un nombre"},
      {MaxiDistanceWp, "150", "Eloignement WP", "dépasse le maximum (99.99 NM)"},
  };
  for (const auto& c : cas) {
    Tparametres f;
    SeuilsFenetre avant;
    avant.seuils[c.s] = {false, c.s == MiniSondeur ? "004" : "0010"};
    f.afficher_seuils(avant);
    f.show();
    f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
    auto* m = f.masques[c.s];
    m->setFocus();
    m->selectAll();
    if (*c.saisi) QTest::keyClicks(m, c.saisi);
    else QTest::keyClick(m, Qt::Key_Delete);
    f.cases[c.s]->click();
    EXPECT_FALSE(f.cases[c.s]->isChecked()) << c.saisi;
    EXPECT_FALSE(f.seuil(c.s).actif) << c.saisi;
    EXPECT_EQ(f.seuil(c.s).texte, avant.seuils[c.s].texte) << c.saisi;
    EXPECT_FALSE(m->isReadOnly()) << c.saisi;
    EXPECT_EQ(m->text(), QString::fromUtf8(c.saisi));
    EXPECT_TRUE(f.seuil_marque(c.s)) << c.saisi;
    const QString dit = f.Alarmes_refusees->text();
    EXPECT_TRUE(dit.contains(QStringLiteral("Alarme « %1 » désactivée").arg(QString::fromUtf8(c.nom)))) << dit.toStdString();
    EXPECT_TRUE(dit.contains(QString::fromUtf8(c.motif))) << dit.toStdString();
    EXPECT_TRUE(f.Alarmes_refusees->isVisible());
    EXPECT_EQ(f.Alarmes_armees->text(), QStringLiteral("Aucune alarme de seuil n'est armée."));
  }
}

TEST(Tparametres, ValiderShowsEachTakenThresholdInItsMaskAndListsTheRefusedOnes) {
  Tparametres f;
  f.masques[MiniVitesseFond]->setText(QStringLiteral("2,5"));
  f.masques[MaxiSondeur]->setText(QStringLiteral("12m"));
  std::vector<Seuil> changes;
  f.seuil_change = [&](Seuil s) { changes.push_back(s); };
  const auto refus = f.valider_seuils();
  EXPECT_EQ(f.masques[MiniVitesseFond]->text(), QStringLiteral("02.5"));
  EXPECT_EQ(f.seuil(MiniVitesseFond).texte, "025");
  ASSERT_EQ(refus.size(), 1u);
  EXPECT_NE(refus[0].find("Sondeur MAXIMUM"), std::string::npos) << refus[0];
  EXPECT_EQ(changes.size(), static_cast<std::size_t>(NombreSeuils));
}

TEST(Tparametres, TheRepeatIntervalHasItsCaptionAndItsRefusalIsShown) {
  Tparametres f;
  QStringList libelles;
  for (auto* l : f.findChildren<QLabel*>()) libelles << l->text();
  EXPECT_TRUE(libelles.contains(QStringLiteral("Rappel des alarmes (s)")));
  ASSERT_EQ(f.findChild<QLineEdit*>(QStringLiteral("Edit_rappel_alarme")), f.Edit_rappel_alarme);
  f.afficher_rappel(120);
  EXPECT_EQ(f.texte_rappel(), "120");
  f.Edit_rappel_alarme->setText(QStringLiteral("abc"));
  f.refuser_rappel("Rappel des alarmes refusé : « abc » n'est pas un nombre");
  EXPECT_TRUE(f.Alarmes_refusees->text().contains(QStringLiteral("Rappel des alarmes refusé")));
  f.afficher_rappel(30);
  EXPECT_TRUE(f.Alarmes_refusees->text().isEmpty());
}

}  // namespace
}  // namespace corvel::alvo::parametres::ui
