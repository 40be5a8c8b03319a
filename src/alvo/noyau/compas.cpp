/*
 * Turns the deviation between the ground course and the bearing to the active waypoint into the
 * set of deviation lights to show. The two static lists give each side's light names in lighting
 * order, and compas chooses the side from the sign of the deviation.
 */
#include "alvo/noyau/compas.hpp"

#include <algorithm>
#include <cstdlib>

#include "shared/navigation.hpp"

namespace corvel::alvo {

const std::vector<std::string>& feux_tribord() {
  static const std::vector<std::string> v{"Image15", "Image16", "Image17", "Image18", "Image19",
                                          "Image5",  "Image6",  "Image7",  "Image8",  "Image9"};
  return v;
}

const std::vector<std::string>& feux_babord() {
  static const std::vector<std::string> v{"Image29", "Image28", "Image27", "Image26", "Image25",
                                          "Image24", "Image23", "Image22", "Image21", "Image20"};
  return v;
}

Compas compas(double relevement_wp, double cap_fond) {
  Compas c;
  c.ecart = shared::ecart_angle(cap_fond, relevement_wp);
  // The deviation is negated and capped at 20 degrees either way. For example, an ecart of -7
  // gives r = 7 and four starboard lights (7 > 0, 2, 4, 6), while an ecart of 30 gives r = -20 and
  // all ten port lights.
  const int r = std::clamp(-c.ecart, -20, 20);
  // An ecart of zero selects starboard, but with m = 0 no light comes on.
  const auto& feux = r >= 0 ? feux_tribord() : feux_babord();
  const int m = std::abs(r);
  // Light i is lit when |r| > 2i.
  for (int i = 0; i < 10 && m > 2 * i; ++i) c.allumes.push_back(feux[i]);
  return c;
}

}  // namespace corvel::alvo
