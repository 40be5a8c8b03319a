/*
 * Checks the instrument bar helpers: formatting a bar's value as text, reading a typed field into
 * a bar position, the `BarresNavire` state that clamps each bar to its range, and checks on values
 * read back. Direction bars hold whole degrees. Speed bars hold tenths of a knot, so position 145
 * reads "14.5" and converts to 1.45 knots of vector length per 10. `vent_reel` and `raz_vent`
 * touch only the wind bars and leave settings such as the upwind angle alone.
 */
#include <gtest/gtest.h>

#include "alvo/navire_vent/barres.hpp"

namespace corvel::alvo::navire_vent {
namespace {

// Directions take 3 characters and speeds 5 with one decimal from the tenths: 145 reads " 14.5".
// Bar numbers 0 and 12 are out of range.
TEST(TexteBarre, DirectionsIn3AndSpeedsIn5WithOneDecimal) {
  EXPECT_EQ(texte_barre(kVentCap, 5), "  5");
  EXPECT_EQ(texte_barre(kVentCap, 359), "359");
  EXPECT_EQ(texte_barre(kRemontee, 45), " 45");
  EXPECT_EQ(texte_barre(kVentVitesse, 145), " 14.5");
  EXPECT_EQ(texte_barre(kCourantVitesse, 0), "  0.0");
  EXPECT_EQ(texte_barre(kSurfaceVitesse, 500), " 50.0");
  EXPECT_THROW(texte_barre(12, 0), std::out_of_range);
  EXPECT_THROW(texte_barre(0, 0), std::out_of_range);
}

TEST(PositionSaisie, ReadsTheFieldAsItsBarPosition) {
  struct Cas {
    int barre;
    const char* texte;
    int attendu;
  };
  // Either decimal separator works and spaces are trimmed. Junk, empty text, NaN and negatives
  // give 0. Too large values clamp: speed "80" gives 500 (50.0 knots), direction "400" and "1e3"
  // give 359, upwind "95" gives 90. Directions drop decimals: "12,4" gives 12.
  for (const auto& c : {Cas{kVentVitesse, "14,5", 145}, Cas{kVentVitesse, "14.5", 145}, Cas{kVentVitesse, " 7 ", 70},
                        Cas{kVentVitesse, "abc", 0}, Cas{kVentVitesse, "", 0}, Cas{kVentVitesse, "80", 500},
                        Cas{kVentVitesse, "-3", 0}, Cas{kVentCap, "400", 359}, Cas{kVentCap, "12,4", 12},
                        Cas{kRemontee, "95", 90}, Cas{kCourantCap, "1e3", 359}, Cas{kCourantVitesse, "nan", 0}})
    EXPECT_EQ(position_saisie(c.barre, c.texte), c.attendu) << c.barre << " '" << c.texte << "'";
}

// The upwind bar starts at 45. `regler` clamps to the range, and `vecteur` turns tenths into
// knots: 25 becomes 2.5 at 90°.
TEST(BarresNavire, KeepTheirRangesAndGiveKnots) {
  BarresNavire b;
  EXPECT_EQ(b[kRemontee], 45);
  b.regler(kVentCap, 400);
  EXPECT_EQ(b[kVentCap], 359);
  b.regler(kVentVitesse, -1);
  EXPECT_EQ(b[kVentVitesse], 0);
  b.regler(kCourantCap, 90);
  b.regler(kCourantVitesse, 25);
  EXPECT_EQ(b.vecteur(kCourantCap).longueur, 2.5);
  EXPECT_EQ(b.vecteur(kCourantCap).direction, 90.0);
}

// The true wind is rounded to bar units: 14.46 knots gives 145 tenths, and 359.6° rounds to 360,
// stored as 0. The apparent wind bars are cleared.
TEST(BarresNavire, VentReelClearsTheWindBarsAndRounds) {
  BarresNavire b;
  b.regler(kApparentCap, 100);
  b.regler(kApparentVitesse, 80);
  b.vent_reel({14.46, 359.6});
  EXPECT_EQ(b[kApparentCap], 0);
  EXPECT_EQ(b[kApparentVitesse], 0);
  EXPECT_EQ(b[kVentCap], 0);  // 360 is 0
  EXPECT_EQ(b[kVentVitesse], 145);
  b.vent_reel({10, 335});
  EXPECT_EQ(b[kVentCap], 335);
  EXPECT_EQ(b[kVentVitesse], 100);
  b.raz_vent();
  EXPECT_EQ(b[kVentCap], 0);
  EXPECT_EQ(b[kVentVitesse], 0);
  EXPECT_EQ(b[kRemontee], 45);  // not a wind bar
}

TEST(ValeurAdmise, RegistryValuesOutsideTheirBarAreRefused) {
  struct Cas {
    int barre, valeur;
    bool admise;
  };
  // A value is accepted unchanged only within its bar's range. The smallest int is refused like
  // any other negative.
  for (const auto& c : {Cas{kRemontee, 45, true}, Cas{kRemontee, 0, true}, Cas{kRemontee, 90, true},
                        Cas{kRemontee, 91, false}, Cas{kRemontee, -1, false}, Cas{kVentCap, 359, true},
                        Cas{kVentCap, 360, false}, Cas{kVentVitesse, 500, true}, Cas{kVentVitesse, 501, false},
                        Cas{kVentVitesse, -2147483647 - 1, false}}) {
    const auto v = valeur_admise(c.barre, c.valeur);
    EXPECT_EQ(v.has_value(), c.admise) << c.barre << " " << c.valeur;
    if (v) EXPECT_EQ(*v, c.valeur);
  }
}

TEST(TextesFond, RightAligned) {
  // Course is right-aligned in 3 characters with no decimals. Speed takes 4 characters with one
  // decimal.
  EXPECT_EQ(texte_cap_fond(7), "  7");
  EXPECT_EQ(texte_cap_fond(123.4), "123");
  EXPECT_EQ(texte_vitesse_fond(6.25), " 6.2");
  EXPECT_EQ(texte_vitesse_fond(12.0), "12.0");
}

}  // namespace
}  // namespace corvel::alvo::navire_vent
