// The waypoint values of the "Informations WP" window: bearing and distance
// against GeographicLib, relative bearing folding, CMG and time to go texts.
#include <gtest/gtest.h>

#include "alvo/charts/carte.hpp"
#include "alvo/routes/info_wp.hpp"
#include "geodsolve.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::routes {
namespace {

// Each case is evaluated from its first position with course 0 and speed 6. The bearing must be
// within 1 degree and the distance within 0.01 NM of GeodSolve, across 180 included.
TEST(InfoWp, BearingAndDistanceMatchGeographicLib) {
  const std::vector<std::pair<shared::t_position, shared::t_position>> cas = {
      {{47.0, -3.0}, {47.3, -2.6}},      {{47.0, -3.0}, {46.2, -4.9}},
      {{-20.0, 57.5}, {-21.1, 55.4}},    {{60.0, 5.0}, {60.0, 6.0}},
      {{10.0, 179.8}, {10.5, -179.7}},   {{-5.0, -179.9}, {-4.0, 179.0}},  // across 180
      {{0.0, -30.0}, {0.0, -29.0}},      {{40.0, -70.0}, {50.0, -5.0}},
  };
  const auto ref = geodsolve_inverse(cas);
  charts::t_carte carte;
  for (std::size_t i = 0; i < cas.size(); ++i) {
    const ValeursWp v = valeurs_wp(cas[i].first, 0.0, 6.0, cas[i].second, carte);
    EXPECT_LE(ecart_cap(v.cap, ref[i].cap), 1.0) << "case " << i << " ref " << ref[i].cap;
    EXPECT_NEAR(v.distance, ref[i].distance, 0.01) << "case " << i;
  }
}

// The waypoint is 0.5 degree north, 30 NM, while the course over ground is 350. That gives a
// relative bearing of 10, CMG 6 cos 10 = 5.909 shown as 5,91, and 30 / 6 = 5 hours to go.
TEST(InfoWp, TextsOfAWaypointThirtyMilesNorth) {
  const shared::t_position wp{47.5, -3.0};
  const ValeursWp v = valeurs_wp({47.0, -3.0}, 350.0, 6.0, wp, charts::t_carte{});
  const auto textes = shared::position_vers_textes(47.5, -3.0);
  EXPECT_EQ(v.position, textes.latitude + " " + textes.longitude);
  EXPECT_EQ(v.cap_a_suivre, "360");  // due north, as distance_et_cap gives it
  EXPECT_EQ(v.texte_gisement, "  10");
  EXPECT_EQ(v.distance_du_navire, "30,000");
  EXPECT_EQ(v.texte_cmg, "5,91");  // cos 10 deg x 6 kn
  EXPECT_EQ(v.vitesse_sur_le_fond, "6");
  EXPECT_EQ(v.estimation_duree, "   5h  0mn");
}

// The relative bearing is the waypoint bearing minus the course over ground, folded to at most
// half a turn. For example 0 - 350 = -350 reads 10, 270 - 300 reads -30, and an exact 180 reads
// 180. The text is always 4 characters.
TEST(InfoWp, RelativeBearingFoldsIntoHalfTurn) {
  struct Cas {
    shared::t_position wp;
    double cap_fond;
    int gisement;
  };
  // From (0, 0): a waypoint due east is at 90, due west at 270.
  const std::vector<Cas> cas = {
      {{0.0, 1.0}, 80.0, 10},   {{0.0, 1.0}, 100.0, -10}, {{0.0, -1.0}, 90.0, 180},
      {{0.0, -1.0}, 300.0, -30}, {{1.0, 0.0}, 350.0, 10},  {{1.0, 0.0}, 10.0, -10},
  };
  for (const auto& x : cas) {
    const ValeursWp v = valeurs_wp({0.0, 0.0}, x.cap_fond, 5.0, x.wp, charts::t_carte{});
    EXPECT_EQ(v.gisement, x.gisement) << x.cap_fond;
    EXPECT_EQ(v.texte_gisement.size(), 4u);
  }
}

// Hours are right-aligned in 4 columns and widen when larger, as in 12345h. 2.995 h is 2h 59.7mn,
// which rounds to 3h 0mn, so rounded minutes carry into the hours. Zero or negative speed gives
// "indéterminée".
TEST(InfoWp, TimeToGo) {
  struct Cas {
    double distance, vitesse;
    const char* texte;
  };
  const std::vector<Cas> cas = {
      {30.0, 6.0, "   5h  0mn"},   {10.0, 4.0, "   2h 30mn"},  {2.995, 1.0, "   3h  0mn"},
      {1.0, 60.0, "   0h  1mn"},   {12345.0, 1.0, "12345h  0mn"}, {5.0, 0.0, "indéterminée"},
      {5.0, -1.0, "indéterminée"},
  };
  for (const auto& x : cas) EXPECT_EQ(estimation_duree(x.distance, x.vitesse), x.texte) << x.distance << "/" << x.vitesse;
}

// With zero speed, the time to go cannot be computed and CMG reads 0.
TEST(InfoWp, StandingStillHasNoTimeToGoNorCmg) {
  const ValeursWp v = valeurs_wp({47.0, -3.0}, 0.0, 0.0, {47.5, -3.0}, charts::t_carte{});
  EXPECT_EQ(v.estimation_duree, "indéterminée");
  EXPECT_EQ(v.texte_cmg, "0");
}

}  // namespace
}  // namespace corvel::alvo::routes
