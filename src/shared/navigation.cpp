#include "shared/navigation.hpp"

#include <cmath>
#include <numbers>

#include "shared/rounding.hpp"

namespace corvel::shared {
namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kMinutesParDemiTour = 10800.0;
constexpr double kMinutesParTour = 21600.0;
constexpr double kQuartDeTour = 5400.0;
// 89 deg 59': dead reckoning never reaches the pole.
constexpr double kLatitudeMax = 5399.0;
constexpr double kGarde = 1e-6;
}  // namespace

int ecart_angle(double a, double b) {
  double ra = round_half_even(a);
  double rb = round_half_even(b);
  if (rb == 360.0) rb = 0.0;
  if (rb > ra) ra += 360.0;
  double d = ra - rb;
  if (d > 180.0) d -= 360.0;
  return static_cast<int>(round_half_even_int(d));
}

DecalageEcran vecteur_ecran(int longueur, double borne_basse, double borne_haute, double v) {
  if (!(v > borne_basse) || !(v < borne_haute)) return {0, -longueur};
  const double demi = (borne_haute - borne_basse) / 2.0;
  const double angle = (v - borne_basse) * (kPi / demi);
  const double len = static_cast<double>(longueur);
  return {static_cast<int>(-round_half_even_int(len * std::sin(angle))),
          static_cast<int>(-round_half_even_int(len * std::cos(angle)))};
}

void controle_vitesse_cap(t_vecteur& v) {
  if (!(v.longueur >= 0.0 && v.longueur <= 100.0)) v.longueur = 0.0;
  if (!(v.direction >= 0.0 && v.direction <= 360.0)) v.direction = 0.0;
}

double arctan_minutes(double y) { return std::atan(y) * kMinutesParDemiTour / kPi; }

double arcsin_minutes(double x) {
  double s = std::sqrt(std::fabs(1.0 - x * x));
  if (s == 0.0) s = kGarde;
  return arctan_minutes(x / s);
}

double arccos_minutes(double x) {
  if (x == 0.0) x = kGarde;
  return arctan_minutes(std::sqrt(std::fabs(1.0 - x * x)) / x);
}

double sin_minutes(double minutes) { return std::sin(minutes * kPi / kMinutesParDemiTour); }
double cos_minutes(double minutes) { return std::cos(minutes * kPi / kMinutesParDemiTour); }

void degres_vers_minutes(t_position& p) {
  p.latitude *= 60.0;
  p.longitude = -(p.longitude * 60.0);
}

void minutes_vers_degres(t_position& p) {
  p.latitude /= 60.0;
  p.longitude = -(p.longitude / 60.0);
}

Orthodromie distance_orthodromique(const t_position& a, const t_position& b) {
  t_position ma = a;
  t_position mb = b;
  degres_vers_minutes(ma);
  degres_vers_minutes(mb);
  Orthodromie o;
  o.delta_lambda = mb.longitude - ma.longitude;
  o.terme_arcsin = arcsin_minutes(sin_minutes(ma.latitude) * sin_minutes(mb.latitude) +
                                  cos_minutes(ma.latitude) * cos_minutes(mb.latitude) *
                                      cos_minutes(o.delta_lambda));
  o.distance = std::fabs(kQuartDeTour - o.terme_arcsin);
  return o;
}

t_position estime(const t_position& p, const t_vecteur& v) {
  if (v.longueur == 0.0) return p;
  const double cap = v.direction * 60.0;
  t_position m = p;
  degres_vers_minutes(m);
  const double d_phi = v.longueur * cos_minutes(cap);
  const double d_lambda = v.longueur * sin_minutes(cap) / cos_minutes(m.latitude);
  double phi = m.latitude + d_phi;
  double lambda = m.longitude - d_lambda;
  if (std::fabs(lambda) > kMinutesParDemiTour) {
    // Near the pole the departure can span several turns: fold all of them,
    // not just one, so the longitude always lands in [-180, 180].
    lambda = std::fmod(lambda, kMinutesParTour);
    if (lambda > kMinutesParDemiTour) lambda -= kMinutesParTour;
    else if (lambda < -kMinutesParDemiTour) lambda += kMinutesParTour;
  }
  if (std::fabs(phi) > kQuartDeTour) phi = phi > 0.0 ? kLatitudeMax : -kLatitudeMax;
  t_position r{phi, lambda};
  minutes_vers_degres(r);
  return r;
}

std::optional<double> cap_magnetique(double cap_vrai, const VariationMagnetique& variation) {
  if (!variation.connue()) return std::nullopt;
  double m = cap_vrai - variation.degres();
  if (m > 360.0) m -= 360.0;
  if (m < 0.0) m += 360.0;
  return m;
}

}  // namespace corvel::shared
