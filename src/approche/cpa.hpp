#pragma once
// Closest point of approach between the own ship and a target, both moving
// straight at constant speed: positions in decimal degrees, speeds in knots,
// courses in degrees true. Computed in a plane tangent at the own ship
// (east and north nautical miles), which holds well within the view's 20 nm.
#include <optional>
#include <string>

#include "shared/contrats/position.hpp"

namespace corvel::approche {

using contrats::t_position;

struct Mobile {
  t_position position;
  double vitesse = 0.0;  // knots
  double route = 0.0;    // degrees true
};

struct Cpa {
  double distance = 0.0;  // nautical miles at the closest point
  double minutes = 0.0;   // time to it; negative when the target draws away
  t_position navire;      // where each will be then
  t_position cible;
};

// The closest approach; at the same velocity the distance never changes and
// the closest point is now (TCPA 0).
Cpa calculer_cpa(const Mobile& navire, const Mobile& cible);

// Where a mobile will be after `minutes` (negative: before).
t_position position_apres(const Mobile& m, double minutes);

// Risk when the closest approach is under `cpa_mini` and comes within
// `tcpa_maxi` minutes from now.
bool risque_cpa(const Cpa& c, double cpa_mini, double tcpa_maxi);

// "CPA 0,32 nm TCPA 7 min".
std::string etiquette_cpa(const Cpa& c);

// An AIS speed or course that says "not available" (speed 102.3, course 360)
// or is not a number: no motion is known.
bool mouvement_connu(double vitesse, double route);

}  // namespace corvel::approche
