#include "geodesy/stereographic.hpp"

#include <cmath>

#include "geodesy/ign.hpp"

namespace corvel::geodesy {

TStereographic::TStereographic() { Declarer({"n1", "n2", "c", "X0", "Y0"}, {}, {"LandaC", "PhiC"}, {}); }

void TStereographic::CalculerConstantes() {
  n1_ = Reel(0);
  n2_ = Reel(1);
  c_ = Reel(2);
  xs_ = Reel(3);
  ys_ = Reel(4);
  lambda_c_ = Angle(0);
  phi_c_ = Angle(1);
}

void TStereographic::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double gphi = 2 * std::atan(std::exp(c_ + n1_ * LatitudeIsometrique(phi, E()))) - kPi / 2;
  const double ls = n1_ * (lambda - lambda_c_);
  const double sc = std::sin(phi_c_), cc = std::cos(phi_c_);
  const double cosz = sc * std::sin(gphi) + cc * std::cos(gphi) * std::cos(ls);
  est = xs_ + 2 * n2_ * std::cos(gphi) * std::sin(ls) / (1 + cosz);
  nord = ys_ + 2 * n2_ * (cc * std::sin(gphi) - sc * std::cos(gphi) * std::cos(ls)) / (1 + cosz);
}

void TStereographic::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double x = est - xs_, y = ys_ - nord;
  const double rho = std::sqrt(x * x + y * y);
  // atan2 rather than 2 atan(x / (y + rho)), which is 0/0 due north of the centre.
  const double azimut = rho < 1e-11 ? 0.0 : std::atan2(x, y);
  const double delta = 2 * std::atan(rho / (2 * n2_));
  // Point seen from the centre as a pole, then turned so the centre sits at phi_c.
  const double px = -std::sin(delta) * std::cos(azimut);
  const double py = std::sin(delta) * std::sin(azimut);
  const double pz = std::cos(delta);
  const double sc = std::sin(phi_c_), cc = std::cos(phi_c_);
  const double gx = -px * sc + pz * cc;
  const double gy = py;
  const double gz = px * cc + pz * sc;
  const double r = std::sqrt(gx * gx + gy * gy);
  double ls = 0, gphi = 0;
  if (r < 1e-11) {
    gphi = gz < 0 ? -kPi / 2 : kPi / 2;
  } else {
    ls = std::atan2(gy, gx);
    gphi = std::atan(gz / r);
  }
  lambda = lambda_c_ + ls / n1_;
  phi = LatitudeDepuisIsometrique((LatitudeIsometrique(gphi, 0) - c_) / n1_, E());
}

TStereo_reel::TStereo_reel() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TStereo_courbure::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1), e = E(), e2 = e * e, s = std::sin(phi0);
  n1_ = std::sqrt(1 + e2 * std::pow(std::cos(phi0), 4) / (1 - e2));
  // The centre is the sphere latitude of phi0, so that the origin maps to (X0, Y0).
  phi_c_ = std::asin(s / n1_);
  c_ = LatitudeIsometrique(phi_c_, 0) - n1_ * LatitudeIsometrique(phi0, e);
  n2_ = k0 * A() * std::sqrt(1 - e2) / (1 - e2 * s * s);
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

void TStereo_equatoriale::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1), e = E(), s = std::sin(phi0);
  const double chi0 = LatitudeDepuisIsometrique(LatitudeIsometrique(phi0, e), 0);
  n1_ = 1;
  c_ = 0;
  n2_ = k0 * A() * std::cos(phi0) / (std::sqrt(1 - e * e * s * s) * std::cos(chi0));
  phi_c_ = chi0;
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

void TStereo_bitan::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1);
  n1_ = 1;
  c_ = LatitudeIsometrique(phi0, 0) - LatitudeIsometrique(phi0, E());
  n2_ = k0 * GrandeNormale(phi0, A(), E());
  phi_c_ = phi0;
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

TStereo_polaire::TStereo_polaire() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0"}, {"Sud"}); }

void TStereo_polaire::CalculerConstantes() {
  const double k0 = Reel(0), e = E();
  n1_ = 1;
  c_ = 0;
  n2_ = k0 * A() / std::sqrt(1 - e * e) * std::pow((1 - e) / (1 + e), e / 2);
  phi_c_ = Booleen(0) ? -kPi / 2 : kPi / 2;
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

}  // namespace corvel::geodesy
