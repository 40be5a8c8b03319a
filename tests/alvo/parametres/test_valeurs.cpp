// "Valider" reads every general field as a whole number ("3", "3.0", "3,0"
// and "03.00" alike), refuses the whole form when one is not, and bounds
// what it keeps.
#include <gtest/gtest.h>

#include <climits>

#include "alvo/parametres/valeurs.hpp"

namespace corvel::alvo::parametres {
namespace {

// At 1280 × 800 the screen is wider and taller than the 999 cap, so the margin cases below are
// bounded by that cap rather than by the screen.
const Ecran kEcran{1280, 800};

// These are the texts of the default values, so a test can change one field and leave every other
// field readable.
TextesGeneraux defauts() { return textes(ValeursGenerales{}); }

// lire_entier reads a whole int. A decimal separator may follow only if zeros come after it ("+2."
// counts). Any other decimal, an exponent or a value outside INT_MIN…INT_MAX gives nothing,
// including "2147483648,0".
TEST(LireEntier, OnlyWholeNumbersAreRead) {
  struct Cas { const char* texte; std::optional<int> attendu; };
  const Cas cas[] = {{"12", 12},       {" 12 ", 12},  {"+1", 1},        {"-5", -5},
                     {"007", 7},       {"", {}},      {"   ", {}},      {"abc", {}},
                     {"1e3", {}},      {"1.5", {}},   {"1,5", {}},      {"12a", {}},
                     {"-", {}},        {"+-1", {}},   {"2147483647", INT_MAX},
                     {"2147483648", {}}, {"-2147483648", INT_MIN}, {"99999999999999999999", {}},
                     // A decimal comma or point with zeros after it is the same whole number.
                     {"3.0", 3},       {"3,0", 3},    {"03.00", 3},     {" 3,00 ", 3},
                     {"-5,0", -5},     {"+2.", 2},    {"1,05", {}},     {"3,0,0", {}},
                     {".", {}},        {",", {}},     {"1.0e3", {}},    {"2147483648,0", {}}};
  for (const auto& c : cas) EXPECT_EQ(lire_entier(c.texte), c.attendu) << "« " << c.texte << " »";
}

// Each case pairs a text field with its value field through pointers to members. Out-of-range
// numbers are clamped, not refused: longueur_trace 1…1500, cercle_approche 0…20, margins 0…999,
// freq_journal and controle_gps 1…999, limit_poursuite 0…400.
TEST(Valider, EachFieldIsBoundedAsTheSessionNeedsIt) {
  struct Cas {
    std::string TextesGeneraux::*champ;
    const char* texte;
    int ValeursGenerales::*valeur;
    int attendu;
  };
  const Cas cas[] = {
      {&TextesGeneraux::longueur_trace, "0", &ValeursGenerales::longueur_trace, 1},
      {&TextesGeneraux::longueur_trace, "-3", &ValeursGenerales::longueur_trace, 1},
      {&TextesGeneraux::longueur_trace, "2000", &ValeursGenerales::longueur_trace, 1500},
      {&TextesGeneraux::longueur_trace, "1500", &ValeursGenerales::longueur_trace, 1500},
      {&TextesGeneraux::cercle_approche, "25", &ValeursGenerales::cercle_approche, 20},
      {&TextesGeneraux::cercle_approche, "-5", &ValeursGenerales::cercle_approche, 0},
      {&TextesGeneraux::cercle_approche, "7", &ValeursGenerales::cercle_approche, 7},
      {&TextesGeneraux::marge_droit, "-2", &ValeursGenerales::marge_droit, 0},
      {&TextesGeneraux::marge_droit, "5000", &ValeursGenerales::marge_droit, 999},
      {&TextesGeneraux::marge_bas, "-1", &ValeursGenerales::marge_bas, 0},
      // Logbook minutes past 35,791 would overflow a 32-bit millisecond timer.
      {&TextesGeneraux::freq_journal, "40000", &ValeursGenerales::freq_journal, 999},
      {&TextesGeneraux::freq_journal, "0", &ValeursGenerales::freq_journal, 1},
      {&TextesGeneraux::freq_journal, "-10", &ValeursGenerales::freq_journal, 1},
      {&TextesGeneraux::controle_gps, "0", &ValeursGenerales::controle_gps, 1},
      {&TextesGeneraux::controle_gps, "3000000", &ValeursGenerales::controle_gps, 999},
      {&TextesGeneraux::limit_poursuite, "-1", &ValeursGenerales::limit_poursuite, 0},
      {&TextesGeneraux::limit_poursuite, "900", &ValeursGenerales::limit_poursuite, 400},
  };
  for (const auto& c : cas) {
    // Each case starts again from the defaults, so only the field under test differs.
    auto t = defauts();
    t.*c.champ = c.texte;
    const auto v = valider(t, kEcran);
    ASSERT_TRUE(v.valeurs) << c.texte;
    EXPECT_EQ((*v.valeurs).*c.valeur, c.attendu) << c.texte;
  }
}

// The margins are also bounded by the screen passed in: 700 becomes the width of 640 and the
// height of 480.
TEST(Valider, MarginsAreBoundedByTheScreen) {
  auto t = defauts();
  t.marge_droit = "700";
  t.marge_bas = "700";
  const auto v = valider(t, Ecran{640, 480});
  ASSERT_TRUE(v.valeurs);
  EXPECT_EQ(v.valeurs->marge_droit, 640);
  EXPECT_EQ(v.valeurs->marge_bas, 480);
}

TEST(Valider, OneUnreadableFieldRefusesTheWholeForm) {
  for (const char* mauvais : {"", "abc", "1e3", "2.5"}) {
    auto t = defauts();
    // This value is valid, so the refusal can only come from longueur_trace. The refusal records
    // the field's label and the raw text exactly as typed.
    t.marge_droit = "7";                 // read before the bad one
    t.longueur_trace = mauvais;
    const auto v = valider(t, kEcran);
    EXPECT_FALSE(v.valeurs) << mauvais;
    ASSERT_TRUE(v.refus) << mauvais;
    EXPECT_EQ(v.refus->champ, "Longueur trace:");
    EXPECT_EQ(v.refus->texte, mauvais);
    EXPECT_NE(message_refus(*v.refus).find("Longueur trace:"), std::string::npos);
  }
}

TEST(Valider, EveryFieldTakesADecimalCommaOrPointWithZerosAfterIt) {
  for (const char* ecrit : {"5", "5.0", "5,0", "05.00"}) {
    // The brace list fills all eight text fields in declaration order with the same spelling.
    TextesGeneraux t{ecrit, ecrit, ecrit, ecrit, ecrit, ecrit, ecrit, ecrit};
    const auto v = valider(t, kEcran);
    ASSERT_TRUE(v.valeurs) << ecrit;
    for (int ValeursGenerales::*champ : {&ValeursGenerales::marge_droit, &ValeursGenerales::marge_bas,
                                         &ValeursGenerales::freq_journal, &ValeursGenerales::controle_gps,
                                         &ValeursGenerales::limit_poursuite, &ValeursGenerales::longueur_trace,
                                         &ValeursGenerales::cercle_approche})
      EXPECT_EQ((*v.valeurs).*champ, 5) << ecrit;
    // Kept as other readers take it: a whole number of hours.
    EXPECT_EQ(v.valeurs->ut_loc, "5") << ecrit;
  }
  // The sign is kept while the ",0" is dropped, so "+2,0" is stored as "+2".
  TextesGeneraux t = defauts();
  t.ut_loc = "+2,0";
  EXPECT_EQ(valider(t, kEcran).valeurs->ut_loc, "+2");
}

TEST(Valider, TheLocalTimeOffsetIsAWholeHourKeptAsTyped) {
  auto t = defauts();
  t.ut_loc = " +2 ";
  auto v = valider(t, kEcran);
  ASSERT_TRUE(v.valeurs);
  EXPECT_EQ(v.valeurs->ut_loc, "+2");
  // Both 15 and -13 fall outside the accepted hours. The refusal names the field by its on-screen
  // label, spacing included.
  for (const char* mauvais : {"15", "-13", "1h", ""}) {
    t.ut_loc = mauvais;
    v = valider(t, kEcran);
    EXPECT_FALSE(v.valeurs) << mauvais;
    ASSERT_TRUE(v.refus);
    EXPECT_EQ(v.refus->champ, "Heure locale   UT");
  }
}

// Changing limit_poursuite or freq_journal neither empties the trace nor needs a restart. Only a
// different longueur_trace empties it.
TEST(Consequences, TheTrackIsEmptiedOnlyWhenItsLengthChanges) {
  ValeursGenerales avant;
  auto apres = avant;
  apres.limit_poursuite = 50;
  apres.freq_journal = 5;
  EXPECT_FALSE(consequences(avant, apres).vider_trace);
  EXPECT_FALSE(consequences(avant, apres).redemarrage);
  apres.longueur_trace = 499;
  EXPECT_TRUE(consequences(avant, apres).vider_trace);
}

// Changing a margin or the local time offset calls for a restart.
TEST(Consequences, MarginsAndLocalTimeNeedARestart) {
  ValeursGenerales avant;
  auto marge = avant;
  marge.marge_bas = 30;
  EXPECT_TRUE(consequences(avant, marge).redemarrage);
  auto ut = avant;
  ut.ut_loc = "+2";
  EXPECT_TRUE(consequences(avant, ut).redemarrage);
  // The same hour written another way is no change.
  ut.ut_loc = "+1";
  // "+1" asks for no restart, so the default value holds the same hour.
  EXPECT_FALSE(consequences(avant, ut).redemarrage);
}

// The magnitude is shown with three integer digits and one decimal, with the side taken from the
// sign: 12.04 gives "012.0 E", and -179.96 rounds up to "180.0 W". Zero and -0.04 both show W.
TEST(Declinaison, ThreeDigitsOneDecimalAndItsSide) {
  struct Cas { double v; const char* texte; };
  const Cas cas[] = {{0.0, "000.0 W"}, {-3.5, "003.5 W"}, {3.5, "003.5 E"}, {12.04, "012.0 E"},
                     {-0.04, "000.0 W"}, {-179.96, "180.0 W"}};
  for (const auto& c : cas) EXPECT_EQ(texte_declinaison(c.v), c.texte) << c.v;
}

}  // namespace
}  // namespace corvel::alvo::parametres
