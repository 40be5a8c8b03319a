#include "geodesy/newzealand.hpp"

#include <complex>

namespace corvel::geodesy {

namespace {

using Complexe = std::complex<double>;

constexpr double kA[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                           -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
const Complexe kB[6] = {{0.7557853228, 0.0},       {0.249204646, 0.003371507}, {-0.001541739, 0.041058560},
                        {-0.10162907, 0.01727609}, {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
const Complexe kC[6] = {{1.3231270439, 0.0},       {-0.577245789, -0.007809598}, {0.508307513, -0.112208952},
                        {-0.15094762, 0.18200602}, {1.01418179, 1.64497696},     {1.9660549, 2.5127645}};
constexpr double kD[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                          0.007317,     0.01220,      0.00394,     -0.0013};
// Radians to seconds of arc, times 1e-5.
constexpr double kRadVersSec5 = 2.062648062470963551564733573;

}  // namespace

TNewZealand::TNewZealand() { Declarer({"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TNewZealand::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double dphi = (phi - Angle(1)) * kRadVersSec5;
  double dpsi = 0, p = 1;
  for (double a : kA) {
    p *= dphi;
    dpsi += a * p;
  }
  const Complexe zeta(dpsi, lambda - Angle(0));
  Complexe z = 0, zn = 1;
  for (const auto& b : kB) {
    zn *= zeta;
    z += b * zn;
  }
  nord = Reel(1) + A() * z.real();
  est = Reel(0) + A() * z.imag();
}

void TNewZealand::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const Complexe z((nord - Reel(1)) / A(), (est - Reel(0)) / A());
  Complexe zeta = 0, zn = 1;
  for (const auto& c : kC) {
    zn *= z;
    zeta += c * zn;
  }
  for (int pas = 0; pas < 2; ++pas) {
    Complexe num = z, den = 0, puissance = 1;  // puissance = zeta^(n-1)
    for (int n = 1; n <= 6; ++n) {
      den += static_cast<double>(n) * kB[n - 1] * puissance;
      puissance *= zeta;
      if (n >= 2) num += static_cast<double>(n - 1) * kB[n - 1] * puissance;
    }
    zeta = num / den;
  }
  double dphi = 0, p = 1;
  for (double d : kD) {
    p *= zeta.real();
    dphi += d * p;
  }
  phi = Angle(1) + dphi / kRadVersSec5;
  lambda = Angle(0) + zeta.imag();
}

}  // namespace corvel::geodesy
