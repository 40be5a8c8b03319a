// The performance texts of the magnifier's panel.
#include "alvo/performance/textes.hpp"

#include <gtest/gtest.h>

namespace corvel::alvo::performance {
namespace {

TEST(TextesPerformance, FromTheShipAndThePolar) {
  Grille g{};
  for (auto& r : g) r.fill(8.0);
  ownship::t_navire n;
  n.fond = {6.5, 185};
  n.surface = {6, 180};
  n.courant = {0.5, 200};
  n.vent_reel = {12, 220};
  n.vent_apparent = {15.5, 120};
  n.sondeur = 12.3;
  // Every cell is 8, so the target is 8 whatever the wind, and the surface speed 6 gives 6 / 8 =
  // 75 %.
  const auto t = textes_performance(n, g, 60.0);
  // Speeds use a decimal comma and drop the decimals when they are whole.
  EXPECT_EQ(t.route_fond, "6,5 nd  au 185°");
  EXPECT_EQ(t.route_surface, "6 nd au 180°");
  EXPECT_EQ(t.courant, "0,5 nd au 200°");
  EXPECT_EQ(t.vent_reel, "12 nd au 220°");
  // With heading 180, a true wind from 220 is 40° on starboard, and an apparent wind from 120 is
  // 60° on port.
  EXPECT_EQ(t.angle_vent_reel, "12 nd Trib 40°");
  EXPECT_EQ(t.angle_vent_apparent, "15,5 nd Bab 60°");
  EXPECT_EQ(t.cible, "8");
  EXPECT_EQ(t.performance, "  ( 75% )");
  // 3,25 is half the ground speed of 6,5, shown as 50 %.
  EXPECT_EQ(t.vmg_wp, "3,25  (50%)");
  EXPECT_EQ(t.profondeur, "12,3 m");
}

TEST(TextesPerformance, EmptyWithoutTargetOrWaypoint) {
  ownship::t_navire n;
  n.surface = {6, 0};
  const auto t = textes_performance(n, Grille{}, std::nullopt);
  EXPECT_EQ(t.cible, "0");
  EXPECT_EQ(t.performance, "");
  EXPECT_EQ(t.vmg_wp, "");
  // texte_angle shows angles above 180 as port, at 360 minus the angle: 10 − 200 gives 170 on
  // starboard, and 350 − 0 gives 10 on port.
  EXPECT_EQ(texte_angle(10, 10, 200), "10 nd Trib 170°");
  EXPECT_EQ(texte_angle(10, 350, 0), "10 nd Bab 10°");
}

}  // namespace
}  // namespace corvel::alvo::performance
