#pragma once
// The vector triangle: ground track = water track + current.
#include "alvo/ownship/navire.hpp"
#include "alvo/ownship/vtrack.hpp"

namespace corvel::alvo::ownship {

// Ground vector from the surface vector and the current (one hour of each
// from the ship's position): course in whole degrees (360 is 0), speed to
// 0.1 knot. With no displacement at all, the ground vector is the surface
// vector.
void vecteur_fond(t_navire& navire, const CalculDistanceCap& distance_cap);

// The current that turns the surface vector into the ground vector: set in
// whole degrees (360 is 0), drift to 0.1 knot; zero when both end at the
// same point.
void vecteur_courant(t_navire& navire, const CalculDistanceCap& distance_cap);

}  // namespace corvel::alvo::ownship
