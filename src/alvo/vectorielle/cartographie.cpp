#include "alvo/vectorielle/cartographie.hpp"

#include <cmath>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/mercator.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::vectorielle {

namespace {

constexpr double kCapParPixels = 1.1;  // NM: below, the course is read on the picture

}  // namespace

void Cartographie::fixer(const Coins& c, int largeur, int hauteur) {
  largeur_ = largeur;
  hauteur_ = hauteur;
  xh_ = charts::mercator_x(c.hlong);
  xb_ = charts::mercator_x(c.blong);
  yh_ = charts::mercator_y(c.hlat);
  yb_ = charts::mercator_y(c.blat);
  traverse_180_ = xh_ > 0.0 && xb_ < 0.0;
  const double x180 = charts::mercator_x180();
  const double w = largeur > 0 ? largeur : 1;
  const double h = hauteur > 0 ? hauteur : 1;
  px_ = (traverse_180_ ? (x180 - xh_) + (x180 + xb_) : xb_ - xh_) / w;
  py_ = (yh_ - yb_) / h;
  valide_ = true;
}

PointEcran Cartographie::geo_vers_ecran(const t_position& p) const {
  PointEcran r;
  if (!valide_ || px_ == 0.0 || py_ == 0.0) return r;
  double x = charts::mercator_x(p.longitude);
  // East of the 180th meridian on a view that crosses it: one turn further.
  if (traverse_180_ && x < 0.0) x += 2.0 * charts::mercator_x180();
  r.p = QPointF((x - xh_) / px_, (yh_ - charts::mercator_y(p.latitude)) / py_);
  r.dedans = r.p.x() >= 0.0 && r.p.x() <= largeur_ && r.p.y() >= 0.0 && r.p.y() <= hauteur_;
  return r;
}

t_position Cartographie::ecran_vers_geo(QPointF e) const {
  if (!valide_) return {};
  double x = xh_ + e.x() * px_;
  const double x180 = charts::mercator_x180();
  if (x > x180) x -= 2.0 * x180;
  return {charts::mercator_latitude(yh_ - e.y() * py_), charts::mercator_longitude(x)};
}

t_position Cartographie::centre_vue(int dx, int dy) const {
  const int cx = (largeur_ + largeur_ % 2) / 2 + dx;
  const int cy = (hauteur_ + hauteur_ % 2) / 2 + dy;
  return ecran_vers_geo(QPointF(cx, cy));
}

DistanceCapVue distance_et_cap_vue(const t_position& a, const t_position& b, const Cartographie& carto) {
  DistanceCapVue r{shared::distance_orthodromique(a, b).distance, 0};
  if (r.distance > kCapParPixels) {
    // Far enough for the raster view's great-circle course, which then
    // never reads its chart's pixels.
    const charts::t_carte aucune{};
    r.cap = charts::distance_et_cap(a, b, aucune).cap % 360;  // north is 0 on this view
    return r;
  }
  const QPointF pa = carto.geo_vers_ecran(a).p;
  const QPointF pb = carto.geo_vers_ecran(b).p;
  const double dx = pb.x() - pa.x();
  const double dy = pb.y() - pa.y();
  if (dx == 0.0 && dy == 0.0) {
    r.cap = 0;
    return r;
  }
  // Screen y grows southward: north is -dy.
  double cap = std::atan2(dx, -dy) * 180.0 / M_PI;
  if (cap < 0.0) cap += 360.0;
  r.cap = static_cast<int>(shared::round_half_even_int(cap)) % 360;
  return r;
}

}  // namespace corvel::alvo::vectorielle
