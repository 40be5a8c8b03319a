/*
 * Converts between degrees and the engine's spherical Mercator plane, going back through the
 * Gudermannian function.
 */
#include "chartengine/mercator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvel::chartengine {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kLatitudeMax = 89.5;
}  // namespace

PointMercator degres_vers_mercator(double latitude, double longitude) {
  // Clamping keeps tan finite near the poles, so a point given at 90 degrees comes back from
  // mercator_vers_degres as 89.5.
  const double phi = std::clamp(latitude, -kLatitudeMax, kLatitudeMax) * kRad;
  return {kRayonSphere * longitude * kRad,
          kRayonSphere * std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0))};
}

PointGeo mercator_vers_degres(const PointMercator& p) {
  const double phi = 2.0 * std::atan(std::exp(p.nord / kRayonSphere)) - std::numbers::pi / 2.0;
  return {phi / kRad, p.est / kRayonSphere / kRad};
}

}  // namespace corvel::chartengine
