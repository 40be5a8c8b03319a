#include "shared/rounding.hpp"

#include <cmath>
#include <limits>

namespace corvel::shared {

double round_half_even(double x) {
  if (!std::isfinite(x)) return x;
  const double whole = std::floor(x);
  const double diff = x - whole;  // exact for doubles: whole and x share the exponent range
  if (diff < 0.5) return whole;
  if (diff > 0.5) return whole + 1.0;
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

std::int64_t round_half_even_int(double x) {
  if (std::isnan(x)) return 0;
  const double r = round_half_even(x);
  constexpr double kMax = 9223372036854775807.0;  // 2^63, rounded up as a double
  if (r >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (r < -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

double round_decimals(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return round_half_even(x * scale) / scale;
}

}  // namespace corvel::shared
