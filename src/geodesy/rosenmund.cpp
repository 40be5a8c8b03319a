#include "geodesy/rosenmund.hpp"

#include <cmath>

#include "geodesy/ign.hpp"

namespace corvel::geodesy {

TRosenmund::TRosenmund() { Declarer({"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TRosenmund::CalculerConstantes() {
  const double phi0 = Angle(1), e = E(), e2 = e * e, s = std::sin(phi0);
  r_ = A() * std::sqrt(1 - e2) / (1 - e2 * s * s);
  alpha_ = std::sqrt(1 + e2 * std::pow(std::cos(phi0), 4) / (1 - e2));
  b0_ = std::asin(s / alpha_);
  k_ = LatitudeIsometrique(b0_, 0) - alpha_ * LatitudeIsometrique(phi0, 0) +
       alpha_ * e / 2 * std::log((1 + e * s) / (1 - e * s));
}

void TRosenmund::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double e = E(), s = std::sin(phi);
  const double sv = alpha_ * LatitudeIsometrique(phi, 0) - alpha_ * e / 2 * std::log((1 + e * s) / (1 - e * s)) + k_;
  const double b = 2 * (std::atan(std::exp(sv)) - kPi / 4);
  const double l = alpha_ * (lambda - Angle(0));
  const double bb = std::asin(std::cos(b0_) * std::sin(b) - std::sin(b0_) * std::cos(b) * std::cos(l));
  const double lb = std::atan(std::sin(l) / (std::sin(b0_) * std::tan(b) + std::cos(b0_) * std::cos(l)));
  est = Reel(0) + r_ * lb;
  nord = Reel(1) + r_ / 2 * std::log((1 + std::sin(bb)) / (1 - std::sin(bb)));
}

void TRosenmund::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double e = E();
  const double lb = (est - Reel(0)) / r_;
  const double bb = 2 * (std::atan(std::exp((nord - Reel(1)) / r_)) - kPi / 4);
  const double b = std::asin(std::cos(b0_) * std::sin(bb) + std::sin(b0_) * std::cos(bb) * std::cos(lb));
  lambda = Angle(0) + std::atan(std::sin(lb) / (std::cos(b0_) * std::cos(lb) - std::sin(b0_) * std::tan(bb))) / alpha_;
  const double base = (LatitudeIsometrique(b, 0) - k_) / alpha_;
  phi = b;
  for (int i = 0; i < kIterationsMax; ++i) {
    const double suivant =
        2 * std::atan(std::exp(base + e * LatitudeIsometrique(std::asin(e * std::sin(phi)), 0))) - kPi / 2;
    const bool fini = std::fabs(phi - suivant) < 1e-11;
    phi = suivant;
    if (fini || !std::isfinite(phi)) break;
  }
}

}  // namespace corvel::geodesy
