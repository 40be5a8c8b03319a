#pragma once
// Navigation arithmetic of the suite (Unit_STD_ALVO): angles in minutes of
// arc, great-circle distance, dead reckoning, angle differences, the screen
// vector of a bearing and the true-to-magnetic conversion. One nautical mile
// is one minute of arc.
#include <optional>

#include "shared/types.hpp"

namespace corvel::shared {

// Whole signed difference a - b in degrees, in (-180, 180], both rounded first.
int ecart_angle(double a, double b);

struct DecalageEcran {
  int dx = 0;
  int dy = 0;
  bool operator==(const DecalageEcran&) const = default;
};
// Screen offset (y down) of a vector of `longueur` pixels at angle v within
// the range [borne_basse, borne_haute) (callers pass 0 and 360):
// (-round(len sin v), -round(len cos v)); v at or outside the bounds gives
// (0, -len). A vector along heading h is drawn with v = 360 - h.
DecalageEcran vecteur_ecran(int longueur, double borne_basse, double borne_haute, double v);

// A length outside [0, 100] becomes 0, a direction outside [0, 360] becomes 0
// (values that are not numbers as well).
void controle_vitesse_cap(t_vecteur& v);

double arctan_minutes(double y);
// Through the arctangent of x / sqrt|1 - x^2| (10^-6 when that is 0).
double arcsin_minutes(double x);
// Through the arctangent of sqrt|1 - x^2| / x (x taken as 10^-6 when 0): the
// result keeps the sign of x and lies in (-5400, 5400).
double arccos_minutes(double x);
double sin_minutes(double minutes);
double cos_minutes(double minutes);

// Positions in minutes of arc with the longitude sign reversed (west
// positive), and back.
void degres_vers_minutes(t_position& p);
void minutes_vers_degres(t_position& p);

struct Orthodromie {
  double distance = 0.0;      // nautical miles
  double terme_arcsin = 0.0;  // e: the arcsine term, minutes of arc
  double delta_lambda = 0.0;  // longitude difference B - A, minutes, west positive
};
// Great-circle distance between two positions in decimal degrees: |5400 - e|,
// e = arcsin(sin phiA sin phiB + cos phiA cos phiB cos dLambda). A point and
// itself give a value close to 0.
Orthodromie distance_orthodromique(const t_position& a, const t_position& b);

// Dead reckoning from p (decimal degrees) along v (distance in nautical
// miles, course in degrees), plane sailing with the departure taken at the
// start latitude. The longitude is brought back into [-180, 180]; the
// latitude stops at 89 deg 59' north or south.
t_position estime(const t_position& p, const t_vecteur& v);

// The magnetic variation of the program that owns it (degrees, east
// positive; 0 means that no variation is known). The owner keeps one and
// hands it to the code that converts bearings.
class VariationMagnetique {
 public:
  VariationMagnetique() = default;
  explicit VariationMagnetique(double degres) : degres_(degres) {}
  double degres() const { return degres_; }
  void set_degres(double degres) { degres_ = degres; }
  bool connue() const { return degres_ != 0.0; }

 private:
  double degres_ = 0.0;
};

// The magnetic bearing of a true bearing, or nothing when no variation is
// known (the caller then keeps the true bearing and says so).
std::optional<double> cap_magnetique(double cap_vrai, const VariationMagnetique& variation);

}  // namespace corvel::shared
