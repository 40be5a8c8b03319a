#pragma once
// The texts of the magnifier's performance view, from the own ship's values
// and the polar.
#include <optional>
#include <string>

#include "alvo/ownship/navire.hpp"
#include "alvo/performance/polaire.hpp"

namespace corvel::alvo::performance {

struct TextesPerformance {
  std::string route_fond, route_surface, courant, vent_reel;
  std::string angle_vent_reel, angle_vent_apparent;
  std::string cible, performance, vmg_wp, profondeur;
};

// "12,5 nd Trib 45°" / "Bab": the side and the angle off the bow (0..180).
std::string texte_angle(double vitesse, double direction, double cap);

// `angle_wp`: the angle between the course over ground and the bearing of
// the active waypoint, when there is one.
TextesPerformance textes_performance(const ownship::t_navire& n, const Grille& g, std::optional<double> angle_wp);

}  // namespace corvel::alvo::performance
