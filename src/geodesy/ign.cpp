#include "geodesy/ign.hpp"

#include <cmath>

namespace corvel::geodesy {

double ArgTh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }

double LatitudeIsometrique(double phi, double e) {
  // ln tan(pi/4 + phi/2) is atanh(sin phi), and (e/2) ln((1 - e s)/(1 + e s))
  // is -e atanh(e s): the same value for a third of the cost.
  const double s = std::sin(phi);
  return ArgTh(s) - e * ArgTh(e * s);
}

double LatitudeDepuisIsometrique(double l, double e) {
  const double el = std::exp(l);
  double phi = 2 * std::atan(el) - kPi / 2;
  for (int i = 0; i < kIterationsMax; ++i) {
    const double es = e * std::sin(phi);
    const double suivant = 2 * std::atan(std::pow((1 + es) / (1 - es), e / 2) * el) - kPi / 2;
    const bool fini = std::fabs(phi - suivant) < 1e-11;
    phi = suivant;
    if (fini || !std::isfinite(phi)) break;
  }
  return phi;
}

double GrandeNormale(double phi, double a, double e) {
  const double s = std::sin(phi);
  return a / std::sqrt(1 - e * e * s * s);
}

Cartesien GeographiqueVersCartesien(double phi, double lambda, double h, double a, double e) {
  const double n = GrandeNormale(phi, a, e);
  return {(n + h) * std::cos(phi) * std::cos(lambda), (n + h) * std::cos(phi) * std::sin(lambda),
          (n * (1 - e * e) + h) * std::sin(phi)};
}

void CartesienVersGeographique(const Cartesien& c, double a, double e, double& phi, double& lambda) {
  const double e2 = e * e;
  lambda = std::atan2(c.y, c.x);
  const double p = std::sqrt(c.x * c.x + c.y * c.y);
  const double r = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  phi = std::atan(c.z / p / (1 - a * e2 / r));
  for (int i = 0; i < kIterationsMax; ++i) {
    const double s = std::sin(phi);
    const double suivant = std::atan(c.z / p / (1 - a * e2 * std::cos(phi) / (p * std::sqrt(1 - e2 * s * s))));
    const bool fini = std::fabs(phi - suivant) < 1e-11;
    phi = suivant;
    if (fini || !std::isfinite(phi)) break;
  }
}

namespace {
constexpr double kSecondeVersRad = kPi / 180 / 60 / 60;
}

Cartesien AppliquerSimilitude(const Similitude& s, const Cartesien& c) {
  const double d = s.d / 1000000;
  const double rx = s.rx * kSecondeVersRad, ry = s.ry * kSecondeVersRad, rz = s.rz * kSecondeVersRad;
  return {s.tx + (1 + d) * c.x - rz * c.y + ry * c.z, s.ty + (1 + d) * c.y + rz * c.x - rx * c.z,
          s.tz + (1 + d) * c.z - ry * c.x + rx * c.y};
}

Cartesien InverserSimilitude(const Similitude& s, const Cartesien& u) {
  const double d = s.d / 1000000;
  const double rx = s.rx * kSecondeVersRad, ry = s.ry * kSecondeVersRad, rz = s.rz * kSecondeVersRad;
  const double x = u.x - s.tx, y = u.y - s.ty, z = u.z - s.tz;
  return {x * (1 - d) + rz * y - ry * z, y * (1 - d) - rz * x + rx * z, z * (1 - d) + ry * x - rx * y};
}

}  // namespace corvel::geodesy
