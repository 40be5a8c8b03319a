#pragma once
// Chart levels and the mapping between the plane and the screen. Screen
// coordinates count x to the right and y upward from the bottom edge, as the
// chart server's answers do; `transformation()` gives the drawing's (y down).
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include "chartengine/mercator.hpp"

namespace corvel::chartengine {

inline constexpr int kNiveauMax = 12;        // last charted level
inline constexpr int kNiveauSurZoom = 13;    // over-zoom
inline constexpr int kPasZoomMax = 4;

// Scale denominator of a level (0: 1:26 400 000 ... 12: 1:250); level 13
// halves 1:250 once per zoom step.
double echelle_niveau(int niveau, int pas_zoom);

class Vue {
 public:
  Vue() { recalculer(); }

  void centrer(const PointMercator& c);
  void dimensionner(int largeur, int hauteur);
  void regler_echelle(double echelle);
  // Perspective: the picture turned by `rotation` degrees (chart rotated so
  // that the heading points up) and tilted, far edge narrowed.
  void regler_rotation(int degres);
  void regler_perspective(bool active);

  const PointMercator& centre() const { return centre_; }
  int largeur() const { return largeur_; }
  int hauteur() const { return hauteur_; }
  double echelle() const { return echelle_; }
  bool perspective() const { return perspective_; }
  int rotation() const { return rotation_; }
  // Plane metres per screen pixel at the centre.
  double metres_par_pixel() const { return metres_par_pixel_; }

  // Plane -> drawing pixels (y down).
  const QTransform& transformation() const { return plan_vers_image_; }
  QPointF vers_ecran(const PointMercator& p) const;   // y up from the bottom
  PointMercator depuis_ecran(const QPointF& e) const;  // y up from the bottom
  // The plane rectangle the picture shows (bounding box when turned).
  QRectF emprise() const;

 private:
  void recalculer();

  PointMercator centre_{};
  int largeur_ = 300;
  int hauteur_ = 300;
  double echelle_ = 80000.0;
  int rotation_ = 0;
  bool perspective_ = false;
  double metres_par_pixel_ = 1.0;
  QTransform plan_vers_image_;
  QTransform image_vers_plan_;
};

}  // namespace corvel::chartengine
