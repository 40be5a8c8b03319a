#pragma once
// The waypoint and cross-track display of the instrument panel, from the
// route state file.
#include <optional>
#include <string>

#include "alvo/ownship/vtrack.hpp"

namespace corvel::alvo::ownship {

struct AffichageWp {
  std::string distance;       // "Distance: 1,234 nm   -5°", empty without a WP
  std::string xte;            // "XTE:  0,25 nm", empty when not shown
  int x_repere_xte = 111;     // left of the cross-track marker picture
  int haut_repere_distance = 0;  // top of the distance marker, from the bar's top
};

// `haut` is the distance bar's top.
AffichageWp affichage_wp(const std::optional<EnregistrementVtrack>& e, int haut);

}  // namespace corvel::alvo::ownship
