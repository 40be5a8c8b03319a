#pragma once
// The geographic mapping of the chart server's picture: the corners of the
// last drawing (answer 4) on the spherical Mercator plane, their scales, and
// the conversions every overlay of the vector pane draws through. Pixels map
// exactly onto the published frame, whose corners are the picture's edges.
#include <QPointF>

#include "shared/types.hpp"

namespace corvel::alvo::vectorielle {

using shared::t_position;

// Corners of a drawing, decimal degrees.
struct Coins {
  double hlat = 0.0, hlong = 0.0;  // top left
  double blat = 0.0, blong = 0.0;  // bottom right
};

struct PointEcran {
  QPointF p;            // picture pixels, y down; may lie far outside
  bool dedans = false;  // 0 <= x <= W and 0 <= y <= H
};

class Cartographie {
 public:
  // After a corners answer: the picture is largeur x hauteur pixels.
  void fixer(const Coins& c, int largeur, int hauteur);
  bool valide() const { return valide_; }
  int largeur() const { return largeur_; }
  int hauteur() const { return hauteur_; }
  // Plane metres per pixel, both ways.
  double px() const { return px_; }
  double py() const { return py_; }
  // Whether the view runs across the 180th meridian.
  bool traverse_180() const { return traverse_180_; }

  // (0, 0) outside, before the first corners or with degenerate extents.
  PointEcran geo_vers_ecran(const t_position& p) const;
  // (0, 0) before the first corners.
  t_position ecran_vers_geo(QPointF e) const;
  // The position at the picture centre shifted by (dx, dy) pixels.
  t_position centre_vue(int dx = 0, int dy = 0) const;

 private:
  bool valide_ = false;
  bool traverse_180_ = false;
  int largeur_ = 0, hauteur_ = 0;
  double xh_ = 0, xb_ = 0, yh_ = 0, yb_ = 0;
  double px_ = 0, py_ = 0;
};

struct DistanceCapVue {
  double distance = 0.0;  // nautical miles
  int cap = 0;            // degrees
};

// Great-circle distance and initial course; at 1.1 NM or less the course is
// taken from the two points on the picture, as the eye sees it.
DistanceCapVue distance_et_cap_vue(const t_position& a, const t_position& b, const Cartographie& carto);

}  // namespace corvel::alvo::vectorielle
