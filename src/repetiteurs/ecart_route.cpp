/*
 * Turns one route-state record into the waypoint gauge's texts and marker positions. The distance
 * and correction are filled only while a route is active; the cross-track marker and text are
 * always computed.
 */
#include "repetiteurs/ecart_route.hpp"

#include <cmath>

#include "repetiteurs/echelles.hpp"
#include "shared/conversion.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

using shared::round_decimals;
using shared::round_half_even_int;

AffichageWp affichage_wp(const contrats::EnregistrementVtrack& r, const std::string& nom) {
  AffichageWp a;
  a.titre = nom;
  const double d = round_decimals(r.navire_wp.distance, 2);
  // Without a waypoint the distance left in the file means nothing.
  const bool actif = r.route_active();
  // The marker moves up 8.6 pixels per nautical mile from 78: at 5 NM it is 78 - 43 = 35.
  a.haut_marqueur = !actif || d > 10 ? -8 : 78 - static_cast<int>(round_half_even_int(d * 8.6));
  if (actif && d != 0) a.distance = "Distance: " + texte_nombre(d) + " nm";
  if (actif) {
    // A course over ground of 360 is taken as 0 before the difference.
    const double cap = r.cap_fond == 360.0 ? 0.0 : r.cap_fond;
    a.correction = shared::ecart_angle(r.navire_wp.cap, cap);
  }
  a.texte_correction = std::to_string(a.correction) + " " + std::string(shared::kDegre);
  const double x = r.xte;
  const int dx = static_cast<int>(round_half_even_int(std::fabs(x) * 11.5));
  // 11.5 pixels per nautical mile either side of 111: an xte of 2 gives 134, and -2 gives 88.
  a.gauche_marqueur = x > 0 ? 111 + dx : 111 - dx;
  // Any negative xte is below 9.9, so it always gets a text, written as its absolute value.
  if (x < 9.9) a.xte = "XTE:  " + texte_nombre(std::fabs(x)) + " nm";
  return a;
}

}  // namespace corvel::repetiteurs
