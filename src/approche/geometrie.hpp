#pragma once
// Bearings and distances between positions (decimal degrees) on the sphere,
// and the angle between two bearings.
#include "shared/contrats/position.hpp"

namespace corvel::approche {

using contrats::t_position;

// Smallest angle between two bearings, in [0, 180]: 359.5 and 0.3 are 0.8
// degree apart, not 359.2.
double ecart_relevements(double a, double b);

// A bearing brought into [0, 360).
double normaliser_relevement(double degres);

// Initial great-circle course from a to b, degrees true in [0, 360); 0 when
// the points coincide.
double relevement_initial(const t_position& a, const t_position& b);

// Great-circle distance in nautical miles (the suite's law of cosines in
// minutes of arc).
double distance_milles(const t_position& a, const t_position& b);

// Longitude difference b - a in degrees, in (-180, 180] (across the date line).
double ecart_longitude(double a, double b);

}  // namespace corvel::approche
