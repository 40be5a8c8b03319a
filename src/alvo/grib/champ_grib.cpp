/*
 * Reads the wind grid left in a table and gives the wind at a position. lire_gribdata turns each
 * record into a PointGrib. vent_grib picks the nearest record by great-circle distance, estimates
 * the local grid spacing to tell whether the position is off the grid, and then turns that
 * record's vector into speed and direction through direction_vent.
 */
#include "alvo/grib/champ_grib.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/table.hpp"
#include "shared/contrats/gribdata.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::grib {

std::vector<PointGrib> lire_gribdata(const std::filesystem::path& fichier) {
  auto t = platform::Table::open(fichier);
  namespace g = contrats::gribdata;
  // Field indices are looked up once and not again for each record.
  const int lat = t.field_index(g::kLatitude);
  const int lon = t.field_index(g::kLongitude);
  const int x = t.field_index(g::kX);
  const int y = t.field_index(g::kY);
  const int v = t.field_index(g::kVitesse);
  // Accepts floating or integer columns; any other value, such as an empty field, reads as 0.
  const auto reel = [&t](int i) {
    const auto valeur = t.value(i);
    if (const auto* d = std::get_if<double>(&valeur)) return *d;
    if (const auto* n = std::get_if<std::int64_t>(&valeur)) return static_cast<double>(*n);
    return 0.0;
  };
  std::vector<PointGrib> points;
  points.reserve(static_cast<std::size_t>(t.record_count()));
  for (t.first(); !t.eof(); t.next()) points.push_back({{reel(lat), reel(lon)}, reel(x), reel(y), reel(v)});
  return points;
}

double direction_vent(double x, double y) {
  double m = std::sqrt(x * x + y * y);
  // A calm vector gets a tiny length to avoid dividing by zero: x/m is 0, the x ≤ 0, y ≤ 0 branch
  // gives 180, and 180 is added, so calm reads 360.
  if (m == 0) m = 1e-6;
  // asin of the east share gives −90 to 90, and the branches below place it in its quadrant.
  // Example (5, 0): asin(1) = 90, no branch applies, and adding 180 gives 270. The clamp absorbs
  // rounding just past ±1.
  double t = std::asin(std::clamp(x / m, -1.0, 1.0)) * 180.0 / std::numbers::pi;
  if (x > 0 && y < 0) t = 180 - t;
  else if (x <= 0 && y > 0) t = t + 360;
  else if (x <= 0 && y <= 0) t = 180 - t;
  t += 180;
  if (t > 360) t -= 360;
  return t;
}

std::optional<shared::t_vecteur> vent_grib(const std::vector<PointGrib>& champ, const shared::t_position& p) {
  if (champ.empty()) return std::nullopt;
  std::size_t meilleur = 0;
  double d_meilleur = shared::distance_orthodromique(p, champ[0].position).distance;
  for (std::size_t i = 1; i < champ.size(); ++i) {
    const double d = shared::distance_orthodromique(p, champ[i].position).distance;
    // Equal distances (to rounding, a few millimetres) keep the first record.
    if (d < d_meilleur - 1e-6) {
      d_meilleur = d;
      meilleur = i;
    }
  }
  // A single record has no neighbour to measure spacing with, so its wind is always returned.
  if (champ.size() > 1) {
    // The four nearest neighbours of that record: on a regular grid its
    // spacings along both axes, so the farthest of them is the local spacing.
    constexpr double kInfini = std::numeric_limits<double>::infinity();
    std::array<double, 4> voisins{kInfini, kInfini, kInfini, kInfini};
    for (std::size_t i = 0; i < champ.size(); ++i) {
      if (i == meilleur) continue;
      const double d = shared::distance_orthodromique(champ[meilleur].position, champ[i].position).distance;
      if (d < 1e-9) continue;  // the same point written twice
      // Replacing the largest of the four each time keeps the four smallest distances seen.
      auto plus_loin = std::max_element(voisins.begin(), voisins.end());
      if (d < *plus_loin) *plus_loin = d;
    }
    double espacement = 0;
    // With fewer than four distinct neighbours, the largest of those found is used.
    for (double d : voisins)
      if (d != kInfini) espacement = std::max(espacement, d);
    // Example: with a local spacing of 10, a nearest record more than 15 away gives nothing; when
    // every other record repeats this point, the spacing stays 0 and no test is made.
    if (espacement > 0 && d_meilleur > kEspacementsMaxi * espacement) return std::nullopt;
  }
  const auto& b = champ[meilleur];
  return shared::t_vecteur{b.vitesse, direction_vent(b.x, b.y)};
}

}  // namespace corvel::alvo::grib
