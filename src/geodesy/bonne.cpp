#include "geodesy/bonne.hpp"

#include <cmath>

namespace corvel::geodesy {

TBonne::TBonne() { Declarer({"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TBonne::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double phi1 = Angle(1);
  const double rho = 1 / std::tan(phi1) + phi1 - phi;
  const double theta = std::cos(phi) * (lambda - Angle(0)) / rho;
  est = Reel(0) + A() * rho * std::sin(theta);
  nord = Reel(1) - A() * rho * std::cos(theta);
}

void TBonne::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const double phi1 = Angle(1);
  const double x = (est - Reel(0)) / A(), y = (Reel(1) - nord) / A();
  const double rho = std::sqrt(x * x + y * y);
  const double theta = std::atan2(x, y);
  phi = 1 / std::tan(phi1) + phi1 - rho;
  lambda = Angle(0) + rho * theta / std::cos(phi);
}

}  // namespace corvel::geodesy
