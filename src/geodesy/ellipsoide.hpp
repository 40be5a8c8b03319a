#pragma once
// An ellipsoid: equatorial semi-axis and first eccentricity.
#include <istream>
#include <string>

namespace corvel::geodesy {

class TEllipsoide {
 public:
  std::string nom;
  std::string description;
  double a = 0;  // metres
  double e = 0;  // first eccentricity, not squared

  // Reads the rest of an "Ellipsoide=" line: name, description, a, e.
  void Lire(std::istream& flux);
};

}  // namespace corvel::geodesy
