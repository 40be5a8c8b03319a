/*
 * Performs the gauges' arithmetic from an Echelle of step a starting at b. It produces label
 * texts, needle tips on the radius-100 plot, thermometer bar heights and compass strip offsets.
 * Every pixel or tip value goes through arrondi, which rounds half to even.
 */
#include "repetiteurs/echelles.hpp"

#include <cmath>
#include <numbers>

#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

using shared::round_half_even_int;

namespace {

int arrondi(double v) { return static_cast<int>(round_half_even_int(v)); }

}  // namespace

std::string texte_nombre(double v) {
  // Two decimals are more than any instrument gives; a computed value must
  // not print fifteen.
  v = shared::round_decimals(v, 2);
  // -0.0 compares equal to 0.0, so this replaces a negative zero with a positive one.
  if (v == 0.0) v = 0.0;  // no "-0"
  return shared::format_general(v, shared::kVirgule);
}

std::array<std::string, 9> etiquettes_cadran(const Echelle& e, bool vent_reel) {
  std::array<std::string, 9> t;
  for (int i = 0; i < 9; ++i) t[i] = texte_nombre(std::fabs(e.b + i * e.a));
  // A comma expression that overwrites the first four labels.
  if (vent_reel) t[0] = "240", t[1] = "270", t[2] = "300", t[3] = "330";
  return t;
}

Pointe pointe_cadran(const Echelle& e, double v) {
  // With a = 10 and b = 0: L = -20, H = 120, E = 10, F = 70, G = 70.
  const double L = e.b - 2 * e.a, H = 12 * e.a, E = e.b + e.a, F = e.b + 7 * e.a, G = (H - L) / 2;
  // Non-finite values, values outside (L, H) and a zero step (F == E) point straight down.
  if (!std::isfinite(v) || v <= L || v >= H || F == E) return {0, -100};
  auto phi = [&](double u) { return std::numbers::pi * (u - E) / (F - E) - std::numbers::pi / 2; };
  if (v >= E && v <= F) {
    const double p = phi(v);
    // With the values above, v = 40 gives phi = 0, so the tip is (0, 100); v = 10 gives (-100, 0).
    return {arrondi(100 * std::sin(p)), arrondi(100 * std::cos(p))};
  }
  // Above F the value is mirrored about F: v = 100 becomes 40, phi = 0, so the tip is (0, -100).
  const double p = phi(v > F ? 2 * F - v : G - v);
  return {arrondi(100 * std::sin(p)), arrondi(-100 * std::cos(p))};
}

double angle_vent(double v) {
  if (!std::isfinite(v)) return v;
  // fmod keeps the sign: -30 becomes 330, 360 becomes 0 and 725 becomes 5.
  const double r = std::fmod(v, 360.0);
  return r < 0 ? r + 360.0 : r;
}

double bas_demi(const Echelle& e) { return e.b - e.a; }
double haut_demi(const Echelle& e) { return e.b + 5 * e.a; }

std::array<std::string, 5> etiquettes_demi(const Echelle& e) {
  std::array<std::string, 5> t;
  for (int i = 0; i < 5; ++i) t[i] = texte_nombre(std::fabs(i * e.a + e.b));
  return t;
}

Pointe pointe_demi(const Echelle& e, double v, bool absolu) {
  if (absolu) v = std::fabs(v);
  const double lo = bas_demi(e), hi = haut_demi(e);
  if (!std::isfinite(v) || v <= lo) return {-100, 0};
  if (v >= hi) return {100, 0};
  // Maps lo..hi onto -90..90 degrees: with a = 10 and b = 0, lo = -10 and hi = 50, so v = 20 gives
  // 0 degrees and (0, 100).
  const double d = (180.0 * (v - lo) / (hi - lo) - 90.0) * std::numbers::pi / 180.0;
  return {arrondi(100 * std::sin(d)), arrondi(100 * std::cos(d))};
}

double bas_thermometre(const Echelle& e) { return e.b; }
double haut_thermometre(const Echelle& e) { return e.b + 8 * e.a + e.a / 2; }

std::array<std::string, 9> etiquettes_thermometre(const Echelle& e) {
  std::array<std::string, 9> t;
  for (int i = 0; i < 9; ++i) t[i] = texte_nombre(e.b + i * e.a);
  return t;
}

int hauteur_barre(const Echelle& e, double v) {
  const double lo = bas_thermometre(e), hi = haut_thermometre(e);
  // With a = 10 and b = 0, hi = 85; v = 42.5 gives 33.5 + 33 = 66.5, which rounds to 66 by ties to
  // even.
  return static_cast<int>(round_half_even_int((v - lo) * 67.0 / (hi - lo) + 33.0));
}

int bord_rose(double cap) {
  const double h = angle_vent(cap);
  // Heading 90: 270 x 2.3528 + 119 = 754.25, so the edge is -754.
  return -static_cast<int>(round_half_even_int((360.0 - h) * kPixelsParDegre + kDecalageRose));
}

double cap_sous_pixel(double x, int largeur) {
  // x = (360 - h) k + 119 + largeur / 2 under the lubber line.
  return angle_vent(360.0 - (x - kDecalageRose - largeur / 2.0) / kPixelsParDegre);
}

}  // namespace corvel::repetiteurs
