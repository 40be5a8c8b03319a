/*
 * Two helpers for the dialogs: great-circle distance and initial course on a sphere, and a
 * position written as degrees and decimal minutes with a decimal comma.
 */
#include "alvo/vectorielle_fenetres/ui/liens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace corvel::alvo::vectorielle_fenetres::ui {

DistanceCap distance_cap_spherique(const t_position& a, const t_position& b) {
  constexpr double rad = std::numbers::pi / 180.0;
  const double p1 = a.latitude * rad, p2 = b.latitude * rad, dl = (b.longitude - a.longitude) * rad;
  // This is the haversine term; the `min` below keeps rounding from passing a value just over 1 to
  // `asin`.
  const double h = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
  const double angle = 2 * std::asin(std::min(1.0, std::sqrt(h)));
  double cap = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / rad;
  // `atan2` returns -180..180 degrees, which is moved to 0..360, so -90 becomes 270.
  if (cap < 0) cap += 360;
  // The central angle in degrees times 60 gives nautical miles, so one degree of arc is 60 miles.
  return {angle / rad * 60.0, cap};
}

std::string texte_position(const t_position& p) {
  auto partie = [](double v, int largeur, char plus, char moins) {
    const double a = std::abs(v);
    int d = static_cast<int>(a);
    double m = (a - d) * 60;
    // Minutes that would print as 60.00 carry into the degree: 47.99999° gives 59.9994', which
    // rounds to 60.00, so the text reads 48°00,00'.
    if (std::round(m * 100) >= 6000) {
      ++d;
      m = 0;
    }
    char t[48];
    // Degrees are zero-padded to 2 digits for latitude and 3 for longitude, minutes take 5
    // characters with 2 decimals, and the hemisphere letter follows the sign.
    std::snprintf(t, sizeof t, "%0*d°%05.2f' %c", largeur, d, m, v < 0 ? moins : plus);
    std::string s = t;
    for (auto& c : s)
      if (c == '.') c = ',';
    return s;
  };
  return partie(p.latitude, 2, 'N', 'S') + "  " + partie(p.longitude, 3, 'E', 'W');
}

}  // namespace corvel::alvo::vectorielle_fenetres::ui
