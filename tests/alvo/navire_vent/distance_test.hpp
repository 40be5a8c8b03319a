#pragma once
// Bearing and distance as the program computes them, without a chart: the
// chart is only consulted for points closer than 0.001 NM, given course 0.
#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::navire_vent::test {

inline ownship::CalculDistanceCap distance_cap() {
  return [](const shared::t_position& a, const shared::t_position& b) {
    const auto o = shared::distance_orthodromique(a, b);
    if (o.distance <= 0.001) return ownship::DistanceCap{o.distance, 0.0};
    const auto d = charts::distance_et_cap(a, b, charts::t_carte{});
    return ownship::DistanceCap{d.distance, static_cast<double>(d.cap)};
  };
}

// Smallest difference between two bearings, degrees.
inline double ecart_cap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace corvel::alvo::navire_vent::test
