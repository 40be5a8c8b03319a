#pragma once
// The own ship's true wind: from a received apparent wind and the water
// track, or from the wind fixed by hand; and the wind the tack commands fix.
#include <optional>

#include "alvo/ownship/navire.hpp"
#include "alvo/ownship/vtrack.hpp"

namespace corvel::alvo::navire_vent {

// True wind (speed, direction it comes from) of an apparent wind measured
// aboard a ship moving along `surface`: one hour along the apparent wind,
// then one hour against the water track, from `position`. Direction in whole
// degrees, speed to 0.1 knot; a zero speed or a direction of 360 gives 0.
shared::t_vecteur vent_vrai_calcule(const shared::t_position& position, const shared::t_vecteur& vent_apparent,
                                    const shared::t_vecteur& surface, const ownship::CalculDistanceCap& distance_cap);

// What one cycle knows about the wind.
struct SourcesVent {
  shared::t_vecteur vent_fixe;  // "Vent géographique" (speed 0: none fixed)
  bool apparent_recu = false;   // an apparent wind arrived in this cycle
  bool vrai_recu = false;       // an instrument gave the true wind in this cycle
  bool donnees_surface = false; // water track measured, or simulating
  bool simulation = false;
};

// The true-wind step of a cycle, on the ship: the water track taken as the
// ground track without water data; then the fixed wind when one is set, else
// the instrument's true wind when one came, else the wind computed from the
// apparent wind when one came; otherwise the true wind is left as it was.
// Outside simulation the current is then derived from the two tracks.
void vent_vrai(ownship::t_navire& navire, const SourcesVent& sources, const ownship::CalculDistanceCap& distance_cap);

// The water course the tack commands start from: the ground course, or, with
// a current, the bearing from the ship to one hour along the ground track
// then one hour against the current.
double cap_surface_corrige(const ownship::t_navire& navire, const ownship::CalculDistanceCap& distance_cap);

// The wind fixed for a tack: surface course - ravs (port) or + ravs
// (starboard) brought into [0, 360), 10 knots.
shared::t_vecteur vent_amure(double cap_surface, double ravs, bool babord);

inline constexpr double kVentAmure = 10.0;

}  // namespace corvel::alvo::navire_vent
