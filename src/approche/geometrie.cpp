#include "approche/geometrie.hpp"

#include <cmath>
#include <numbers>

#include "shared/navigation.hpp"

namespace corvel::approche {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
}

double normaliser_relevement(double degres) {
  if (!std::isfinite(degres)) return 0.0;
  double r = std::fmod(degres, 360.0);
  if (r < 0) r += 360.0;
  return r >= 360.0 ? 0.0 : r;
}

double ecart_relevements(double a, double b) {
  const double d = normaliser_relevement(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

double ecart_longitude(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

double relevement_initial(const t_position& a, const t_position& b) {
  const double p1 = a.latitude * kRad, p2 = b.latitude * kRad;
  const double dl = ecart_longitude(a.longitude, b.longitude) * kRad;
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  if (std::fabs(x) < 1e-15 && std::fabs(y) < 1e-15) return 0.0;
  return normaliser_relevement(std::atan2(y, x) / kRad);
}

double distance_milles(const t_position& a, const t_position& b) {
  return shared::distance_orthodromique(a, b).distance;
}

}  // namespace corvel::approche
