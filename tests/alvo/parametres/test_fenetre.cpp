// The window Tparametres as the skipper sees it: its pages and controls,
// "Valider" only on the general page, armed thresholds locked, masks stored
// as digits, invalid stored thresholds shown as such.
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

TEST(Tparametres, ValiderIsHiddenOnTheAlarmAndLayerPages) {
  Tparametres f;
  f.show();
  EXPECT_TRUE(f.Valider->isVisible());
  f.PageControl1->setCurrentIndex(Tparametres::Alarmes);
  EXPECT_FALSE(f.Valider->isVisible());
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
  f.afficher_seuils(s);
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
  f.cases[MiniSondeur]->setChecked(false);
  m->setCursorPosition(0);
  QTest::keyClicks(m, "015");
  EXPECT_EQ(f.seuil(MiniSondeur).texte, "015");
  EXPECT_FALSE(f.seuil_marque(MiniSondeur));
}

}  // namespace
}  // namespace corvel::alvo::parametres::ui
