/*
 * Computes the numbers and display strings of the waypoint information window from the ship's
 * position, its course and speed over ground, and the waypoint's position. valeurs_wp takes
 * bearing and distance from distance_et_cap, derives the relative bearing and the velocity made
 * good, then formats each field. The time-to-go text comes from estimation_duree.
 */
#include "alvo/routes/info_wp.hpp"

#include <cmath>
#include <numbers>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "shared/conversion.hpp"
#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::routes {

std::string estimation_duree(double distance, double vitesse) {
  // The negated comparison also rejects a NaN speed. An infinite distance or speed also gives the
  // undetermined text.
  if (!(vitesse > 0.0) || !std::isfinite(vitesse) || !std::isfinite(distance)) return std::string(kDureeIndeterminee);
  // Only the distance's magnitude is used. For example, 10 NM at 4 knots gives 2.5 h, which splits
  // into 2 h and 30 min and reads "   2h 30mn".
  const double heures = std::fabs(distance) / vitesse;
  double h = std::floor(heures);
  // Minutes are rounded to the nearest whole number, with halves going to the even neighbour.
  double mn = shared::round_half_even((heures - h) * 60.0);
  if (mn >= 60.0) {  // 2 h 59.7 min reads 3 h 0 min, not 2 h 60 min
    h += 1.0;
    mn = 0.0;
  }
  return shared::format_fixed_width(h, 4, 0) + "h " + shared::format_fixed_width(mn, 2, 0) + "mn";
}

ValeursWp valeurs_wp(const shared::t_position& navire, double cap_fond, double vitesse_fond,
                     const shared::t_position& wp, const charts::t_carte& carte) {
  ValeursWp v;
  const charts::DistanceCap dc = charts::distance_et_cap(navire, wp, carte);
  v.cap = dc.cap;
  v.distance = dc.distance;
  // This is the bearing measured from the course over ground: a bearing of 90 while steering 30
  // gives 60.
  v.gisement = shared::ecart_angle(dc.cap, cap_fond);
  // The velocity made good is speed × cos(relative bearing). A relative bearing of 60 at 6 knots
  // gives 3.00. At 90 it gives 0, and beyond 90 it is negative, meaning the ship is moving away.
  v.cmg = shared::round_decimals(std::cos(v.gisement * std::numbers::pi / 180.0) * vitesse_fond, 2);

  const auto textes = shared::position_vers_textes(wp.latitude, wp.longitude);
  v.position = textes.latitude + " " + textes.longitude;
  v.cap_a_suivre = shared::format_fixed_width(v.cap, 3, 0);
  v.texte_gisement = shared::format_fixed_width(v.gisement, 4, 0);
  v.distance_du_navire = shared::format_fixed_width(v.distance, 6, 3);
  v.texte_cmg = shared::format_general(v.cmg);
  v.vitesse_sur_le_fond = shared::format_general(vitesse_fond);
  // The unrounded distance is used here, not the text shown with 3 decimals.
  v.estimation_duree = estimation_duree(v.distance, vitesse_fond);
  return v;
}

}  // namespace corvel::alvo::routes
