#pragma once
// A position as every program of the suite keeps it and as "vtrack.dat"
// stores it.
namespace corvel::contrats {

// Decimal degrees, north and east positive.
struct t_position {
  double latitude = 0.0;
  double longitude = 0.0;
};

}  // namespace corvel::contrats
