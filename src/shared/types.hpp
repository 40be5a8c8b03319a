#pragma once
// The position and angle records shared by every program of the suite.
#include <cstdint>

#include "shared/contrats/position.hpp"
#include "shared/date_time.hpp"

namespace corvel::shared {

// Decimal degrees, north and east positive. The navigation arithmetic also
// keeps positions in minutes of arc, west positive (degres_vers_minutes).
using contrats::t_position;

// Degrees (whole, never negative), minutes (never negative) and hemisphere
// (0 = north or east, 1 = south or west). Whether it is a latitude or a
// longitude is not stored: operations that need it take a kind.
struct t_deg_min {
  double degres = 0.0;
  double minutes = 0.0;
  std::uint8_t hemisphere = 0;
};

// Kinds of a t_deg_min.
inline constexpr int kLatitude = 0;
inline constexpr int kLongitude = 1;

// A length (speed in knots or distance in nautical miles) and a direction in
// degrees, 0 to 360 clockwise from north.
struct t_vecteur {
  double longueur = 0.0;
  double direction = 0.0;
};

// The record handed to entree_journal_auto.
struct t_entree_journal {
  double latitude = 0.0;       // decimal degrees
  double longitude = 0.0;      // decimal degrees
  double vitesse_fond = 0.0;   // knots
  double cap_fond = 0.0;       // degrees
  DateTime date;
};

}  // namespace corvel::shared
