#pragma once
// What the waypoint gauge (Twp) shows, from the route state "vtrack.dat".
#include <string>

#include "shared/contrats/vtrack.hpp"

namespace corvel::repetiteurs {

struct AffichageWp {
  std::string titre;        // the waypoint name passed in
  int haut_marqueur = 0;    // distance marker's top: 78 - round(d x 8.6), -8 past 10 NM or without waypoint
  std::string distance;     // "Distance: 1,23 nm", empty when 0 or without waypoint
  int correction = 0;       // bearing to the waypoint - course over ground, -180..180
  std::string texte_correction;  // "12 °"
  int gauche_marqueur = 111;     // cross-track marker's left
  std::string xte;          // "XTE:  0.5 nm", empty from 9.9
};

AffichageWp affichage_wp(const contrats::EnregistrementVtrack& r, const std::string& nom);

}  // namespace corvel::repetiteurs
