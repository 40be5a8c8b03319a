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
  CalculerSeries();
}

namespace {

// c0 z + sum of c[k] sin(2k z), k = 1..4, with one complex sine and cosine and
// the multiple-angle recurrence for the others. Written out in reals: the
// library's complex product checks for infinities at every step.
std::complex<double> SerieSinus(const double c[5], std::complex<double> z) {
  const double x = 2 * z.real(), y = 2 * z.imag();
  const double sx = std::sin(x), cx = std::cos(x);
  const double ey = std::exp(y), ch = (ey + 1 / ey) / 2, sh = (ey - 1 / ey) / 2;
  const double s1r = sx * ch, s1i = cx * sh;    // sin 2z
  const double c1r = cx * ch, c1i = -sx * sh;   // cos 2z
  double pr = 0, pi = 0, cr = s1r, ci = s1i;    // sin(2(k-1)z), sin(2kz)
  double sr = c[0] * z.real(), si = c[0] * z.imag();
  for (int k = 1; k <= 4; ++k) {
    sr += c[k] * cr;
    si += c[k] * ci;
    const double nr = 2 * (c1r * cr - c1i * ci) - pr;
    const double ni = 2 * (c1r * ci + c1i * cr) - pi;
    pr = cr, pi = ci, cr = nr, ci = ni;
  }
  return {sr, si};
}

}  // namespace

void TTransverseMercatorBrut::CalculerSeries() {
  const Series d = CoefficientsDirects(E()), i = CoefficientsInverses(E());
  for (int k = 0; k < 5; ++k) {
    directs_[k] = d.c[k];
    inverses_[k] = i.c[k];
  }
}

void TTransverseMercatorBrut::VersProjection(double phi, double lambda, double& est, double& nord) const {
  const double l = LatitudeIsometrique(phi, E());
  const double dl = lambda - lambda_c_;
  const double q = std::exp(l);
  const double ch = (q + 1 / q) / 2, sh = (q - 1 / q) / 2;
  // L0(asin x) is atanh x.
  const double lp = ArgTh(std::sin(dl) / ch);
  const double grand_lambda = std::atan(sh / std::cos(dl));
  const std::complex<double> s = n_ * SerieSinus(directs_, std::complex<double>(grand_lambda, lp));
  est = xs_ + s.imag();
  nord = ys_ + s.real();
}

void TTransverseMercatorBrut::VersGeographique(double est, double nord, double& phi, double& lambda) const {
  const std::complex<double> zp((nord - ys_) / (n_ * inverses_[0]), (est - xs_) / (n_ * inverses_[0]));
  const double moins[5] = {0, inverses_[1], inverses_[2], inverses_[3], inverses_[4]};
  const std::complex<double> z = zp - SerieSinus(moins, zp);
  lambda = lambda_c_ + std::atan(std::sinh(z.imag()) / std::cos(z.real()));
  phi = LatitudeDepuisIsometrique(ArgTh(std::sin(z.real()) / std::cosh(z.imag())), E());
}

TTransverseMercator::TTransverseMercator() { Declarer({"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}); }

void TTransverseMercator::CalculerConstantes() {
  n_ = Reel(0) * A();
  xs_ = Reel(1);
  ys_ = Reel(2) - n_ * ArcMeridien(Angle(1), E());
  lambda_c_ = Angle(0);
  CalculerSeries();
}

TUTM::TUTM() { Declarer({}, {"Fuseau"}, {}, {"Sud"}); }

void TUTM::CalculerConstantes() {
  n_ = 0.9996 * A();
  xs_ = 500000;
  ys_ = Booleen(0) ? 10000000 : 0;
  lambda_c_ = TexteVersAngle(std::to_string(6 * Entier(0) - 183) + "°");
  CalculerSeries();
}

Tmtm::Tmtm() { Declarer({}, {"Fuseau"}, {}, {"Sud"}); }

void Tmtm::CalculerConstantes() {
  n_ = 0.9999 * A();
  xs_ = 304800;
  ys_ = Booleen(0) ? 10000000 : 0;
  lambda_c_ = TexteVersAngle("-" + std::to_string(3 * Entier(0) + 49) + "°30'");
  CalculerSeries();
}

}  // namespace corvel::geodesy
