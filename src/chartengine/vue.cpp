/*
 * Works out the scale denominator of each chart level and keeps the Vue's mapping between the
 * Mercator plane and the screen. Each setter stores its value and calls recalculer, which rebuilds
 * both cached transforms from the centre, size, scale, rotation and perspective. The conversions
 * and emprise only read those caches, so they always match the last setter. Screen points count y
 * up from the bottom, so the conversions flip y against hauteur_.
 */
#include "chartengine/vue.hpp"

#include <algorithm>
#include <cmath>

namespace corvel::chartengine {

namespace {
// Indexed by level, 0 to kNiveauMax (12): the coarsest chart first, 1:250 last.
constexpr double kEchelles[] = {26400000, 13200000, 8800000, 6600000, 2500000, 800000, 250000,
                                80000,    25000,    8000,    2500,    800,     250};
}

double echelle_niveau(int niveau, int pas_zoom) {
  // For over-zoom, the level-12 denominator is halved once per step, with steps clamped to 0..4.
  // For example, step 2 gives 250 / 4 = 62.5.
  if (niveau >= kNiveauSurZoom)
    return kEchelles[kNiveauMax] / std::pow(2.0, std::clamp(pas_zoom, 0, kPasZoomMax));
  // Levels below 0 read as level 0, and levels 12 and above read as 12.
  return kEchelles[std::clamp(niveau, 0, kNiveauMax)];
}

void Vue::centrer(const PointMercator& c) {
  centre_ = c;
  recalculer();
}

void Vue::dimensionner(int largeur, int hauteur) {
  // The floor of 1 keeps the picture non-empty and the matrix invertible.
  largeur_ = std::max(1, largeur);
  hauteur_ = std::max(1, hauteur);
  recalculer();
}

void Vue::regler_echelle(double echelle) {
  echelle_ = echelle;
  recalculer();
}

void Vue::regler_rotation(int degres) {
  rotation_ = degres;
  recalculer();
}

void Vue::regler_perspective(bool active) {
  perspective_ = active;
  recalculer();
}

void Vue::recalculer() {
  // A pixel is 0.25 mm of screen; the scale holds at the centre's latitude.
  const double latitude = mercator_vers_degres(centre_).latitude * M_PI / 180.0;
  // The divisor is cos(latitude), floored at 0.01 so it never reaches zero near the poles. At 60°
  // the cosine is 0.5, so each pixel covers twice the plane metres it would at the equator.
  metres_par_pixel_ = echelle_ / kPixelsParMetre / std::max(0.01, std::cos(latitude));
  const double k = 1.0 / metres_par_pixel_;
  QTransform t;
  // QTransform applies these calls in reverse order. A point is first shifted so the centre is the
  // origin, then scaled with north flipped to y down, then rotated (in perspective only), then
  // moved to the picture's middle.
  t.translate(largeur_ / 2.0, hauteur_ / 2.0);
  if (perspective_) t.rotate(-rotation_);
  t.scale(k, -k);
  t.translate(-centre_.est, -centre_.nord);
  if (perspective_) {
    // Tilt: the top edge is drawn at half width, as seen from behind.
    const double w = largeur_, h = hauteur_;
    QTransform incline;
    QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}),
                           QPolygonF({QPointF(w * 0.25, h * 0.1), QPointF(w * 0.75, h * 0.1), QPointF(w, h),
                                      QPointF(0, h)}),
                           incline);
    // In Qt, t * incline maps through t first and then through the tilt.
    t = t * incline;
  }
  plan_vers_image_ = t;
  // depuis_ecran and the flat emprise rely on this inverse.
  image_vers_plan_ = t.inverted();
}

QPointF Vue::vers_ecran(const PointMercator& p) const {
  const QPointF i = plan_vers_image_.map(QPointF(p.est, p.nord));
  // The drawing counts y down, and the screen counts it up from the bottom edge.
  return {i.x(), hauteur_ - i.y()};
}

PointMercator Vue::depuis_ecran(const QPointF& e) const {
  const QPointF p = image_vers_plan_.map(QPointF(e.x(), hauteur_ - e.y()));
  return {p.x(), p.y()};
}

QRectF Vue::emprise() const {
  if (perspective_) {
    // The far edge of a tilted view reaches further: take generous bounds.
    const double r = std::hypot(largeur_, hauteur_) * 4.0 * metres_par_pixel_;
    return {centre_.est - r, centre_.nord - r, 2 * r, 2 * r};
  }
  // This is the bounding rectangle of the whole picture mapped back to the plane.
  return image_vers_plan_.mapRect(QRectF(0, 0, largeur_, hauteur_));
}

}  // namespace corvel::chartengine
