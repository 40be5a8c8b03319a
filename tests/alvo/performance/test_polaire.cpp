// The polar grid: bands and keys, the target speed interpolation, the cell,
// and the best VMG of each tack.
#include "alvo/performance/polaire.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvel::alvo::performance {
namespace {

// grid[k][j] = k + 10 j: the interpolation is exact and easy to follow by hand.
Grille lineaire() {
  Grille g{};
  // Rows and columns are counted from 1, so entry [k - 1][j - 1] holds k + 10 j: row 9, column 3
  // holds 39. Each row step adds 1 and each column step adds 10.
  for (int k = 1; k <= kRangees; ++k)
    for (int j = 1; j <= kColonnes; ++j) g[k - 1][j - 1] = k + 10.0 * j;
  return g;
}

// A polar whose port rows mirror its starboard rows (row k and row 73 - k).
Grille symetrique(double (*vitesse)(int hors_vent)) {
  Grille g{};
  // Off-wind angles 5 to 180 in steps of 5 give 36 angles, and each fills one starboard row and
  // one port row; every other cell stays zero from the value initialisation above.
  for (int o = 5; o <= 180; o += 5)
    for (int j = 1; j <= kColonnes; ++j) {
      // Column j scales the angle's speed by 1 + j / 10, so column 3 is 1.3 times the speed given
      // for that angle.
      g[rangee_tribord(o) - 1][j - 1] = vitesse(o) * (1.0 + j / 10.0);
      g[rangee_babord(o) - 1][j - 1] = vitesse(o) * (1.0 + j / 10.0);
    }
  return g;
}

// Zero below 30° off the wind, otherwise 4 kn plus 3 sin: 5.5 kn at 30°, 7 kn at 90° and back near
// 4 kn at 180°.
double bateau(int o) { return o < 30 ? 0.0 : 4.0 + 3.0 * std::sin(o * std::numbers::pi / 180.0); }

TEST(BandesPolaire, AnglesGiveRowsAndKeys) {
  struct Cas {
    double direction, cap;
    int rangee, cle;
  };
  const Cas cas[] = {
      {357, 0, 72, 0},    {182, 0, 37, -175}, {359.7, 0, 1, 5},    {0, 0, 1, 5},     {4, 0, 1, 5},
      {5, 0, 2, 10},      {179, 0, 36, -180}, {180, 0, 37, -175},  {29, 0, 6, 30},   {31, 0, 7, 35},
      {10, 20, 71, -5},   {90, 270, 37, -175}, {45, 405, 1, 5},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.direction << " - " << c.cap);
    // The cases take the angle as direction minus heading, brought into 0 to 360 and cut into 5°
    // rows counted from 1. So 10 − 20 = −10 becomes 350, which is row 71, and 359.7 lands in row 1
    // rather than row 72.
    const int k = rangee(angle_vent(c.direction, c.cap));
    EXPECT_EQ(k, c.rangee);
    // The keys are 5 k up to row 35 and 5 k − 360 from row 36 on, so row 36 is −180, row 37 is
    // −175 and row 72 is 0.
    EXPECT_EQ(cle(k), c.cle);
  }
  // Rows are keyed by their upper bound, so 29° falls under key 30, which is still no-go, while
  // 31° has key 35. On the other side, 331° gives key −25, inside the mirrored zone, and 320°
  // gives key −35, outside it.
  EXPECT_TRUE(interdite(cle(rangee(29))));
  EXPECT_FALSE(interdite(cle(rangee(31))));
  EXPECT_TRUE(interdite(cle(rangee(331))));
  EXPECT_FALSE(interdite(cle(rangee(320))));
}

TEST(BandesPolaire, SpeedsGiveColumnsAndFieldNames) {
  struct Cas {
    double vitesse;
    int colonne;
  };
  // Columns are 5 kn bands: 12 kn is column 3 and 49.4 kn is column 10. Everything from 50 kn up,
  // even 1e300, is column 11, and negative, NaN and minus infinite speeds all fall to column 1.
  for (const auto& c : {Cas{52, 11}, Cas{49.4, 10}, Cas{50, 11}, Cas{0, 1}, Cas{4.4, 1}, Cas{12, 3}, Cas{-3, 1},
                        Cas{1e300, 11}, Cas{std::nan(""), 1}, Cas{-INFINITY, 1}}) {
    SCOPED_TRACE(c.vitesse);
    EXPECT_EQ(colonne(c.vitesse), c.colonne);
  }
  EXPECT_EQ(nom_colonne(1), "< 5 knts");
  EXPECT_EQ(nom_colonne(10), "< 50 knts");
  EXPECT_EQ(nom_colonne(11), "> 50 knts");
  // colonne_affichee gives 4 for a zero speed where colonne gives 1, and it agrees with colonne at
  // 12 kn.
  EXPECT_EQ(colonne_affichee(0), 4);
  EXPECT_EQ(colonne_affichee(12), 3);
}

TEST(VitesseCible, InterpolatesTowardsTheLowerNeighbours) {
  const Grille g = lineaire();
  struct Cas {
    const char* nom;
    double vitesse, angle, attendu;
  };
  // X = (d - 1) + rA / 5 + 10 (e - 1) + 2 rS away from the edges.
  const Cas cas[] = {
      {"inside", 12, 47, 33.4},
      {"on the band keys", 10, 45, 9 + 20},
      {"first row: no lower angle", 12, 3, 1 + 20 + 4},
      {"first column: no lower speed", 3, 47, 19.4},
      {"first row and column", 3, 2, 11},
      {"above 50 knots", 52, 47, 9.4 + 100 + 4},
      {"heading away from north", 12, 47, 33.4},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Heading 100 with direction 100 + angle makes the off-wind angle equal to the case's angle.
    // For the inside case, 47° is 2° into row 10 and 12 kn is 2 kn into column 3. From row 9,
    // column 2 (9 + 20 = 29), rows add 1 per 5° and columns add 10 per 5 kn, so the result is 29 +
    // 0.4 + 4 = 33.4.
    EXPECT_NEAR(VitesseCible(g, c.vitesse, 100 + c.angle, 100), c.attendu, 1e-9);
  }
  // Faulty instrument values stay inside the grid.
  EXPECT_DOUBLE_EQ(VitessePolaire(g, std::nan(""), std::nan(""), 0), 1 + 10);
  EXPECT_DOUBLE_EQ(VitesseCible(g, 1e300, INFINITY, 0), 1 + 100);
  // VitessePolaire reads the plain cell without interpolation: 47° off at 12 kn gives row 10,
  // column 3, that is 10 + 30.
  EXPECT_DOUBLE_EQ(VitessePolaire(g, 12, 147, 100), 10 + 30);
  EXPECT_DOUBLE_EQ(VitessePolaire(g, 52, 357, 0), 72 + 110);
  // Rounded to 0.1 knot.
  Grille r{};
  // The four cells that 12 kn at 47° reads (rows 9 and 10, columns 2 and 3) all hold 6.04. Any
  // interpolation therefore gives 6.04, and only the rounding brings it to 6.0.
  r[9][2] = 6.04;
  r[8][2] = 6.04;
  r[9][1] = 6.04;
  r[8][1] = 6.04;
  EXPECT_DOUBLE_EQ(VitesseCible(r, 12, 47, 0), 6.0);
}

TEST(MeilleurVmg, MirroredPolarGivesMirroredTacks) {
  const Grille g = symetrique(bateau);
  for (int j = 1; j <= kColonnes; ++j) {
    SCOPED_TRACE(j);
    // Each column is checked on its own: the mirrored grid must give port angles of 360 minus the
    // starboard ones, with the same speeds.
    const auto m = meilleurs_vmg(g, j);
    ASSERT_TRUE(m.tribord_pres.existe());
    ASSERT_TRUE(m.tribord_portant.existe());
    EXPECT_DOUBLE_EQ(m.babord_pres.angle, 360 - m.tribord_pres.angle);
    EXPECT_DOUBLE_EQ(m.babord_pres.vitesse, m.tribord_pres.vitesse);
    EXPECT_DOUBLE_EQ(m.babord_portant.angle, 360 - m.tribord_portant.angle);
    EXPECT_DOUBLE_EQ(m.babord_portant.vitesse, m.tribord_portant.vitesse);
    // Close-hauled results lie between 5° and 85° off the wind, and downwind ones between 90° and
    // 180°.
    EXPECT_GE(m.tribord_pres.angle, 5);
    EXPECT_LE(m.tribord_pres.angle, 85);
    EXPECT_GE(m.tribord_portant.angle, 90);
    EXPECT_LE(m.tribord_portant.angle, 180);
    // angle_pres turns a port raw angle back into an off-wind angle, so mirrored tacks give the
    // same value.
    EXPECT_DOUBLE_EQ(angle_pres(m, true), angle_pres(m, false));
  }
}

TEST(MeilleurVmg, BestRowsByHand) {
  Grille g{};
  // Starboard: 45° at 6 kn (VMG 4.24) beats 40° at 5 kn (3.83); 150° at 7 kn
  // (6.06) beats 180° at 5 kn (5). Port only at 60° (raw angle 300), 4 kn.
  g[rangee_tribord(40) - 1][2] = 5;
  g[rangee_tribord(45) - 1][2] = 6;
  g[rangee_tribord(150) - 1][2] = 7;
  g[rangee_tribord(180) - 1][2] = 5;
  // Column index 2 is column 3, the band passed to meilleurs_vmg below. The port row for 60° off
  // holds raw angles 300 to 304.
  g[rangee_babord(60) - 1][2] = 4;
  const auto m = meilleurs_vmg(g, 3);
  EXPECT_DOUBLE_EQ(m.tribord_pres.angle, 45);
  EXPECT_DOUBLE_EQ(m.tribord_pres.vitesse, 6);
  EXPECT_DOUBLE_EQ(m.tribord_portant.angle, 150);
  EXPECT_DOUBLE_EQ(m.babord_pres.angle, 300);
  EXPECT_DOUBLE_EQ(m.babord_pres.vitesse, 4);
  EXPECT_FALSE(m.babord_portant.existe());
  // angle_pres reads 45 on starboard, and on port it turns the raw 300 into 60.
  EXPECT_DOUBLE_EQ(angle_pres(m, false), 45);
  EXPECT_DOUBLE_EQ(angle_pres(m, true), 60);
  // Port row 73 - 60 / 5 = 61 holds raw angles 300 to 304.
  EXPECT_EQ(rangee_babord(60), 61);
  EXPECT_EQ(rangee(300), 61);
  // Another band is untouched.
  EXPECT_FALSE(meilleurs_vmg(g, 4).tribord_pres.existe());
  // vitesse_maxi gives the fastest cell of one tack in the column, whatever the angle: 7 at 150°
  // on starboard, and the single 4 on port.
  EXPECT_DOUBLE_EQ(vitesse_maxi(g, 3, false), 7);
  EXPECT_DOUBLE_EQ(vitesse_maxi(g, 3, true), 4);
}

TEST(MeilleurVmg, TiesKeepTheSmallerOffWindAngleOnBothTacks) {
  Grille g{};
  const double c40 = std::cos(40 * std::numbers::pi / 180), c45 = std::cos(45 * std::numbers::pi / 180);
  // The speeds are crossed so that 40° and 45° give the same VMG, cos 45 × cos 40, on each tack.
  for (int (*r)(int) : {rangee_tribord, rangee_babord}) {
    g[r(40) - 1][0] = c45;
    g[r(45) - 1][0] = c40;
  }
  const auto m = meilleurs_vmg(g, 1);
  EXPECT_DOUBLE_EQ(m.tribord_pres.angle, 40);
  EXPECT_DOUBLE_EQ(m.babord_pres.angle, 320);
}

TEST(MeilleurVmg, ZeroPolarHasNoRecordAndCloseHauledOne) {
  const auto m = meilleurs_vmg(Grille{}, 4);
  EXPECT_FALSE(m.tribord_pres.existe());
  EXPECT_FALSE(m.babord_pres.existe());
  EXPECT_FALSE(m.tribord_portant.existe());
  EXPECT_FALSE(m.babord_portant.existe());
  // With no record on either tack, angle_pres falls back to 1.
  EXPECT_DOUBLE_EQ(angle_pres(m, false), 1);
  EXPECT_DOUBLE_EQ(angle_pres(m, true), 1);
}

}  // namespace
}  // namespace corvel::alvo::performance
