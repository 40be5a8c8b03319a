#include <gtest/gtest.h>

#include <cmath>

#include "alvo/navire_vent/vent_vrai.hpp"
#include "distance_test.hpp"

namespace corvel::alvo::navire_vent {
namespace {

using test::distance_cap;
using test::ecart_cap;

struct CasVent {
  const char* nom;
  shared::t_position position;
  shared::t_vecteur surface;   // speed, heading
  shared::t_vecteur apparent;  // speed, direction it comes from
  shared::t_vecteur attendu;   // true wind worked out by hand as vectors
};

// True wind = apparent wind vector (towards where it comes from) minus the
// boat's water vector, worked out on paper for each case.
const CasVent kCas[] = {
    {"boat into its own wind", {47.5, -3.0}, {6, 90}, {6, 90}, {0, 0}},
    {"stopped boat", {47.5, -3.0}, {0, 0}, {10, 0}, {10, 0}},
    {"beating", {47.5, -3.0}, {6, 0}, {15, 30}, {10.25, 47.0}},
    {"reaching", {47.5, -3.0}, {7, 90}, {12, 40}, {9.22, 4.4}},
    {"running", {47.5, -3.0}, {8, 180}, {10, 0}, {18.0, 0}},
    {"at 60 N", {60.0, 5.0}, {5, 45}, {14, 80}, {10.31, 96.2}},
    {"across 180", {-17.0, 179.95}, {6, 90}, {15, 120}, {10.25, 137.0}},
};

class VentVraiCalcule : public ::testing::TestWithParam<CasVent> {};

TEST_P(VentVraiCalcule, MatchesTheHandComputedVector) {
  const auto& c = GetParam();
  const auto v = vent_vrai_calcule(c.position, c.apparent, c.surface, distance_cap());
  EXPECT_NEAR(v.longueur, c.attendu.longueur, 0.1) << c.nom;
  EXPECT_LE(ecart_cap(v.direction, c.attendu.direction), 1.0) << c.nom << " got " << v.direction;
  // Whole degrees, 0.1 knot, never 360.
  EXPECT_EQ(v.direction, std::round(v.direction));
  EXPECT_LT(v.direction, 360.0);
  EXPECT_NEAR(v.longueur * 10.0, std::round(v.longueur * 10.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cas, VentVraiCalcule, ::testing::ValuesIn(kCas));

TEST(VentVraiCalcule, TheEdgeCasesGiveExactValues) {
  // No true wind at all: speed 0 and direction 0.
  const auto nul = vent_vrai_calcule({47.5, -3.0}, {6, 90}, {6, 90}, distance_cap());
  EXPECT_EQ(nul.longueur, 0.0);
  EXPECT_EQ(nul.direction, 0.0);
  const auto arret = vent_vrai_calcule({47.5, -3.0}, {10, 0}, {0, 0}, distance_cap());
  EXPECT_EQ(arret.longueur, 10.0);
  EXPECT_EQ(arret.direction, 0.0);
}

ownship::t_navire navire_type() {
  ownship::t_navire n;
  n.position = {47.5, -3.0};
  n.fond = {6, 0};
  n.surface = {6, 0};
  n.vent_apparent = {15, 30};
  n.vent_reel = {22.0, 250.0};  // what the last cycle left
  return n;
}

// Which wind each cycle keeps, by what it received.
struct CasSource {
  const char* nom;
  SourcesVent sources;
  shared::t_vecteur attendu;
};

const CasSource kSources[] = {
    // A wind fixed by hand wins over everything.
    {"fixed", {{14.5, 200}, true, true, true, false}, {14.5, 200}},
    // An instrument's true wind (MWV T, MWD) is kept, even with an apparent one.
    {"instrument true wind", {{0, 0}, true, true, true, false}, {22.0, 250}},
    {"instrument true wind alone", {{0, 0}, false, true, true, false}, {22.0, 250}},
    // Only a received apparent wind is turned into a true wind.
    {"apparent received", {{0, 0}, true, false, true, false}, {10.25, 47}},
    // Nothing received: nothing invented (no reversed boat speed).
    {"nothing received", {{0, 0}, false, false, true, false}, {22.0, 250}},
};

class SourceVent : public ::testing::TestWithParam<CasSource> {};

TEST_P(SourceVent, KeepsTheRightWind) {
  const auto& c = GetParam();
  auto n = navire_type();
  vent_vrai(n, c.sources, distance_cap());
  EXPECT_NEAR(n.vent_reel.longueur, c.attendu.longueur, 0.1) << c.nom;
  EXPECT_LE(ecart_cap(n.vent_reel.direction, c.attendu.direction), 1.0) << c.nom;
}

INSTANTIATE_TEST_SUITE_P(Cas, SourceVent, ::testing::ValuesIn(kSources));

TEST(VentVrai, WithoutWaterDataTheWaterTrackIsTheGroundTrack) {
  auto n = navire_type();
  n.fond = {6, 90};
  n.surface = {3, 10};
  n.vent_apparent = {6, 90};
  vent_vrai(n, {{0, 0}, true, false, false, false}, distance_cap());
  EXPECT_EQ(n.surface.longueur, 6.0);
  EXPECT_EQ(n.surface.direction, 90.0);
  EXPECT_EQ(n.vent_reel.longueur, 0.0);
  // And no current is derived from two equal tracks.
  EXPECT_EQ(n.courant.longueur, 0.0);
}

TEST(VentVrai, AFixedDirectionOf360IsStoredAs0) {
  auto n = navire_type();
  vent_vrai(n, {{12, 360}, false, false, true, false}, distance_cap());
  EXPECT_EQ(n.vent_reel.direction, 0.0);
  EXPECT_EQ(n.vent_reel.longueur, 12.0);
}

TEST(VentVrai, OutsideSimulationTheCurrentComesFromTheTwoTracks) {
  auto n = navire_type();
  n.fond = {6, 0};
  n.surface = {6, 90};  // east through the water, north over the ground
  n.courant = {};
  vent_vrai(n, {{0, 0}, false, false, true, false}, distance_cap());
  EXPECT_NEAR(n.courant.longueur, std::hypot(6.0, 6.0), 0.1);
  EXPECT_LE(ecart_cap(n.courant.direction, 315.0), 1.0);
  // While simulating the current is the one set by hand.
  auto s = navire_type();
  s.courant = {2.0, 45.0};
  vent_vrai(s, {{0, 0}, false, false, true, true}, distance_cap());
  EXPECT_EQ(s.courant.longueur, 2.0);
  EXPECT_EQ(s.courant.direction, 45.0);
}

TEST(VentAmure, PortAndStarboardStayWithin0And360) {
  struct Cas {
    double cap, ravs;
    bool babord;
    double attendu;
  };
  for (const auto& c : {Cas{20, 45, true, 335}, Cas{20, 45, false, 65}, Cas{340, 45, false, 25},
                        Cas{45, 45, true, 0}, Cas{315, 45, false, 0}, Cas{0, 0, true, 0}}) {
    const auto v = vent_amure(c.cap, c.ravs, c.babord);
    EXPECT_EQ(v.direction, c.attendu) << c.cap << (c.babord ? " port" : " starboard");
    EXPECT_EQ(v.longueur, 10.0);
  }
}

TEST(CapSurface, TheGroundCourseCorrectedForTheCurrent) {
  ownship::t_navire n;
  n.position = {47.5, -3.0};
  n.fond = {6, 20};
  EXPECT_EQ(cap_surface_corrige(n, distance_cap()), 20.0);
  // 6 kn north over the ground with 3 kn setting east: through the water the
  // boat heads west of north, atan(3 / 6) = 26.6 degrees.
  n.fond = {6, 0};
  n.courant = {3, 90};
  EXPECT_LE(ecart_cap(cap_surface_corrige(n, distance_cap()), 333.4), 1.0);
}

}  // namespace
}  // namespace corvel::alvo::navire_vent
