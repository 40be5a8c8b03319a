#pragma once
// The course-deviation lights of the instrument panel: ten starboard and ten
// port lights lit from the deviation between course over ground and the
// bearing to the active waypoint.
#include <string>
#include <vector>

namespace corvel::alvo {

// Control names of the lights in lighting order.
const std::vector<std::string>& feux_tribord();  // Image15..Image19, Image5..Image9
const std::vector<std::string>& feux_babord();   // Image29 .. Image20

struct Compas {
  int ecart = 0;                    // ecart_angle(course over ground, bearing)
  std::vector<std::string> allumes;  // lights lit, in lighting order
};

Compas compas(double relevement_wp, double cap_fond);

}  // namespace corvel::alvo
