#include "alvo/ownship/affichage_wp.hpp"

#include <cmath>

#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::ownship {

AffichageWp affichage_wp(const std::optional<EnregistrementVtrack>& e, int haut) {
  AffichageWp a;
  a.haut_repere_distance = haut - 8;
  if (!e || e->nom_wp.empty()) return a;
  const double d = e->navire_wp.distance;
  a.distance = "Distance: " + shared::format_general(shared::round_decimals(d, 3)) + " nm   " +
               std::to_string(shared::ecart_angle(e->navire_wp.cap, e->cap_fond)) + "°";
  const int decalage = static_cast<int>(shared::round_half_even_int(std::fabs(e->xte) * 115.0 / 10.0));
  a.x_repere_xte = e->xte > 0 ? 111 + decalage : 111 - decalage;
  if (e->xte < 9.9) a.xte = "XTE:  " + shared::format_general(std::fabs(e->xte)) + " nm";
  a.haut_repere_distance =
      d > 10.0 ? haut - 8 : haut - static_cast<int>(shared::round_half_even_int(d * 8.6)) + 78;
  return a;
}

}  // namespace corvel::alvo::ownship
