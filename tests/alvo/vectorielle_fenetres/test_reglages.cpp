// The configuration dialog: "Objets" and "Depth" through the mailbox and
// back, "Valider" before its request 15, "Quitter", the read-only rules of
// the watch ahead and the "Frontières" menu item.
#include <gtest/gtest.h>

#include "alvo/vectorielle_fenetres/reglages_vectoriels.hpp"
#include "alvo/vectorielle_fenetres/ui/config_vectorielle.hpp"
#include "fenetres_test.hpp"
#include "qt_application.hpp"

namespace corvel::alvo::vectorielle_fenetres {
namespace {

// The QApplication is created once for the whole run, before any test builds a widget.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

TEST(ReglagesVectoriels, ObjetsAllerRetour) {
  struct Cas {
    int objets;
    bool p, l, z;
    int relu;  // what "Valider" stores again
  };
  // In "Objets", 4 is points, 2 is lines and 1 is zones. A stored 0 checks no box, and Valider
  // then writes 4.
  for (const Cas c : {Cas{0, false, false, false, 4}, {1, false, false, true, 1}, {2, false, true, false, 2},
                      {3, false, true, true, 3}, {4, true, false, false, 4}, {5, true, false, true, 5},
                      {6, true, true, false, 6}, {7, true, true, true, 7}}) {
    test::Banc b;
    b.ecrire("Objets", std::to_string(c.objets));
    ui::TConfigVectorielle f(b.liens);
    f.FormShow();
    EXPECT_EQ(f.points->isChecked(), c.p) << c.objets;
    EXPECT_EQ(f.lignes->isChecked(), c.l) << c.objets;
    EXPECT_EQ(f.zones->isChecked(), c.z) << c.objets;
    f.ValiderClick();
    EXPECT_EQ(b.lire("Objets"), std::to_string(c.relu)) << c.objets;
  }
}

TEST(ReglagesVectoriels, SansCaseCocheeObjetsVautQuatreEtRouvreSurPoints) {
  test::Banc b;
  ui::TConfigVectorielle f(b.liens);
  f.FormShow();
  // With no "Objets" value the boxes show 6, which is points and lines.
  EXPECT_TRUE(f.points->isChecked() && f.lignes->isChecked() && !f.zones->isChecked()) << "default 6";
  f.points->setChecked(false);
  f.lignes->setChecked(false);
  f.ValiderClick();
  EXPECT_EQ(b.lire("Objets"), "4");
  f.FormShow();
  EXPECT_TRUE(f.points->isChecked());
  EXPECT_FALSE(f.lignes->isChecked());
  EXPECT_FALSE(f.zones->isChecked());
}

TEST(ReglagesVectoriels, DepthAllerRetour) {
  struct Cas {
    const char* stocke;  // nullptr: absent
    bool coche;
    const char* champ;
    bool decocher;
    const char* relu;
  };
  // An absent, "-1" or unreadable "Depth" leaves the box unchecked and shows "019" in the field. A
  // stored value checks the box and fills the field with it. Unchecking before Valider writes
  // "-1".
  for (const Cas c : {Cas{nullptr, false, "019", false, "-1"}, {"-1", false, "019", false, "-1"},
                      {"025", true, "025", false, "025"}, {"010", true, "010", true, "-1"},
                      {"abc", false, "019", false, "-1"}}) {
    test::Banc b;
    if (c.stocke) b.ecrire("Depth", c.stocke);
    ui::TConfigVectorielle f(b.liens);
    f.FormShow();
    EXPECT_EQ(f.profondeur->isChecked(), c.coche) << (c.stocke ? c.stocke : "absent");
    EXPECT_EQ(f.profondeur_texte->text().toStdString(), c.champ);
    if (c.decocher) f.profondeur->setChecked(false);
    f.ValiderClick();
    EXPECT_EQ(b.lire("Depth"), c.relu);
    f.FormShow();
    EXPECT_EQ(f.profondeur->isChecked(), std::string(c.relu) != "-1");
  }
}

TEST(ReglagesVectoriels, ValiderEcritToutPuisDemandeLeRedessinAuCentre) {
  test::Banc b;
  b.ecrire("Grid", "0");
  b.ecrire("Names", "7");  // anything but 1 unchecks
  ui::TConfigVectorielle f(b.liens);
  b.liens.centre_vue = [] { return std::optional<ui::t_position>(ui::t_position{38.9, -76.4}); };
  f.show();
  EXPECT_FALSE(f.cases.at("Grid")->isChecked());
  EXPECT_FALSE(f.cases.at("Names")->isChecked());
  EXPECT_TRUE(f.cases.at("Lights")->isChecked());
  f.cases.at("Lights")->setChecked(false);
  f.Valider->click();
  // Valider hides the dialog and writes every layer box as "0" or "1". Only after that does it
  // send request 15 type 2 at the view centre.
  EXPECT_FALSE(f.isVisible());
  for (const auto nom : kCasesCouches)
    EXPECT_EQ(b.lire(nom), nom == "Grid" || nom == "Names" || nom == "Lights" ? "0" : "1") << nom;
  ASSERT_EQ(b.requetes.size(), 1u);
  EXPECT_EQ(b.requetes[0].code, "15");
  EXPECT_EQ(b.requetes[0].type, "2");
  EXPECT_EQ(b.requetes[0].tides_au_moment, "1") << "\"Tides\" written before the request";
  EXPECT_DOUBLE_EQ(b.requetes[0].position.latitude, 38.9);
}

TEST(ReglagesVectoriels, QuitterNEcritRien) {
  test::Banc b;
  ui::TConfigVectorielle f(b.liens);
  f.show();
  f.cases.at("Grid")->setChecked(false);
  f.Quitter->click();
  EXPECT_FALSE(f.isVisible());
  // Quitter writes no key and sends no request.
  EXPECT_FALSE(b.registre.exists(test::sc::kCle, test::sc::kSection, "Grid"));
  EXPECT_TRUE(b.requetes.empty());
}

TEST(ReglagesVectoriels, AlarmesEnLectureSeuleEtNonStockees) {
  test::Banc b;
  ui::TConfigVectorielle f(b.liens);
  f.show();
  EXPECT_FALSE(f.alarme_restrictions());
  EXPECT_EQ(f.en_avant_metres(), 200);
  // Clicking the restriction-zone alarm makes the look-ahead field read-only; the depth alarm does
  // the same for the depth field.
  f.zones_restrictions->click();
  EXPECT_TRUE(f.en_avant->isReadOnly());
  EXPECT_FALSE(f.profondeur_texte->isReadOnly());
  f.alarme_prof->click();
  EXPECT_TRUE(f.profondeur_texte->isReadOnly());
  f.alarme_prof->click();  // its own state only: both editable again
  EXPECT_FALSE(f.en_avant->isReadOnly());
  EXPECT_FALSE(f.profondeur_texte->isReadOnly());
  f.frontieres_shom->setChecked(true);
  f.ValiderClick();
  // A second dialog on the same bench reads both values as false, so neither is kept.
  ui::TConfigVectorielle g(b.liens);
  EXPECT_FALSE(g.alarme_restrictions());
  EXPECT_FALSE(g.frontieres_raster());
}

TEST(ReglagesVectoriels, FrontieresDuMenuGardeLesAutresReglages) {
  test::Banc b;
  b.ecrire("Front", "0");
  b.ecrire("Objets", "1");
  b.ecrire("Depth", "030");
  ui::TConfigVectorielle f(b.liens);
  // front_initial reflects the stored "Front" value "0".
  EXPECT_FALSE(f.front_initial());
  // Never shown: the mailbox's values are kept, not the boxes' defaults.
  f.frontieres(true);
  EXPECT_EQ(b.lire("Front"), "1");
  EXPECT_EQ(b.lire("Objets"), "1");
  EXPECT_EQ(b.lire("Depth"), "030");
  ASSERT_EQ(b.requetes.size(), 1u);
  EXPECT_EQ(b.requetes[0].code, "15");
  f.frontieres(false);
  EXPECT_EQ(b.lire("Front"), "0");
}

}  // namespace
}  // namespace corvel::alvo::vectorielle_fenetres
