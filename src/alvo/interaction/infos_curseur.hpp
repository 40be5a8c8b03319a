#pragma once
// The texts of the cursor window, the position box and the distance window,
// computed after every cursor move and position cycle.
#include <string>

#include "alvo/charts/carte.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::interaction {

inline constexpr const char* kDureeIndeterminee = "indéterminée";

struct Relevement {
  int cap = 0;               // whole degrees
  std::string distance;      // NM, 10 characters, 2 decimals
  int gisement = 0;          // bearing - course over ground, in (-180, 180]
  std::string duree;         // "  1h 30.0000'" or "indéterminée"
};

// Bearing, distance, relative bearing and time to go from `depuis` moving
// along `fond` (sanitised first) to `vers`, on `carte`.
Relevement relevement(const shared::t_position& depuis, shared::t_vecteur fond, const shared::t_position& vers,
                      const charts::t_carte& carte);

// Time to go at `vitesse` knots, written like an angle: degrees text, "h ",
// minutes text, "'"; "indéterminée" at speed 0.
std::string duree_texte(double distance, double vitesse);

struct InfosCurseur {
  std::string latitude, longitude;  // the cursor target (WGS84)
  Relevement navire;                // from the ship
  std::string position_carte;       // position box: the target with the chart's datum correction
};
InfosCurseur infos_curseur(const shared::t_position& cible, const shared::t_position& navire,
                           const shared::t_vecteur& fond, const charts::t_carte& carte);

struct InfosDistance {
  Relevement marque_curseur;  // quick mark to the cursor target (no relative bearing)
  Relevement navire_curseur;  // ship to the cursor target
  Relevement navire_marque;   // ship to the quick mark, its relative bearing and time to go
};
InfosDistance infos_distance(const shared::t_position& marque, const shared::t_position& cible,
                             const shared::t_position& navire, const shared::t_vecteur& fond,
                             const charts::t_carte& carte);

}  // namespace corvel::alvo::interaction
