#include "alvo/charts/orthodromie.hpp"

#include <QPainter>
#include <QPoint>
#include <cmath>

#include "alvo/charts/carte.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::charts {

namespace {

constexpr double kPasLong = 20.0;   // NM
constexpr double kPasCourt = 0.1;   // NM, near the 180th meridian
constexpr double kDistanceNulle = 0.001;
constexpr int kPasMaxi = 200000;    // guard against a path that does not converge

// Two longitudes on either side of the 180th meridian (not of Greenwich).
bool traverse_180(double lon1, double lon2) {
  return ((lon1 < 0.0) != (lon2 < 0.0)) && std::fabs(lon1 - lon2) > 180.0;
}

}  // namespace

DistanceCap distance_et_cap(const shared::t_position& a, const shared::t_position& b, const t_carte& carte) {
  const shared::Orthodromie o = shared::distance_orthodromique(a, b);
  DistanceCap r;
  r.distance = o.distance;
  if (o.distance > kDistanceNulle) {
    const double e = o.terme_arcsin;
    const double phi_a = a.latitude * 60.0;
    const double phi_b = b.latitude * 60.0;
    double c = shared::arccos_minutes((shared::sin_minutes(phi_b) - shared::sin_minutes(phi_a) * shared::sin_minutes(e)) /
                                      (shared::cos_minutes(phi_a) * shared::cos_minutes(e)));
    if (o.delta_lambda >= 0.0 && o.delta_lambda <= 10800.0) c = 21600.0 - c;
    if (c < 0.0) c += 10800.0;
    if (c > 21600.0) c -= 10800.0;
    // East-positive longitude difference: the short way runs across 180.
    if ((b.longitude - a.longitude) * 60.0 > 10800.0) c = 21600.0 - c;
    r.cap = static_cast<int>(shared::round_half_even_int(c / 60.0));
    return r;
  }
  const PixelVue pa = carte.geo_vers_pixel(a, false);
  const PixelVue pb = carte.geo_vers_pixel(b, false);
  const double dx = pb.x - pa.x;
  const double dy = pb.y - pa.y;
  double rayon = std::sqrt(dx * dx + dy * dy);
  if (rayon == 0.0) rayon = 1e-9;
  const double angle = shared::arcsin_minutes(dy / rayon) / 60.0;
  const double cap = dx > 0.0 ? angle + 90.0 : 270.0 - angle;
  r.cap = static_cast<int>(shared::round_half_even_int(cap));
  return r;
}

std::vector<SommetTrace> chemin_orthodromique(const t_carte& carte, const shared::t_position& a,
                                              const shared::t_position& b) {
  std::vector<SommetTrace> sommets;
  const bool carte_sur_180 = carte.x_gauche > carte.x_droite;
  auto ajouter = [&](const shared::t_position& p, bool trait) {
    const PixelVue v = carte.geo_vers_pixel(p, true);
    sommets.push_back({v.x, v.y, trait});
  };
  ajouter(a, false);
  DistanceCap dc = distance_et_cap(a, b, carte);
  double pas = traverse_180(a.longitude, b.longitude) ? kPasCourt : kPasLong;
  shared::t_position courant = a;
  for (int n = 0; 2.0 * pas < dc.distance && n < kPasMaxi; ++n) {
    const shared::t_position suivant = shared::estime(courant, {pas, static_cast<double>(dc.cap)});
    ajouter(suivant, carte_sur_180 || !traverse_180(courant.longitude, suivant.longitude));
    courant = suivant;
    dc = distance_et_cap(courant, b, carte);
    const shared::t_position devant = shared::estime(courant, {kPasLong, static_cast<double>(dc.cap)});
    pas = traverse_180(courant.longitude, devant.longitude) ? kPasCourt : kPasLong;
  }
  ajouter(b, carte_sur_180 || !traverse_180(courant.longitude, b.longitude));
  return sommets;
}

void ligne_orthodromique(const t_carte& carte, const shared::t_position& a, const shared::t_position& b,
                         QPainter& painter) {
  const auto sommets = chemin_orthodromique(carte, a, b);
  QPoint dernier;
  for (const auto& s : sommets) {
    const QPoint p(s.x, s.y);
    if (s.trait) painter.drawLine(dernier, p);
    dernier = p;
  }
}

}  // namespace corvel::alvo::charts
