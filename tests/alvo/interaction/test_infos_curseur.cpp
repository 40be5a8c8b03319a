/*
 * Checks the cursor helpers. duree_texte turns a distance and a speed into hours and minutes.
 * relevement gives bearing, distance, relative bearing and time to go from the ship. The chart
 * position box of infos_curseur adds the chart's latitude and longitude corrections.
 */
#include <gtest/gtest.h>

#include "alvo/interaction/infos_curseur.hpp"

namespace corvel::alvo::interaction {
namespace {

TEST(DureeTexte, HoursAndMinutesOrUndetermined) {
  // 3 miles at 2 knots is 1.5 h, shown as 1h 30'. 0.5 mile at 6 knots is 5 min. Zero or negative
  // speed gives kDureeIndeterminee.
  EXPECT_EQ(duree_texte(3.0, 2.0), "  1h 30.0000'");
  EXPECT_EQ(duree_texte(0.5, 6.0), "  0h 5.0000'");
  EXPECT_EQ(duree_texte(3.0, 0.0), kDureeIndeterminee);
  EXPECT_EQ(duree_texte(3.0, -1.0), kDureeIndeterminee);
}

TEST(Relevement, BearingDistanceAndRelativeBearingFromTheShip) {
  const charts::t_carte carte;
  const shared::t_position navire{47.0, -3.0};
  struct Cas {
    shared::t_position vers;
    double route;
    int cap;
    int gisement;
  };
  // One minute of latitude north is one mile at 000; east along the
  // parallel at 090. Relative bearings fold into (-180, 180].
  for (const auto& c : {Cas{{47.5, -3.0}, 0.0, 0, 0}, Cas{{47.5, -3.0}, 350.0, 0, 10}, Cas{{47.5, -3.0}, 10.0, 0, -10},
                        Cas{{46.5, -3.0}, 10.0, 180, 170}, Cas{{46.5, -3.0}, 350.0, 180, -170}}) {
    // 0.5° of latitude is 30 miles, taking 5 h at 6 knots. The relative bearing is bearing minus
    // route: 0 − 350 = −350, which folds to 10.
    const auto r = relevement(navire, {6.0, c.route}, c.vers, carte);
    EXPECT_EQ(r.cap, c.cap);
    EXPECT_EQ(r.gisement, c.gisement) << c.route;
    EXPECT_EQ(r.distance, "     30.00");
    EXPECT_EQ(r.duree, "  5h 0.0000'");
  }
}

TEST(Relevement, AnInsaneGroundVectorIsSanitisedFirst) {
  const charts::t_carte carte;
  // A speed over 100 knots is noise: no time to go, course taken as 0.
  const auto r = relevement({47.0, -3.0}, {250.0, 720.0}, {47.5, -3.0}, carte);
  EXPECT_EQ(r.duree, kDureeIndeterminee);
  EXPECT_EQ(r.gisement, 0);
}

TEST(InfosCurseur, ThePositionBoxAddsTheChartDatumCorrection) {
  charts::t_carte carte;
  carte.corr_lat = 0.5;
  carte.corr_long = -1.0;
  // A cursor at 47, −3 with corrections +0.5 and −1.0 must show the same chart position as an
  // uncorrected cursor at 47.5, −4.
  const auto i = infos_curseur({47.0, -3.0}, {47.0, -3.0}, {}, carte);
  const auto sans = infos_curseur({47.5, -4.0}, {47.0, -3.0}, {}, charts::t_carte{});
  EXPECT_EQ(i.position_carte, sans.latitude + " " + sans.longitude);
  EXPECT_NE(i.latitude, sans.latitude);
}

}  // namespace
}  // namespace corvel::alvo::interaction
