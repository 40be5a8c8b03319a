#pragma once
// Scale and needle arithmetic of the gauges, free of drawing. Needle tips are
// on a plot of radius 100 centred on (0, 0), y up, rounded to whole units.
#include <array>
#include <string>

namespace corvel::repetiteurs {

struct Pointe {
  int x = 0;
  int y = 0;
  bool operator==(const Pointe&) const = default;
};

// A scale of step a starting at b.
struct Echelle {
  double a = 1.0;
  double b = 0.0;
};

// ---- dial (TMoteur) ----
// The nine labels |b|, |b + a|, ... |b + 8a|; `vent_reel` puts 240, 270, 300
// and 330 in the first four, so the true-wind rose reads as a compass.
std::array<std::string, 9> etiquettes_cadran(const Echelle& e, bool vent_reel = false);
// One clockwise turn from b - 2a (bottom) through b + a (left), the top and
// b + 7a (right) back to 12a (bottom); outside it the needle points down.
Pointe pointe_cadran(const Echelle& e, double v);
// An angle of 360 (as the intake keeps it) is the top of a wind dial, not a
// value past its end.
double angle_vent(double v);

// ---- half-dial (Tdemi_analog) ----
double bas_demi(const Echelle& e);   // b - a
double haut_demi(const Echelle& e);  // b + 5a
std::array<std::string, 5> etiquettes_demi(const Echelle& e);
// Left at or below the low end, up in the middle, right at or above the top;
// `absolu` takes |v|.
Pointe pointe_demi(const Echelle& e, double v, bool absolu);

// ---- thermometer (TTemperature) ----
double bas_thermometre(const Echelle& e);   // b
double haut_thermometre(const Echelle& e);  // b + 8.5a
std::array<std::string, 9> etiquettes_thermometre(const Echelle& e);
// (v - lo) x 67 / (hi - lo) + 33, rounded; the drawing keeps it within 0-100.
int hauteur_barre(const Echelle& e, double v);

// ---- compass (TCompas) ----
inline constexpr double kPixelsParDegre = 2.3527777777777778;  // 847 pixels a turn
inline constexpr int kDecalageRose = 119;
// Left edge of the rose strip for a heading (taken modulo 360).
int bord_rose(double cap);
// The heading read under strip pixel x when the strip's window is `largeur`
// wide and its lubber line in the middle: the inverse of bord_rose, used to
// draw the strip.
double cap_sous_pixel(double x, int largeur);

// Numbers as the gauges write them: at most two decimals, the shortest
// form, decimal comma.
std::string texte_nombre(double v);

}  // namespace corvel::repetiteurs
