// Grid-relative components turned to true north, against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "grib/rotation_grille.hpp"

namespace corvel::grib {
namespace {

TEST(RotationGrille, ConeLambert) {
  EXPECT_NEAR(cone_lambert(25, 25), 0.4226182617, 1e-9);  // sin 25°
  // Two standard parallels 33° and 45° (the usual US conic): n ≈ 0.6304.
  EXPECT_NEAR(cone_lambert(33, 45), 0.630477, 1e-5);
}

struct CasRotation {
  double longitude, u, v, est, nord;
};

TEST(RotationGrille, CasALaMain) {
  const Projection eta{265.0, std::sin(25.0 * std::acos(-1.0) / 180.0)};
  // 20° east of LoV the grid's "up" bears 8.452°: a grid northerly (0, 10) blows
  // towards 008.45°; 20° west, towards 351.55°; on LoV (given as -95 or 265) no turn.
  const CasRotation cas[] = {
      {-75.0, 0, 10, 1.46987, 9.89139},
      {-115.0, 0, 10, -1.46987, 9.89139},
      {-95.0, 3, -4, 3, -4},
      {265.0, 3, -4, 3, -4},
      {-75.0, 10, 0, 9.89139, -1.46987},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.longitude);
    const auto r = vers_nord_vrai(eta, c.longitude, c.u, c.v);
    EXPECT_NEAR(r.est, c.est, 1e-4);
    EXPECT_NEAR(r.nord, c.nord, 1e-4);
  }
}

TEST(RotationGrille, PolaireNord) {
  // 90° east of the orientation meridian a north polar grid's "up" bears 090.
  const auto r = vers_nord_vrai({-105.0, 1.0}, -15.0, 0, 10);
  EXPECT_NEAR(r.est, 10, 1e-9);
  EXPECT_NEAR(r.nord, 0, 1e-9);
}

}  // namespace
}  // namespace corvel::grib
