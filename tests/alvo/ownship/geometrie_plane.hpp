#pragma once
// A flat-earth distance and course for tests near the equator, where one
// degree is 60 nautical miles both ways: the vector arithmetic under test
// then has results that are easy to state.
#include <cmath>
#include <numbers>

#include "alvo/ownship/vtrack.hpp"

inline corvel::alvo::ownship::DistanceCap plan(const corvel::shared::t_position& a,
                                               const corvel::shared::t_position& b) {
  const double dn = (b.latitude - a.latitude) * 60.0;
  const double de = (b.longitude - a.longitude) * 60.0;
  double cap = std::atan2(de, dn) * 180.0 / std::numbers::pi;
  if (cap < 0) cap += 360.0;
  return {std::hypot(dn, de), cap};
}
