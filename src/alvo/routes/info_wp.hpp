#pragma once
// The values of the "Informations WP" window for the active waypoint,
// computed from the own ship each time the chart views draw the marks.
#include <string>
#include <string_view>

#include "shared/types.hpp"

namespace corvel::alvo::charts {
struct t_carte;
}

namespace corvel::alvo::routes {

inline constexpr std::string_view kDureeIndeterminee = "indéterminée";

struct ValeursWp {
  int cap = 0;            // bearing from the ship, whole degrees
  int gisement = 0;       // relative to the course over ground, (-180, 180]
  double distance = 0.0;  // NM
  double cmg = 0.0;       // knots, two decimals

  std::string position;             // "Position "
  std::string cap_a_suivre;         // "Cap a suivre", 3 wide
  std::string texte_gisement;       // "Gisement ", 4 wide
  std::string distance_du_navire;   // "Distance du navire", 3 decimals, 6 wide
  std::string texte_cmg;            // "CMG"
  std::string vitesse_sur_le_fond;  // "Vitesse sur le fond"
  std::string estimation_duree;     // "Estimation durée": "   2h 30mn" or "indéterminée"
};

// From the own ship's position, course and speed over ground (degrees,
// knots) and the waypoint's position; bearing and distance come from the
// charts' distance_et_cap on `carte`. Numbers use a decimal comma. A speed
// that is not above 0 gives no time to go.
ValeursWp valeurs_wp(const shared::t_position& navire, double cap_fond, double vitesse_fond,
                     const shared::t_position& wp, const charts::t_carte& carte);

// The time to go of `distance` NM at `vitesse` knots: whole hours (4 wide),
// "h ", minutes (2 wide), "mn"; "indéterminée" when the speed is not above 0.
std::string estimation_duree(double distance, double vitesse);

}  // namespace corvel::alvo::routes
