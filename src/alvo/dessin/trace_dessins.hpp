#pragma once
// The drawings on the raster pane: each point's pixel, the lines and closed
// zones drawn in record order, the point under the mouse, and the ship
// against the restricted zones.
#include <QPoint>
#include <QPolygon>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "alvo/charts/carte.hpp"
#include "alvo/dessin/table_dessins.hpp"

class QImage;
class QPainter;

namespace corvel::alvo::dessin {

inline constexpr int kSeuilPoint = 10;

// The pixel of each point on the chart's view, not clamped.
std::vector<QPoint> pixels_points(const std::vector<PointDessin>& points, const charts::t_carte& carte);

// The same pixels for every pass: the points' places on the chart picture
// are kept while the chart and the drawings stay the same, and only the
// view's origin is taken off at each pass (a cycle or a drag step does not
// project two thousand points again).
class PixelsDessins {
 public:
  // `version` changes whenever the points do.
  const std::vector<QPoint>& calculer(const std::vector<PointDessin>& points, std::uint64_t version,
                                      const charts::t_carte& carte);
  const std::vector<QPoint>& pixels() const { return vue_; }
  void oublier();

 private:
  bool valide_ = false;
  std::uint64_t version_ = 0;
  charts::t_carte carte_;     // the calibration the picture pixels belong to
  std::vector<QPoint> image_; // on the chart picture
  std::vector<QPoint> vue_;   // on the view
};

// Lines between consecutive points of one drawing, each in the second
// point's colour; a zone is closed back to its first point. `p` paints on
// `image`.
void dessiner(QPainter& p, QImage& image, const std::vector<PointDessin>& points, const std::vector<QPoint>& pixels);

// The zones' polygons (the zone points grouped by name, in record order);
// none for a table of a single record.
std::vector<QPolygon> polygones_zones(const std::vector<PointDessin>& points, const std::vector<QPoint>& pixels);

// Inside one of the zones (each zone filled alternately on its own, so that
// two overlapping zones still hold the ship where they overlap).
bool dans_les_zones(const std::vector<QPolygon>& zones, QPoint p);

// The first point whose pixel is strictly less than 10 pixels from `p` in
// both directions.
std::optional<std::size_t> point_touche(const std::vector<QPoint>& pixels, QPoint p);

// Whether the ship was outside the zones at the last test: only a change
// raises the alarm, entering as well as leaving.
class EtatZones {
 public:
  // True when `dedans` differs from the last test.
  bool changement(bool dedans);
  // The zones are gone: the ship is outside, without an alarm.
  void oublier() { dedans_ = false; }
  bool dedans() const { return dedans_; }

 private:
  bool dedans_ = false;
};

}  // namespace corvel::alvo::dessin
