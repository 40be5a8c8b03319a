#include "marees/tsmar.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "shared/rounding.hpp"

namespace corvel::marees {

const std::array<Composante, kNombreComposantes>& table_composantes() {
  static const std::array<Composante, kNombreComposantes> t = {{
      {"Sa", 0, 0, 1, 0, 0, 0},        {"K1", 1, 0, 1, 0, 0, 1},        {"O1", 1, -2, 1, 0, 0, -1},
      {"Q1", 1, -3, 1, 1, 0, -1},      {"P1", 1, 0, -1, 0, 0, 1},       {"O1 nodal", 1, -2, 1, 0, -1, -1},
      {"K1 nodal", 1, 0, 1, 0, 1, 1},  {"M2", 2, -2, 2, 0, 0, 0},       {"N2", 2, -3, 2, 1, 0, 0},
      {"S2", 2, 0, 0, 0, 0, 0},        {"2N2", 2, -4, 2, 2, 0, 0},      {"mu2", 2, -4, 4, 0, 0, 0},
      {"nu2", 2, -3, 4, -1, 0, 0},     {"L2", 2, -1, 2, -1, 0, 0},      {"K2", 2, 0, 2, 0, 0, 0},
      {"T2", 2, 0, -1, 0, 0, 0},       {"M2 nodal", 2, -2, 2, 0, -1, 0}, {"K2 nodal", 2, 0, 2, 0, 1, 0},
      {"MN4", 4, -5, 4, 1, 0, 0},      {"M4", 4, -4, 4, 0, 0, 0},       {"MS4", 4, -2, 2, 0, 0, 0},
  }};
  return t;
}

std::array<Onde, kNombreComposantes> ondes_du_port(const tsmar& m) {
  // Minor constituents follow their main one in fixed ratios and phases.
  const double sa = m.A(1), q1 = m.A(2), o1 = m.A(3), k1 = m.A(4), n2 = m.A(5), m2 = m.A(6), s2 = m.A(7);
  const double gsa = m.A(11), gq1 = m.A(12), go1 = m.A(13), gk1 = m.A(14), gn2 = m.A(15), gm2 = m.A(16),
               gs2 = m.A(17);
  return {{
      {sa, gsa},
      {k1, gk1},
      {o1, go1},
      {q1, gq1},
      {-k1 / 3, gk1},
      {o1 * 10 / 53, go1},
      {k1 * 5 / 37, gk1},
      {m2, gm2},
      {n2, gn2},
      {s2, gs2},
      {n2 * 5 / 38, gn2},
      {n2 * 10 / 63, gn2},
      {n2 * 10 / 53, gn2},
      {-m2 / 35, gm2},
      {s2 * 10 / 37, gs2},
      {s2 / 17, gs2 - 283},
      {-m2 / 27, gm2},
      {s2 / 12, gs2},
      {m.A(8), m.A(18)},
      {m.A(9), m.A(19)},
      {m.A(10), m.A(20)},
  }};
}

Arguments arguments(int annee, int mois, int jour, double t, double a23) {
  // January and February count as months 13 and 14 of the year before.
  const int e = static_cast<int>(std::trunc(1.0 / (mois + 1) + 0.7));
  Arguments r;
  r.D = std::trunc((mois + 12 * e + 1) * 30.6001) + std::trunc((annee - e) * 365.25) + jour + t / 24 - 723258 + a23;
  r.s = 13.17639673 * r.D + 78.16;
  r.h = 0.98564734 * r.D + 279.82;
  r.p = 0.11140408 * r.D + 349.5;
  r.N = 0.05295392 * r.D + 208.1;
  return r;
}

Predicteur::Predicteur(tsmar m) : m_(std::move(m)), ondes_(ondes_du_port(m_)) {}

double Predicteur::somme(double x) const {
  const double t = x + m_.A(22) - m_.decalage_ut;
  const auto g = arguments(m_.annee, m_.mois, m_.jour, t, m_.A(23));
  constexpr double rad = std::numbers::pi / 180;
  double total = m_.A(21);
  const auto& table = table_composantes();
  for (int k = 0; k < kNombreComposantes; ++k) {
    const auto& c = table[k];
    // Reduced first: D grows to thousands of days, s to tens of thousands of degrees.
    const double v = std::fmod(c.n * 15.0 * t + c.cs * g.s + c.ch * g.h + c.cp * g.p + c.cN * g.N + c.c90 * 90.0 -
                                   ondes_[k].phase,
                               360.0);
    total += ondes_[k].amplitude * std::cos(v * rad);
  }
  return total;
}

double Predicteur::hauteur(double x) const {
  return m_.A(24) + shared::round_half_even(somme(x) / 10) / 100;
}

}  // namespace corvel::marees
