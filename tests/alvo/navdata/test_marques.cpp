// The marks store: writing, appending, deleting under the route rules, the
// temporary marks that never outlive a session, and free names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../support/temp_dir.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::navdata {
namespace {

using platform::FieldType;
using platform::Table;
using platform::TableSchema;

// Each test gets an empty store in its own temporary directory.
class MarquesTest : public ::testing::Test {
 protected:
  TempDir dir_;
  Marques marques_{dir_.path()};

  // Appends one row per (route, mark) pair to `bd/routes.db`, in columns `nom` and `nom_court`.
  // `open_or_create` lets several calls add to the same table.
  void route(const std::vector<std::pair<std::string, std::string>>& lignes) {
    TableSchema s{{{"nom", FieldType::Text, 20}, {"nom_court", FieldType::Text, 20}}, {}};
    auto t = Table::open_or_create(dir_.path() / "bd" / "routes.db", s);
    for (auto& [r, m] : lignes) {
      t.append();
      t.set_string("nom", r);
      t.set_string("nom_court", m);
      t.post();
    }
  }
};

// Arguments are name, icon, followed route, layer, position and text. Writing the same name twice
// updates the one record, so route 120 and "again" replace -1 and the first text. Layer 3 becomes
// visible in `calques`.
TEST_F(MarquesTest, EcrireMarqueCreatesThenUpdatesTheSameRecord) {
  CalquesVisibles calques;
  marques_.ecrire_marque("MOB", "/x/mob.bmp", -1, 3, {47.5, -3.25}, "Position le", &calques);
  marques_.ecrire_marque("MOB", "/x/mob.bmp", 120, 3, {47.0, -3.0}, "again", &calques);
  auto all = marques_.toutes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_DOUBLE_EQ(all[0].position.latitude, 47.0);
  EXPECT_EQ(all[0].route_suivie, 120);
  EXPECT_EQ(all[0].informations, "again");
  EXPECT_TRUE(calques.visible(3));
  auto t = marques_.ouvrir();
  // Besides the numeric position, the record keeps text columns that must match
  // `position_vers_textes` of the latest position.
  ASSERT_TRUE(t.locate("Nom_court", std::string("MOB")));
  EXPECT_EQ(t.as_string("Slatitude"), shared::position_vers_textes(47.0, -3.0).latitude);
  EXPECT_EQ(t.as_string("Slongitude"), shared::position_vers_textes(47.0, -3.0).longitude);
}

// The targets layer is the exception: writing a mark on it leaves it hidden.
TEST_F(MarquesTest, TargetLayerIsNotSwitchedOnByWriting) {
  CalquesVisibles calques;
  marques_.ecrire_marque("AIS1", "i", -1, kCalqueCibles, {1, 1}, "", &calques);
  EXPECT_FALSE(calques.visible(kCalqueCibles));
}

TEST_F(MarquesTest, NamesCompareWithCase) {
  marques_.ecrire_marque("Mouillage", "i", -1, 1, {1, 1}, "");
  EXPECT_TRUE(marques_.exist_marque("Mouillage"));
  EXPECT_FALSE(marques_.exist_marque("mouillage"));
}

// `ajouter_marque` takes coordinates as text with either decimal separator and uses the default
// layer. Latitude 95, non-numbers, longitude -181 and empty text all throw `invalid_argument`
// before anything is stored.
TEST_F(MarquesTest, AjouterMarqueAcceptsEitherSeparatorAndRefusesBadNumbers) {
  marques_.defauts().calque = 4;
  EXPECT_EQ(marques_.ajouter_marque("Import1", "47,5", "-3.25"), "Import1");
  auto m = marques_.lire("Import1");
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->position.latitude, 47.5);
  EXPECT_DOUBLE_EQ(m->position.longitude, -3.25);
  EXPECT_EQ(m->calque, 4);
  struct Cas { const char* lat; const char* lon; };
  for (auto c : {Cas{"95", "0"}, Cas{"abc", "0"}, Cas{"0", "-181"}, Cas{"", "0"}})
    EXPECT_THROW(marques_.ajouter_marque("Bad", c.lat, c.lon), std::invalid_argument) << c.lat << " " << c.lon;
  EXPECT_FALSE(marques_.exist_marque("Bad"));
}

TEST_F(MarquesTest, AjouterMarqueKeepsAtMostTwentyCharacters) {
  // A 26-letter name is stored as its first 20 letters, and the returned name is the stored one.
  EXPECT_EQ(marques_.ajouter_marque("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "1", "1"), "ABCDEFGHIJKLMNOPQRST");
}

// Route R1 uses W10 and W1. With the route being deleted (`true`), a mark it alone uses goes only
// if it sits on the route layer: W10 is removed, W1 (layer 1) is kept. The return value tells
// which happened.
TEST_F(MarquesTest, AMarkUsedOnlyByTheDeletedRouteGoesOnlyWhenItIsARouteMark) {
  route({{"R1", "W10"}, {"R1", "W1"}});
  marques_.ecrire_marque("W10", "i", -1, kCalqueRoute, {1, 1}, "");
  marques_.ecrire_marque("W1", "i", -1, 1, {1, 1}, "");
  EXPECT_TRUE(marques_.supprimer_marque("R1", "W10", true));
  EXPECT_FALSE(marques_.supprimer_marque("R1", "W1", true));
  EXPECT_FALSE(marques_.exist_marque("W10"));
  EXPECT_TRUE(marques_.exist_marque("W1"));
}

TEST_F(MarquesTest, AMarkUsedByAnotherRouteOrTheRouteOnScreenIsKept) {
  route({{"R2", "W2"}});
  marques_.ecrire_marque("W2", "i", -1, kCalqueRoute, {1, 1}, "");
  marques_.ecrire_marque("W3", "i", -1, kCalqueRoute, {1, 1}, "");
  // A mark counts as used when a route other than the one named refers to it: W2 belongs to R2, so
  // it is used from R1's side but not from R2's.
  EXPECT_TRUE(marques_.marque_utilisee("R1", "W2"));
  EXPECT_FALSE(marques_.marque_utilisee("R2", "W2"));
  EXPECT_FALSE(marques_.supprimer_marque("R1", "W2", false));
  // W3 is used by no route but appears in the list of marks on screen, so it is kept. Without the
  // list it is deleted. An unknown name returns false.
  EXPECT_FALSE(marques_.supprimer_marque("", "W3", false, {"W1", "W3"}));
  EXPECT_TRUE(marques_.supprimer_marque("", "W3", false));
  EXPECT_FALSE(marques_.supprimer_marque("", "absent", false));
}

// T1 and T2 sit on the targets layer. V1 is flagged `Virtuel` directly through the table. All
// three go, so the count is 3; K1 on layer 1 stays.
TEST_F(MarquesTest, TemporaryAndVirtualMarksDoNotSurviveARestart) {
  marques_.ecrire_marque("T1", "i", -1, kCalqueCibles, {1, 1}, "");
  marques_.ecrire_marque("T2", "i", -1, kCalqueCibles, {1, 1}, "");
  marques_.ecrire_marque("V1", "i", -1, kCalqueRoute, {1, 1}, "");
  marques_.ecrire_marque("K1", "i", -1, 1, {1, 1}, "");
  {
    auto t = marques_.ouvrir();
    ASSERT_TRUE(t.locate("Nom_court", std::string("V1")));
    t.edit();
    t.set_float("Virtuel", 1);
    t.post();
  }
  EXPECT_EQ(marques_.supprimer_temporaires(), 3);
  auto all = marques_.toutes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].nom, "K1");
}

TEST_F(MarquesTest, MarqueEnregistreeClearsTheVirtualFlag) {
  marques_.ecrire_marque("V1", "i", -1, kCalqueRoute, {1, 1}, "");
  {
    auto t = marques_.ouvrir();
    ASSERT_TRUE(t.locate("Nom_court", std::string("V1")));
    t.edit();
    t.set_float("Virtuel", 1);
    t.post();
  }
  // `marque_enregistree` turns the `Virtuel` flag back off for the named mark.
  marques_.marque_enregistree("V1");
  EXPECT_FALSE(marques_.lire("V1")->virtuel);
}

// For each prefix the first free number is taken, not the one after the highest: M1 and M2 give
// M3, while P2 alone gives P1. R1 exists only as a route name yet still makes R2, so route names
// count too.
TEST_F(MarquesTest, NomLibreTakesTheFirstFreeNumberPerPrefix) {
  marques_.ecrire_marque("M1", "i", -1, 1, {1, 1}, "");
  marques_.ecrire_marque("M2", "i", -1, 1, {1, 1}, "");
  marques_.ecrire_marque("P2", "i", -1, 1, {1, 1}, "");
  route({{"R1", "M1"}});
  struct Cas { const char* prefixe; const char* attendu; };
  for (auto c : {Cas{"M", "M3"}, Cas{"P", "P1"}, Cas{"R", "R2"}, Cas{"L", "L1"}, Cas{"X", "X1"}})
    EXPECT_EQ(nom_libre(c.prefixe, marques_), c.attendu) << c.prefixe;
}

// The layer of an existing mark is shown and true returned. An unknown name returns false and
// shows nothing. Showing layer 11 still leaves it reported hidden.
TEST_F(MarquesTest, ActivationCalqueShowsTheLayerOfAnExistingMarkOnly) {
  CalquesVisibles calques;
  marques_.ecrire_marque("Port", "i", -1, kCalquePorts, {1, 1}, "");
  EXPECT_FALSE(calques.visible(kCalquePorts));
  EXPECT_TRUE(activation_calque(marques_, "Port", calques));
  EXPECT_TRUE(calques.visible(kCalquePorts));
  EXPECT_FALSE(activation_calque(marques_, "none", calques));
  calques.afficher(11);
  EXPECT_FALSE(calques.visible(11));
}

TEST_F(MarquesTest, ModifierMarqueRewritesThePositionTextsAndRenamesOnlyOntoAFreeName) {
  marques_.ecrire_marque("A", "i", -1, 1, {47.5, -3.25}, "");
  marques_.ecrire_marque("B", "i", -1, 1, {1, 1}, "");
  {
    auto t = marques_.ouvrir();
    ASSERT_TRUE(t.locate("Nom_court", std::string("A")));
    t.edit();
    t.set_float("Virtuel", 1);
    t.post();
  }
  // `lire` returns the record with its `Virtuel` flag, so the rename below carries the flag over
  // to "C".
  Marque m = *marques_.lire("A");
  m.position = {46.25, 2.5};
  m.nom = "C";
  // Renaming A to C removes A, rewrites both position texts for the new position and keeps the
  // flag at 1.
  marques_.modifier_marque("A", m);
  EXPECT_FALSE(marques_.exist_marque("A"));
  auto t = marques_.ouvrir();
  ASSERT_TRUE(t.locate("Nom_court", std::string("C")));
  EXPECT_EQ(t.as_string("Slatitude"), shared::position_vers_textes(46.25, 2.5).latitude);
  EXPECT_EQ(t.as_string("Slongitude"), shared::position_vers_textes(46.25, 2.5).longitude);
  EXPECT_EQ(t.as_float("Virtuel"), 1.0);

  m.nom = "B";
  // Renaming onto the existing "B" throws a table error and B keeps latitude 1.
  EXPECT_THROW(marques_.modifier_marque("C", m), platform::TableError);
  EXPECT_DOUBLE_EQ(marques_.lire("B")->position.latitude, 1.0);
  m.nom = "C";
  m.position = {91, 0};
  // Latitude 91 is refused and C keeps latitude 46.25.
  EXPECT_THROW(marques_.modifier_marque("C", m), std::invalid_argument);
  EXPECT_DOUBLE_EQ(marques_.lire("C")->position.latitude, 46.25);
}

// The icon path `.\icon\mark1.bmp`, relative to the data directory and written with backslashes,
// becomes an absolute path under that directory. The absolute path "/abs/rouge.bmp" stays as
// written. `icones_absolues` returns how many it rewrote: 1 the first time, 0 the second.
TEST_F(MarquesTest, IconPathsRelativeToTheDataDirectoryBecomeAbsoluteOnce) {
  std::filesystem::create_directories(dir_.path() / "icon");
  marques_.ecrire_marque("R", ".\\icon\\mark1.bmp", -1, 1, {1, 1}, "");
  marques_.ecrire_marque("S", "/abs/rouge.bmp", -1, 1, {1, 1}, "");
  EXPECT_EQ(marques_.icones_absolues(), 1);
  EXPECT_EQ(marques_.lire("R")->icone, (dir_.path() / "icon" / "mark1.bmp").string());
  EXPECT_EQ(marques_.lire("S")->icone, "/abs/rouge.bmp");
  EXPECT_EQ(marques_.icones_absolues(), 0);
}

}  // namespace
}  // namespace corvel::alvo::navdata
