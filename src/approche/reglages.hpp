#pragma once
// The display's settings in the registry (key Software\Corvel, section
// "ALVO"): the steady-bearing check ("ecart_relevement" degrees 0-20,
// "ecart_dth" seconds 0-300) and the closest-approach limits ("cpa_mini"
// nautical miles 0-20, "tcpa_maxi" minutes 0-240, decimal texts). Values out
// of range or unreadable read as their defaults.
#include "approche/collision.hpp"

namespace corvel::platform {
class Registry;
}

namespace corvel::approche {

inline constexpr int kEcartRelevementMaxi = 20;
inline constexpr int kEcartDthMaxi = 300;

struct Reglages {
  int ecart_relevement = 1;  // degrees
  int ecart_dth = 60;        // seconds
  double cpa_mini = 0.5;     // nautical miles
  double tcpa_maxi = 12.0;   // minutes

  ReglagesDetection detection() const {
    return {static_cast<double>(ecart_relevement), ecart_dth / 86400.0};
  }
};

Reglages lire_reglages(const platform::Registry& registre);
// Stores the two check values, bounded to their ranges.
void ecrire_detection(platform::Registry& registre, int ecart_relevement, int ecart_dth);

}  // namespace corvel::approche
