// The masked thresholds: digits stored without the point, shown in their
// mask, and only valid digits arm an alarm.
#include <gtest/gtest.h>

#include "alvo/ownship/actualiser.hpp"
#include "alvo/parametres/masques.hpp"

namespace corvel::alvo::parametres {
namespace {

// Each case gives the mask's stored digits and the text shown: Distance "150" has three of its
// four digits, so it is padded on the left to "0150" and shown as "01.50", and Vitesse "5" becomes
// "00.5". Empty text, a point, too many digits or a letter all show as an empty text.
TEST(Masques, StoredDigitsAndTheirMask) {
  struct Cas { Masque m; const char* stocke; const char* affiche; };
  const Cas cas[] = {{Masque::Distance, "0150", "01.50"}, {Masque::Distance, "150", "01.50"},
                     {Masque::Vitesse, "125", "12.5"},    {Masque::Vitesse, "5", "00.5"},
                     {Masque::Sondeur, "012", "012"},     {Masque::Sondeur, "999", "999"},
                     {Masque::Distance, "", ""},          {Masque::Distance, "01.5", ""},
                     {Masque::Sondeur, "1234", ""},       {Masque::Vitesse, "a12", ""}};
  // The stored text is streamed after a failure so the failing case can be told apart.
  for (const auto& c : cas) EXPECT_EQ(texte_affiche(c.stocke, c.m), c.affiche) << c.stocke;
}

// This is the reverse direction: texte_stocke drops the point and keeps each blank position as a
// space, so "1." becomes "1   " with four characters. Only a result made entirely of digits then
// passes texte_valide.
TEST(Masques, WhatTheMaskShowsIsStoredAsItsDigits) {
  struct Cas { Masque m; const char* affiche; const char* stocke; bool valide; };
  const Cas cas[] = {{Masque::Distance, "01.50", "0150", true}, {Masque::Vitesse, "12.5", "125", true},
                     {Masque::Sondeur, "040", "040", true},     {Masque::Distance, "  .  ", "", false},
                     {Masque::Distance, "1 .5 ", "1 5 ", false}, {Masque::Distance, "1.", "1   ", false},
                     {Masque::Vitesse, "__._", "", false}};
  for (const auto& c : cas) {
    const auto s = texte_stocke(c.affiche, c.m);
    EXPECT_EQ(s, c.stocke) << c.affiche;
    EXPECT_EQ(texte_valide(s, c.m), c.valide) << c.affiche;
  }
}

// arme needs both the ticked flag and digits the Distance mask can hold. "01500" has five digits,
// which is one more than Distance's four.
TEST(Masques, OnlyValidDigitsArmAThreshold) {
  struct Cas { const char* texte; bool arme; };
  const Cas cas[] = {{"0150", true}, {"150", true}, {"", false}, {"01.50", false},
                     {"1e2", false}, {" 150", false}, {"-150", false}, {"01500", false}};
  for (const auto& c : cas) {
    EXPECT_EQ(arme({true, c.texte}, Masque::Distance).actif, c.arme) << c.texte;
    // An unticked threshold never arms, even with valid digits.
    EXPECT_FALSE(arme({false, c.texte}, Masque::Distance).actif) << c.texte;
  }
}

TEST(Masques, TheCycleSeesNoAlarmFromAnInvalidThreshold) {
  ownship::SeuilsAlarmes s;
  // Of these four thresholds, only "125" and "040" pass seuils_armes.
  s.mini_vitfond = {true, "12.5"};  // a point: what a mask never stores
  s.maxi_vitfond = {true, "125"};
  s.mini_sondeur = {true, "abc"};
  s.maxi_sondeur = {true, "040"};
  const auto a = seuils_armes(s);
  EXPECT_FALSE(a.mini_vitfond.actif);
  EXPECT_TRUE(a.maxi_vitfond.actif);
  EXPECT_FALSE(a.mini_sondeur.actif);
  EXPECT_TRUE(a.maxi_sondeur.actif);
  // The same record through the cycle's rule: only the valid ones raise.
  ownship::t_navire n;
  // At 1.0 kn over the ground the ship is below every speed minimum, but the only minimum set
  // ("12.5") was filtered out. The maximum of 12.5 kn is not reached, so alarm 8 is not raised.
  n.fond.longueur = 1.0;
  // 50 m against the kept maximum of "040" (40 m) raises alarm 10.
  n.sondeur = 50.0;
  EXPECT_EQ(ownship::alarmes_navire(n, a), (std::vector<int>{10}));
  // Unfiltered, "12.5" would be read as 1.25 knots and raise alarm 4.
  EXPECT_EQ(ownship::alarmes_navire(n, s), (std::vector<int>{4, 10}));
}

// Each threshold maps to its mask and to the alarm number the cycle raises.
TEST(Masques, EachThresholdItsMaskAndAlarm) {
  EXPECT_EQ(masque(MiniDistanceWp), Masque::Distance);
  EXPECT_EQ(masque(MaxiDistanceWp), Masque::Distance);
  EXPECT_EQ(masque(MiniVentApparent), Masque::Vitesse);
  EXPECT_EQ(masque(MaxiSondeur), Masque::Sondeur);
  EXPECT_EQ(alarme(MiniDistanceWp), 3);
  EXPECT_EQ(alarme(MiniSondeur), 6);
  EXPECT_EQ(alarme(MaxiDistanceWp), 7);
  EXPECT_EQ(alarme(MaxiSondeur), 10);
}

}  // namespace
}  // namespace corvel::alvo::parametres
