#include "geodesy/mercator_multi.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {
// More zones than this means a broken zone width or a forced zone out of reach.
constexpr double kZonesMax = 100000;
}  // namespace

TMultipleMercator::TMultipleMercator() {
  Declarer({"k0", "X0", "Y0Nord", "Y0Sud"}, {}, {"LandaFuseau0", "Pas"}, {});
}

void TMultipleMercator::CalculerConstantes() {
  fuseau_recent_ = nullptr;
  fuseaux_.clear();
}

int TMultipleMercator::ZoneDe(double lambda) const {
  const double pas = Angle(1);
  double h = (pas < 0 ? -1.0 : 1.0) * (lambda - Angle(0) + pas / 2);
  if (!std::isfinite(h)) return 0;
  if (h < 0 || h > 2 * kPi) h = std::fmod(h, 2 * kPi);  // whole turns, without a loop
  if (h < 0) h += 2 * kPi;
  const double q = h / std::fabs(pas);
  if (!(q < kZonesMax)) return 0;
  return static_cast<int>(q) + 1;
}

TTransverseMercator& TMultipleMercator::Fuseau(int zone) {
  if (fuseau_recent_ && zone == zone_recente_) return *fuseau_recent_;
  auto& p = fuseaux_[zone];
  if (!p) {
    auto tm = std::make_unique<TTransverseMercator>();
    tm->datum = datum;
    tm->EcrireReel(0, Reel(0));
    tm->EcrireReel(1, Reel(1));
    tm->EcrireReel(2, zone > 0 ? Reel(2) : Reel(3));
    const double lambda0 = Angle(0) + (std::abs(zone) - 1) * Angle(1);
    tm->EcrireAngle(0, ImprimerG(lambda0 * kRadVersDeg, 17) + "°");
    tm->EcrireAngle(1, "0°");
    tm->Valider(true);
    p = std::move(tm);
  }
  zone_recente_ = zone;
  fuseau_recent_ = p.get();
  return *p;
}

void TMultipleMercator::VersProjection(double phi, double lambda, int zone, int& zone_utilisee, double& est,
                                       double& nord) {
  int z = ZoneDe(lambda);
  if (zone > 100) z = zone - 100;
  if (phi < 0) z = -z;
  zone_utilisee = z;
  if (z == 0 || std::abs(static_cast<double>(z)) > kZonesMax) {
    est = nord = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  Fuseau(z).VersProjection(phi, lambda, est, nord);
}

void TMultipleMercator::VersGeographique(int zone, double est, double nord, double& phi, double& lambda) {
  if (std::abs(static_cast<double>(zone)) > kZonesMax) {
    phi = lambda = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  Fuseau(zone).VersGeographique(est, nord, phi, lambda);
}

}  // namespace corvel::geodesy
