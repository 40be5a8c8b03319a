#pragma once
// Turning wind components given along a projected grid's axes to true east
// and north. On a conic or polar projection the grid's "up" points along the
// meridian of the orientation longitude only; elsewhere it is turned by the
// cone constant times the longitude difference.
#include <optional>

namespace corvel::grib {

struct Projection {
  double orientation = 0.0;  // longitude of the grid's vertical meridian (LoV), degrees
  double cone = 1.0;         // cone constant n (1 for a north polar grid)
};

// The cone constant of a Lambert conformal grid from its two standard
// parallels (degrees).
double cone_lambert(double latin1, double latin2);

// Grid components (u along the grid's x, v along its y) at `longitude` turned
// to (east, north). The length is kept.
struct Composantes {
  double est = 0.0;
  double nord = 0.0;
};
Composantes vers_nord_vrai(const Projection& p, double longitude, double u, double v);

}  // namespace corvel::grib
