/*
 * Keeps a running minimum, maximum, sum and count of gauge values. NaN and infinities are ignored,
 * so they never reach the bounds or the mean. The mean is rounded to one decimal.
 */
#include "repetiteurs/extremes.hpp"

#include <cmath>

#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

void Extremes::ajouter(double v) {
  if (!std::isfinite(v)) return;
  if (v < bas_) bas_ = v;
  if (v > haut_) haut_ = v;
  somme_ += v;
  ++compte_;
}

std::optional<double> Extremes::moyenne() const {
  if (compte_ == 0) return std::nullopt;
  return shared::round_decimals(somme_ / compte_, 1);
}

}  // namespace corvel::repetiteurs
