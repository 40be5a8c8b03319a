#include "shared/navigation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace corvel::shared {
namespace {

struct EcartCase {
  double a;
  double b;
  int expected;
};

TEST(EcartAngle, SignedDifferenceWrapsAcrossNorth) {
  const EcartCase cases[] = {
      {10, 350, 20},  {350, 10, -20}, {0, 360, 0},    {180, 0, 180},   {0, 180, 180},
      {90, 270, 180}, {270, 90, 180}, {45, 44, 1},    {44, 45, -1},    {359, 1, -2},
      {10.4, 9.6, 0}, {2.5, 0, 2},    {3.5, 0, 4},    {360, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ecart_angle(c.a, c.b), c.expected) << c.a << " " << c.b;
}

struct EcranCase {
  int len;
  double v;
  DecalageEcran expected;
};

TEST(VecteurEcran, QuarterTurnsGiveAxisOffsets) {
  const EcranCase cases[] = {
      {20, 0, {0, -20}},   {20, 90, {-20, 0}}, {20, 360 - 90, {20, 0}}, {20, 180, {0, 20}},
      {20, 360, {0, -20}}, {20, -5, {0, -20}}, {20, 400, {0, -20}},
  };
  for (const auto& c : cases) EXPECT_EQ(vecteur_ecran(c.len, 0, 360, c.v), c.expected) << c.v;
}

TEST(VecteurEcran, HeadingDrawnAsThreeSixtyMinusHeadingPointsAlongIt) {
  for (double h : {30.0, 135.0, 200.0, 315.0}) {
    const DecalageEcran d = vecteur_ecran(100, 0, 360, 360 - h);
    const double rad = h * std::numbers::pi / 180.0;
    EXPECT_EQ(d.dx, std::lround(100 * std::sin(rad))) << h;
    EXPECT_EQ(d.dy, std::lround(-100 * std::cos(rad))) << h;
  }
}

TEST(VecteurEcran, NotANumberAngleGivesTheNorthVector) {
  EXPECT_EQ(vecteur_ecran(10, 0, 360, std::nan("")), (DecalageEcran{0, -10}));
}

TEST(ControleVitesseCap, OutOfRangeValuesBecomeZero) {
  struct Case {
    t_vecteur in;
    t_vecteur out;
  };
  const double nan = std::nan("");
  const Case cases[] = {{{50, 200}, {50, 200}},   {{100, 360}, {100, 360}}, {{100.1, 10}, {0, 10}},
                        {{-1, 10}, {0, 10}},      {{5, 360.5}, {5, 0}},     {{5, -0.1}, {5, 0}},
                        {{nan, nan}, {0, 0}}};
  for (const auto& c : cases) {
    t_vecteur v = c.in;
    controle_vitesse_cap(v);
    EXPECT_EQ(v.longueur, c.out.longueur);
    EXPECT_EQ(v.direction, c.out.direction);
  }
}

TEST(TrigMinutes, MinutesOfArcAreSixtiethsOfADegree) {
  EXPECT_NEAR(sin_minutes(5400), 1.0, 1e-15);
  EXPECT_NEAR(cos_minutes(10800), -1.0, 1e-15);
  EXPECT_NEAR(sin_minutes(1800), 0.5, 1e-15);
  EXPECT_NEAR(arctan_minutes(1.0), 2700.0, 1e-9);
  EXPECT_NEAR(arcsin_minutes(0.5), 1800.0, 1e-9);
  EXPECT_NEAR(arccos_minutes(0.5), 3600.0, 1e-9);
}

TEST(TrigMinutes, GuardsKeepDegenerateArgumentsFinite) {
  EXPECT_TRUE(std::isfinite(arcsin_minutes(1.0)));
  EXPECT_NEAR(arcsin_minutes(1.0), 5400.0, 0.01);
  EXPECT_NEAR(arcsin_minutes(-1.0), -5400.0, 0.01);
  EXPECT_NEAR(arccos_minutes(0.0), 5400.0, 0.01);
  // The arctangent form keeps the sign of x: not the principal arccosine.
  EXPECT_NEAR(arccos_minutes(-0.5), -3600.0, 1e-9);
}

TEST(DegresMinutes, InternalFormIsMinutesWithWestPositive) {
  t_position p{47.5, -3.25};
  degres_vers_minutes(p);
  EXPECT_DOUBLE_EQ(p.latitude, 2850.0);
  EXPECT_DOUBLE_EQ(p.longitude, 195.0);
  minutes_vers_degres(p);
  EXPECT_DOUBLE_EQ(p.latitude, 47.5);
  EXPECT_DOUBLE_EQ(p.longitude, -3.25);
}

TEST(DistanceOrthodromique, KnownDistancesInNauticalMiles) {
  // One degree of latitude is 60 miles; one degree of longitude at the equator too.
  EXPECT_NEAR(distance_orthodromique({0, 0}, {1, 0}).distance, 60.0, 1e-3);
  EXPECT_NEAR(distance_orthodromique({0, 0}, {0, 1}).distance, 60.0, 1e-3);
  EXPECT_NEAR(distance_orthodromique({0, 0}, {0, 90}).distance, 5400.0, 1e-6);
  // Brest to New York on a sphere of 21600 miles' girth: 2913.7 miles.
  const t_position brest{48.39, -4.49};
  const t_position ny{40.71, -74.01};
  const double cos_c = std::sin(48.39 * std::numbers::pi / 180) * std::sin(40.71 * std::numbers::pi / 180) +
                       std::cos(48.39 * std::numbers::pi / 180) * std::cos(40.71 * std::numbers::pi / 180) *
                           std::cos((74.01 - 4.49) * std::numbers::pi / 180);
  const double expected = std::acos(cos_c) * 180 / std::numbers::pi * 60;
  EXPECT_NEAR(distance_orthodromique(brest, ny).distance, expected, 1e-6);
  EXPECT_NEAR(distance_orthodromique(ny, brest).distance, expected, 1e-6);
}

TEST(DistanceOrthodromique, ReturnsTheArcsineTermAndLongitudeDifference) {
  const Orthodromie o = distance_orthodromique({0, 10}, {0, 11});
  EXPECT_DOUBLE_EQ(o.delta_lambda, -60.0);  // east is negative in the internal form
  EXPECT_NEAR(o.terme_arcsin, 5400.0 - 60.0, 1e-3);
}

TEST(DistanceOrthodromique, SamePointGivesAlmostZeroNotAnError) {
  for (const t_position p : {t_position{0, 0}, t_position{47.5, -3.25}, t_position{-60, 179.9}}) {
    const double d = distance_orthodromique(p, p).distance;
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_LT(d, 0.01);
  }
}

TEST(Estime, ZeroDistanceKeepsThePosition) {
  const t_position p{47.5, -3.25};
  const t_position r = estime(p, {0, 123});
  EXPECT_EQ(r.latitude, p.latitude);
  EXPECT_EQ(r.longitude, p.longitude);
}

TEST(Estime, CardinalCoursesMoveTheRightWay) {
  const t_position n = estime({10, 20}, {60, 0});
  EXPECT_NEAR(n.latitude, 11.0, 1e-9);
  EXPECT_NEAR(n.longitude, 20.0, 1e-9);
  const t_position e = estime({0, 20}, {60, 90});
  EXPECT_NEAR(e.latitude, 0.0, 1e-9);
  EXPECT_NEAR(e.longitude, 21.0, 1e-9);
  const t_position w = estime({60, 20}, {30, 270});  // departure at 60 N: half the miles per degree
  EXPECT_NEAR(w.longitude, 19.0, 1e-9);
  const t_position s = estime({10, 20}, {120, 180});
  EXPECT_NEAR(s.latitude, 8.0, 1e-9);
}

TEST(Estime, CrossingTheAntimeridianWrapsTheLongitude) {
  const t_position east = estime({0, 179.5}, {60, 90});
  EXPECT_NEAR(east.longitude, -179.5, 1e-9);
  const t_position west = estime({0, -179.5}, {60, 270});
  EXPECT_NEAR(west.longitude, 179.5, 1e-9);
}

TEST(Estime, LongRunNorthStopsAt89Degrees59Minutes) {
  const t_position n = estime({80, 0}, {1000, 0});
  EXPECT_NEAR(n.latitude, 89.0 + 59.0 / 60.0, 1e-12);
  const t_position s = estime({-80, 0}, {1000, 180});
  EXPECT_NEAR(s.latitude, -(89.0 + 59.0 / 60.0), 1e-12);
}

TEST(Estime, LongitudeStaysInRangeNearThePole) {
  // At 89 deg 59' a few miles east span several turns of longitude: they
  // must all be folded, not just one.
  const t_position r = estime({89.0 + 59.0 / 60.0, 0}, {10, 90});
  EXPECT_GE(r.longitude, -180.0);
  EXPECT_LE(r.longitude, 180.0);
  // The fold keeps the position: the same meridian modulo a turn.
  const double turns = std::remainder(10.0 / std::cos((89.0 + 59.0 / 60.0) * std::numbers::pi / 180) / 60.0 - r.longitude, 360.0);
  EXPECT_NEAR(turns, 0.0, 1e-6);
}

TEST(Estime, InfiniteDistanceDoesNotHang) {
  const t_position r = estime({10, 10}, {std::numeric_limits<double>::infinity(), 45});
  EXPECT_NEAR(r.latitude, 89.0 + 59.0 / 60.0, 1e-12);
  EXPECT_TRUE(std::isnan(r.longitude) || std::fabs(r.longitude) <= 180.0);
}

TEST(CapMagnetique, NoVariationGivesNoBearing) {
  EXPECT_FALSE(cap_magnetique(100, VariationMagnetique{}).has_value());
  EXPECT_FALSE(VariationMagnetique{}.connue());
}

TEST(CapMagnetique, EastVariationIsSubtractedAndWrapped) {
  struct Case {
    double vrai;
    double variation;
    double magnetique;
  };
  const Case cases[] = {{100, 5, 95}, {100, -5, 105}, {2, 5, 357}, {358, -5, 3}, {0, 0.5, 359.5}};
  for (const auto& c : cases) {
    const auto m = cap_magnetique(c.vrai, VariationMagnetique{c.variation});
    ASSERT_TRUE(m.has_value());
    EXPECT_DOUBLE_EQ(*m, c.magnetique) << c.vrai << " " << c.variation;
  }
}

}  // namespace
}  // namespace corvel::shared
