#include "geodesy/hotine.hpp"

#include <cmath>

#include "geodesy/ign.hpp"

namespace corvel::geodesy {

THotine::THotine() { Declarer({"kC", "XC", "YC"}, {}, {"LandaC", "PhiC", "AlphaC"}, {}); }

void THotine::CalculerConstantes() {
  const double kc = Reel(0), lambdac = Angle(0), phic = Angle(1), alphac = Angle(2);
  const double e = E(), e2 = e * e, s = std::sin(phic), w = std::sqrt(1 - e2 * s * s);
  b_ = std::sqrt(1 + e2 * std::pow(std::cos(phic), 4) / (1 - e2));
  a_ = A() * b_ * std::sqrt(1 - e2) / (1 - e2 * s * s);
  const double lc = LatitudeIsometrique(phic, e);
  r_ = std::acosh(b_ * std::sqrt(1 - e2) / (std::cos(phic) * w)) - b_ * lc;
  sin_g0_ = std::sin(alphac) * A() * std::cos(phic) / (w * a_);
  cos_g0_ = std::sqrt(1 - sin_g0_ * sin_g0_);
  lambda0_ = std::asin(std::sinh(b_ * lc + r_) * sin_g0_ / cos_g0_) / b_ - lambdac;
  echelle_ = a_ * kc / b_;
}

void THotine::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double alphac = Angle(2);
  const double w = (-lambda - lambda0_) * b_;
  const double q = b_ * LatitudeIsometrique(phi, E()) + r_;
  const double u = echelle_ * std::atan((std::sinh(q) * cos_g0_ - std::sin(w) * sin_g0_) / std::cos(w));
  const double v = echelle_ / 2 *
                   std::log((std::cosh(q) - sin_g0_ * std::sinh(q) - std::sin(w) * cos_g0_) /
                            (std::cosh(q) + sin_g0_ * std::sinh(q) + std::sin(w) * cos_g0_));
  est = Reel(1) + v * std::cos(alphac) + u * std::sin(alphac);
  nord = Reel(2) + u * std::cos(alphac) - v * std::sin(alphac);
}

void THotine::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double alphac = Angle(2);
  const double dx = est - Reel(1), dy = nord - Reel(2);
  const double up = (dy * std::cos(alphac) + dx * std::sin(alphac)) / echelle_;
  const double vp = (dx * std::cos(alphac) - dy * std::sin(alphac)) / echelle_;
  const double l =
      (0.5 * std::log((std::cosh(vp) - std::sinh(vp) * sin_g0_ + std::sin(up) * cos_g0_) /
                      (std::cosh(vp) + std::sinh(vp) * sin_g0_ - std::sin(up) * cos_g0_)) -
       r_) /
      b_;
  const double chi = 2 * std::atan((std::exp(l) - 1) / (std::exp(l) + 1));
  lambda = std::atan((std::sinh(vp) * cos_g0_ + std::sin(up) * sin_g0_) / std::cos(up)) / b_ - lambda0_;
  const double e2 = E() * E(), e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double g = 0.12083333333333333333 * e6 + 0.14583333333333333333 * e4 + 0.07039930555555555556 * e8;
  const double ll = 0.058333333333333333334 * e6 + 0.07232142857142857143 * e8;
  const double o = 0.026531498015873015874 * e8;
  const double s1 = 2 * (e2 / 2 + 0.20833333333333333333 * e4 + e6 / 12 + 0.03611111111111111111 * e8 - 2 * g +
                         3 * ll - 4 * o);
  const double s2 = 8 * (g - 4 * ll + 10 * o);
  const double s3 = 32 * (ll - 6 * o);
  const double s4 = 128 * o;
  const double c2 = std::cos(chi) * std::cos(chi);
  phi = chi + std::sin(chi) * std::cos(chi) * (s1 + s2 * c2 + s3 * c2 * c2 + s4 * c2 * c2 * c2);
}

}  // namespace corvel::geodesy
