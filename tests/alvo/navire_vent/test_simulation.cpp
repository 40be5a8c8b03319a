/*
 * Checks the simulation helpers. `remplir_simulation` draws one value per column from a seeded
 * `Generateur` and returns (column, value) pairs in table order, so equal seeds replay equal
 * records. `pas_simule` moves the ship along its ground vector and draws a depth. `texte_etat`
 * renders the four alarms and two relays. `enregistrer_rapport` appends a type-13 row with that
 * text to the log table under `bd`.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "alvo/intake/schemas.hpp"
#include "alvo/navire_vent/simulation.hpp"
#include "platform/table.hpp"
#include "shared/navigation.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::navire_vent {
namespace {

// Inclusive bounds of one column's simulated values.
struct Plage {
  double mini, maxi;
};

// The range each column may take: base .. base + n - 1.
const std::map<std::string, Plage> kPlages = {
    {"Temp_eau", {15, 19}},       {"Angle_barre", {-5, 4}},     {"Temp_air", {24, 28}},
    {"Baro", {75, 78}},           {"Moteur_1", {1600, 1619}},   {"Moteur_2", {1600, 1619}},
    {"Temperature_moteur_1", {98, 121}}, {"Temperature_moteur_2", {98, 121}},
    {"Huile_moteur_1", {72, 76}}, {"Huile_moteur_2", {72, 76}}, {"Batterie_1", {12, 13}},
    {"Batterie_2", {12, 13}},     {"Batterie_3", {12, 13}},     {"Batterie_4", {12, 13}},
    {"Eau_1", {92, 106}},         {"Eau_2", {92, 106}},         {"Eau_3", {92, 106}},
    {"Fuel_1", {85, 99}},         {"Fuel_2", {85, 99}},         {"Fuel_3", {85, 99}},
    {"Generateur_1", {210, 224}}, {"Generateur_2", {210, 224}},
};

// With 3000 draws from a fixed seed, every value must stay within bounds and both bounds must
// appear. That includes the two-value battery range, 12 to 13. The record size must equal the 22
// known columns.
TEST(RemplirSimulation, EveryColumnStaysInItsRangeAndReachesBothEnds) {
  Generateur g(12345);
  std::map<std::string, std::set<double>> vus;
  for (int i = 0; i < 3000; ++i) {
    const auto v = remplir_simulation(g);
    ASSERT_EQ(v.size(), kPlages.size());
    for (const auto& [colonne, valeur] : v) {
      const auto p = kPlages.find(colonne);
      ASSERT_NE(p, kPlages.end()) << colonne;
      ASSERT_GE(valeur, p->second.mini) << colonne;
      ASSERT_LE(valeur, p->second.maxi) << colonne;
      vus[colonne].insert(valeur);
    }
  }
  for (const auto& [colonne, p] : kPlages) {
    // The sets are ordered, so `begin` is the smallest value seen and `rbegin` the largest.
    EXPECT_EQ(*vus[colonne].begin(), p.mini) << colonne;
    EXPECT_EQ(*vus[colonne].rbegin(), p.maxi) << colonne;
  }
}

TEST(RemplirSimulation, DrawsInTableOrderAndReplaysFromItsSeed) {
  Generateur a(7), b(7), c(8);
  const auto va = remplir_simulation(a);
  EXPECT_EQ(va.front().first, "Temp_eau");
  EXPECT_EQ(va[1].first, "Angle_barre");
  EXPECT_EQ(va.back().first, "Generateur_2");
  EXPECT_EQ(va, remplir_simulation(b));
  // Another seed or the next record draws other values.
  bool differe = false;
  // Up to five tries are allowed, so a single draw that happens to repeat does not fail the check.
  for (int i = 0; i < 5 && !differe; ++i) differe = remplir_simulation(c) != va || remplir_simulation(a) != va;
  EXPECT_TRUE(differe);
}

TEST(PasSimule, MovesByDeadReckoningAlongTheGroundTrack) {
  Generateur g(1);
  for (const auto& fond : {shared::t_vecteur{6, 45}, shared::t_vecteur{12, 270}, shared::t_vecteur{0, 0}}) {
    ownship::t_navire n;
    n.position = {47.5, -3.0};
    n.fond = fond;
    const auto depart = n.position;
    pas_simule(n, 3000, g);
    // The expected move is speed × 3000 / 3 600 000 along the ground course: 0.005 for 6 knots,
    // and none at speed 0.
    const auto attendu = shared::estime(depart, {fond.longueur * 3000 / 3600000.0, fond.direction});
    EXPECT_DOUBLE_EQ(n.position.latitude, attendu.latitude);
    EXPECT_DOUBLE_EQ(n.position.longitude, attendu.longitude);
    EXPECT_GE(n.sondeur, 1.0);
    EXPECT_LE(n.sondeur, 10.0);
  }
}

TEST(TexteEtat, MarksEachTickedBox) {
  RapportBoitier r;
  // A report with no ticked box shows every flag as 0.
  EXPECT_EQ(texte_etat(r), "->Al1:0-Al2:0-Al3:0-Al4:0 Re1:0-Re2:0");
  r.alarmes = {true, false, true, false};
  r.relais = {false, true};
  EXPECT_EQ(texte_etat(r), "->Al1:1-Al2:0-Al3:1-Al4:0 Re1:0-Re2:1");
  r.alarmes = {true, true, true, true};
  r.relais = {true, true};
  EXPECT_EQ(texte_etat(r), "->Al1:1-Al2:1-Al3:1-Al4:1 Re1:1-Re2:1");
}

TEST(EnregistrerRapport, AppendsAType13RowWithThePosition) {
  TempDir d;
  std::filesystem::create_directories(d.path() / "bd");
  RapportBoitier r;
  r.bateau = "Kerlouan";
  r.alarmes = {false, true, false, false};
  r.relais = {true, false};
  // The second row uses a default report, whose boat name is expected to be "Navire".
  enregistrer_rapport(d.path(), r, {47.25, -3.5}, shared::DateTime::now());
  enregistrer_rapport(d.path(), RapportBoitier{}, {47.0, -3.0}, shared::DateTime::now());
  auto t = intake::ouvrir_log(d.path());
  ASSERT_EQ(t.record_count(), 2);
  t.first();
  EXPECT_EQ(t.as_string("Identification"), "Kerlouan");
  EXPECT_EQ(t.as_float("Type"), 13.0);
  EXPECT_FALSE(t.as_boolean("AL1"));
  EXPECT_TRUE(t.as_boolean("AL2"));
  EXPECT_TRUE(t.as_boolean("R1"));
  EXPECT_FALSE(t.as_boolean("R2"));
  EXPECT_EQ(t.as_float("Rlatitude"), 47.25);
  EXPECT_EQ(t.as_float("Rlongitude"), -3.5);
  // `Nature` is a fixed prefix followed by the `texte_etat` of the report.
  EXPECT_EQ(t.as_string("Nature"), "Alarmes OVANTIR-> ->Al1:0-Al2:1-Al3:0-Al4:0 Re1:1-Re2:0");
  t.next();
  EXPECT_EQ(t.as_string("Identification"), "Navire");
}

// A file that is not a table sits where the log belongs. Recording must throw and leave its bytes
// untouched.
TEST(EnregistrerRapport, ADamagedTableIsReportedAndLeftAsItWas) {
  TempDir d;
  std::filesystem::create_directories(d.path() / "bd");
  const auto f = d.write("bd/log.db", "ceci n'est pas une table");
  EXPECT_ANY_THROW(enregistrer_rapport(d.path(), RapportBoitier{}, {47.0, -3.0}, shared::DateTime::now()));
  std::ifstream in(f);
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu, "ceci n'est pas une table");
}

}  // namespace
}  // namespace corvel::alvo::navire_vent
