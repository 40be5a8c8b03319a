#include "geodesy/lambert.hpp"

#include <cmath>

namespace corvel::geodesy {

TLambert::TLambert() { Declarer({"n", "c", "X0", "Y0"}, {}, {"LandaC"}, {}); }

void TLambert::CalculerConstantes() {
  n_ = Reel(0);
  c_ = Reel(1);
  xs_ = Reel(2);
  ys_ = Reel(3);
  lambda_c_ = Angle(0);
}

void TLambert::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double r = c_ * std::exp(-n_ * LatitudeIsometrique(phi, E()));
  const double gamma = n_ * (lambda - lambda_c_);
  est = xs_ + r * std::sin(gamma);
  nord = ys_ - r * std::cos(gamma);
}

void TLambert::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double dx = est - xs_, dy = nord - ys_;
  const double r = std::sqrt(dx * dx + dy * dy);
  const double gamma = std::atan(dx / -dy);
  lambda = lambda_c_ + gamma / n_;
  phi = LatitudeDepuisIsometrique(-std::log(r / c_) / n_, E());
}

TLambert_tan::TLambert_tan() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TLambert_tan::CalculerConstantes() {
  const double k0 = Reel(0), phi0 = Angle(1);
  const double rho0 = k0 * GrandeNormale(phi0, A(), E()) / std::tan(phi0);
  n_ = std::sin(phi0);
  c_ = rho0 * std::exp(n_ * LatitudeIsometrique(phi0, E()));
  xs_ = Reel(1);
  ys_ = Reel(2) + rho0;
  lambda_c_ = Angle(0);
}

TLambert_sec::TLambert_sec() { Declarer({"X0", "Y0"}, {}, {"Landa0", "Phi0", "Phi1", "Phi2"}, {}); }

void TLambert_sec::CalculerConstantes() {
  const double phi0 = Angle(1), phi1 = Angle(2), phi2 = Angle(3);
  const double n1 = GrandeNormale(phi1, A(), E()) * std::cos(phi1);
  const double n2 = GrandeNormale(phi2, A(), E()) * std::cos(phi2);
  n_ = std::log(n2 / n1) / (LatitudeIsometrique(phi1, E()) - LatitudeIsometrique(phi2, E()));
  c_ = n1 / n_ * std::exp(n_ * LatitudeIsometrique(phi1, E()));
  xs_ = Reel(0);
  ys_ = std::fabs(phi0 - kPi / 2) < 1e-11 ? Reel(1) : Reel(1) + c_ * std::exp(-n_ * LatitudeIsometrique(phi0, E()));
  lambda_c_ = Angle(0);
}

}  // namespace corvel::geodesy
