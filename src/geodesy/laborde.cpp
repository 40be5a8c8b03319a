#include "geodesy/laborde.hpp"

#include <cmath>

#include "geodesy/ign.hpp"

namespace corvel::geodesy {

TLaborde::TLaborde() { Declarer({"n1", "n2", "c", "X0", "Y0"}, {}, {"LandaC"}, {}); }

void TLaborde::CalculerConstantes() {
  n1_ = Reel(0);
  n2_ = Reel(1);
  c_ = Reel(2);
  xs_ = Reel(3);
  ys_ = Reel(4);
  lambda_c_ = Angle(0);
}

void TLaborde::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double gl = c_ + n1_ * LatitudeIsometrique(phi, E());
  const double ls = n1_ * (lambda - lambda_c_);
  est = xs_ + n2_ * LatitudeIsometrique(std::asin(std::sin(ls) / std::cosh(gl)), 0);
  nord = ys_ + n2_ * std::atan(std::sinh(gl) / std::cos(ls));
}

void TLaborde::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double x = (est - xs_) / n2_, y = (nord - ys_) / n2_;
  lambda = lambda_c_ + std::atan(std::sinh(x) / std::cos(y)) / n1_;
  const double l = (LatitudeIsometrique(std::asin(std::sin(y) / std::cosh(x)), 0) - c_) / n1_;
  phi = LatitudeDepuisIsometrique(l, E());
}

TLaborde_reel::TLaborde_reel() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TLaborde_courbure::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1), e = E(), e2 = e * e, s = std::sin(phi0);
  n1_ = std::sqrt(1 + e2 * std::pow(std::cos(phi0), 4) / (1 - e2));
  const double phis0 = std::asin(s / n1_);
  c_ = LatitudeIsometrique(phis0, 0) - n1_ * LatitudeIsometrique(phi0, e);
  n2_ = k0 * A() * std::sqrt(1 - e2) / (1 - e2 * s * s);
  xs_ = Reel(1);
  ys_ = Reel(2) - n2_ * phis0;
  lambda_c_ = Angle(0);
}

void TLaborde_equatoriale::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1), e = E(), s = std::sin(phi0);
  const double chi0 = LatitudeDepuisIsometrique(LatitudeIsometrique(phi0, e), 0);
  n1_ = 1;
  c_ = 0;
  n2_ = k0 * A() * std::cos(phi0) / (std::sqrt(1 - e * e * s * s) * std::cos(chi0));
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

void TLaborde_bitan::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1);
  n1_ = 1;
  c_ = LatitudeIsometrique(phi0, 0) - LatitudeIsometrique(phi0, E());
  n2_ = k0 * GrandeNormale(phi0, A(), E());
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

TLabordeOblic::TLabordeOblic() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0", "Theta0"}, {}); }

void TLabordeOblic::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1), theta0 = Angle(2), e = E(), e2 = e * e, s = std::sin(phi0);
  r_ = k0 * A() * std::sqrt(1 - e2) / (1 - e2 * s * s);
  phis_ = std::atan(std::tan(phi0) * std::sqrt((1 - e2) / (1 - e2 * s * s)));
  alpha_ = std::sqrt(1 + e2 * std::pow(std::cos(phi0), 4) / (1 - e2));
  k_ = std::sqrt(std::pow((1 - e * s) / (1 + e * s), e) * (1 + s) / (1 - s));
  c1_ = (1 - std::cos(2 * theta0)) / 12;
  c2_ = std::sin(2 * theta0) / 12;
}

void TLabordeOblic::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double e = E(), s = std::sin(phi);
  const double q = std::sqrt(std::pow((1 - e * s) / (1 + e * s), e) * (1 + s) / (1 - s));
  const double phip = 2 * std::atan(std::pow(q / k_, alpha_) * std::tan(kPi / 4 + phis_ / 2)) - kPi / 2;
  const double lp = alpha_ * (lambda - Angle(0));
  const double cs = std::cos(phip) * std::sin(lp);
  const double u = 0.5 * std::log((1 + cs) / (1 - cs));
  double v = std::atan(std::tan(phip) / std::cos(lp)) - phis_;
  if (std::cos(lp) < 0) v += kPi;
  const double gu = u * (3 * v * v - u * u);
  const double gv = v * (v * v - 3 * u * u);
  est = Reel(1) + r_ * (u + c1_ * gu + c2_ * gv);
  nord = Reel(2) + r_ * (v - c2_ * gu + c1_ * gv);
}

void TLabordeOblic::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double x = (est - Reel(1)) / r_, y = (nord - Reel(2)) / r_;
  double u = x, v = y;
  for (int i = 0; i < kIterationsMax; ++i) {
    const double gu = u * (3 * v * v - u * u);
    const double gv = v * (v * v - 3 * u * u);
    const double w = u + c1_ * gu + c2_ * gv - x;
    const double r = v - c2_ * gu + c1_ * gv - y;
    const double g = 1 + 3 * c1_ * (v * v - u * u) - 6 * c2_ * u * v;
    const double h = 3 * c2_ * (v * v - u * u) + 6 * c1_ * u * v;
    const double d = g * g + h * h;
    const double du = -(g * w - h * r) / d;
    const double dv = -(g * r + h * w) / d;
    u += du;
    v += dv;
    if (!(std::fabs(du) + std::fabs(dv) >= 1e-5 / r_)) break;
  }
  const double e = E();
  lambda = Angle(0) + std::atan(std::sinh(u) / std::cos(v + phis_)) / alpha_;
  const double phip = std::asin(std::sin(v + phis_) / std::cosh(u));
  const double t = k_ * std::pow(std::tan(kPi / 4 + phip / 2) / std::tan(kPi / 4 + phis_ / 2), 1 / alpha_);
  phi = phip;
  for (int i = 0; i < kIterationsMax; ++i) {
    const double es = e * std::sin(phi);
    const double correction = 2 * std::atan(std::pow((1 + es) / (1 - es), e / 2) * t) - kPi / 2 - phi;
    phi += correction;
    if (!(std::fabs(correction) >= 1e-15)) break;
  }
}

}  // namespace corvel::geodesy
