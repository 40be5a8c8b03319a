#include "approche/echelle.hpp"

#include <algorithm>
#include <cmath>

#include "shared/decimal_text.hpp"

namespace corvel::approche {

int borner_position(int position) { return std::clamp(position, kPositionMini, kPositionMaxi); }

int position_automatique(double d) {
  if (!std::isfinite(d) || d < 0) d = 0;
  // Past 19.95 nm the sum no longer fits an int comparison once rounded, so
  // the distance is bounded before rounding.
  d = std::min(d, 1000.0);
  const int k = d <= 0.05 ? 0 : d <= 0.5 ? 3 : d <= 1 ? 10 : 20;
  return borner_position(k + static_cast<int>(std::lround(d / 0.05)));
}

int position_bouton(int milles) { return borner_position(milles * 20); }

double echelle(int position) { return borner_position(position) / 10.0; }

std::string texte_rayon(int position) { return shared::format_general(echelle(position) / 2.0) + " nm"; }

double pas_anneaux(double s) { return s >= 10 ? 5.0 : 1.0; }

}  // namespace corvel::approche
