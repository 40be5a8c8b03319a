#pragma once
// Rounding to a whole number goes to the nearest, ties to the even one
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the floating-point rounding mode
// of the thread. Every "round" of the suite goes through these helpers.
#include <cstdint>

namespace corvel::shared {

// Nearest whole number as a double, ties to even. NaN and infinities pass through.
double round_half_even(double x);

// Nearest whole number, ties to even, saturated to the 64-bit range (NaN gives 0).
std::int64_t round_half_even_int(double x);

// x rounded to `decimals` decimals: round_half_even(x * 10^decimals) / 10^decimals.
double round_decimals(double x, int decimals);

}  // namespace corvel::shared
