/*
 * Computes the Lambert cone constant from two standard parallels, and turns grid-relative wind
 * components by the cone constant times the longitude's offset from the orientation meridian, a
 * plain rotation.
 */
#include "grib/rotation_grille.hpp"

#include <cmath>
#include <numbers>

namespace corvel::grib {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
}

double cone_lambert(double latin1, double latin2) {
  const double p1 = latin1 * kRad;
  const double p2 = latin2 * kRad;
  if (std::fabs(latin1 - latin2) < 1e-9) return std::sin(p1);
  return std::log(std::cos(p1) / std::cos(p2)) /
         std::log(std::tan(std::numbers::pi / 4 + p2 / 2) / std::tan(std::numbers::pi / 4 + p1 / 2));
}

Composantes vers_nord_vrai(const Projection& p, double longitude, double u, double v) {
  // remainder brings the offset into [-180, 180], so longitude 350 with orientation 10 gives -20,
  // not 340.
  double d = std::remainder(longitude - p.orientation, 360.0);
  const double a = p.cone * d * kRad;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return {c * u + s * v, -s * u + c * v};
}

}  // namespace corvel::grib
