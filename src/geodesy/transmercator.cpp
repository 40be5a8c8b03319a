#include "geodesy/transmercator.hpp"

#include <cmath>
#include <complex>

#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {

struct Series {
  double c[5];
};

Series CoefficientsDirects(double e) {
  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  return {{1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384,
           e2 / 8 - e4 / 96 - 9 * e6 / 1024 - 901 * e8 / 184320, 13 * e4 / 768 + 17 * e6 / 5120 - 311 * e8 / 737280,
           61 * e6 / 15360 + 899 * e8 / 430080, 49561 * e8 / 41287680}};
}

Series CoefficientsInverses(double e) {
  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  return {{1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384,
           e2 / 8 + e4 / 48 + 7 * e6 / 2048 + e8 / 61440, e4 / 768 + 3 * e6 / 1280 + 559 * e8 / 368640,
           17 * e6 / 30720 + 283 * e8 / 430080, 4397 * e8 / 41287680}};
}

}  // namespace

double ArcMeridien(double phi, double e) {
  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double d1 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384;
  const double d2 = -3 * e2 / 8 - 3 * e4 / 32 - 45 * e6 / 1024 - 105 * e8 / 4096;
  const double d3 = 15 * e4 / 256 + 45 * e6 / 1024 + 525 * e8 / 16384;
  const double d4 = -35 * e6 / 3072 - 175 * e8 / 12288;
  const double d5 = 315 * e8 / 131072;
  return d1 * phi + d2 * std::sin(2 * phi) + d3 * std::sin(4 * phi) + d4 * std::sin(6 * phi) +
         d5 * std::sin(8 * phi);
}

TTransverseMercatorBrut::TTransverseMercatorBrut() { Declarer({"n", "X0", "Y0"}, {}, {"LandaC"}, {}); }

void TTransverseMercatorBrut::CalculerConstantes() {
  n_ = Reel(0);
  xs_ = Reel(1);
  ys_ = Reel(2);
  lambda_c_ = Angle(0);
}

void TTransverseMercatorBrut::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const Series c = CoefficientsDirects(E());
  const double l = LatitudeIsometrique(phi, E());
  const double dl = lambda - lambda_c_;
  const double p = std::asin(std::sin(dl) / std::cosh(l));
  const double lp = LatitudeIsometrique(p, 0);
  const double grand_lambda = std::atan(std::sinh(l) / std::cos(dl));
  const std::complex<double> z(grand_lambda, lp);
  std::complex<double> s = c.c[0] * z;
  for (int k = 1; k <= 4; ++k) s += c.c[k] * std::sin(2.0 * k * z);
  s *= n_;
  est = xs_ + s.imag();
  nord = ys_ + s.real();
}

void TTransverseMercatorBrut::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const Series c = CoefficientsInverses(E());
  const std::complex<double> zp((nord - ys_) / (n_ * c.c[0]), (est - xs_) / (n_ * c.c[0]));
  std::complex<double> z = zp;
  for (int k = 1; k <= 4; ++k) z -= c.c[k] * std::sin(2.0 * k * zp);
  lambda = lambda_c_ + std::atan(std::sinh(z.imag()) / std::cos(z.real()));
  const double p = std::asin(std::sin(z.real()) / std::cosh(z.imag()));
  phi = LatitudeDepuisIsometrique(LatitudeIsometrique(p, 0), E());
}

TTransverseMercator::TTransverseMercator() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TTransverseMercator::CalculerConstantes() {
  n_ = Reel(0) * A();
  xs_ = Reel(1);
  ys_ = Reel(2) - n_ * ArcMeridien(Angle(1), E());
  lambda_c_ = Angle(0);
}

TUTM::TUTM() { Declarer({}, {"Fuseau"}, {}, {"Sud"}); }

void TUTM::CalculerConstantes() {
  n_ = 0.9996 * A();
  xs_ = 500000;
  ys_ = Booleen(0) ? 10000000 : 0;
  lambda_c_ = TexteVersAngle(std::to_string(6 * Entier(0) - 183) + "°");
}

Tmtm::Tmtm() { Declarer({}, {"Fuseau"}, {}, {"Sud"}); }

void Tmtm::CalculerConstantes() {
  n_ = 0.9999 * A();
  xs_ = 304800;
  ys_ = Booleen(0) ? 10000000 : 0;
  lambda_c_ = TexteVersAngle("-" + std::to_string(3 * Entier(0) + 49) + "°30'");
}

}  // namespace corvel::geodesy
