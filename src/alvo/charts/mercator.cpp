#include "alvo/charts/mercator.hpp"

#include <cmath>
#include <numbers>

namespace corvel::alvo::charts {

double mercator_x(double longitude) { return kRayonMercator * longitude / kDegresParRadian; }

double mercator_y(double latitude) {
  double t = std::tan((latitude / kDegresParRadian + std::numbers::pi / 2.0) / 2.0);
  // At and beyond the south pole the tangent is not positive: a tiny value
  // keeps the northing finite.
  if (!(t > 0.0)) t = 1e-10;
  return kRayonMercator * std::log(t);
}

double mercator_latitude(double y) {
  return (2.0 * std::atan(std::exp(y / kRayonMercator)) - std::numbers::pi / 2.0) * kDegresParRadian;
}

double mercator_longitude(double x) { return x * kDegresParRadian / kRayonMercator; }

double mercator_x180() { return mercator_x(180.0); }

}  // namespace corvel::alvo::charts
