/*
 * Turns track positions into chart pixels and strokes them with the layer context's painter. The
 * recent track is one polyline. The history track is batched by colour into segment and mark
 * lists, and drawn lines first and marks on top, then optional date labels and a segment to the
 * ship, all between a save and a restore of the painter state. The history drawing also returns
 * the pixel position and record number of its first kPointsTouchables points, which the caller
 * keeps to test clicks against.
 */
#include "alvo/track/dessin_traces.hpp"

#include <QPainter>
#include <QPolygon>

#include "alvo/charts/carte.hpp"

namespace corvel::alvo::track {

namespace {

// Projects a position with the chart's converter and keeps only the pixel coordinates of the
// result.
QPoint pixel(const charts::t_carte& carte, const shared::t_position& p) {
  const auto v = carte.geo_vers_pixel(p, true);
  return {v.x, v.y};
}

}  // namespace

void dessiner_trace_recente(charts::ContexteCalque& c, const TraceRecente& trace) {
  // An empty track draws nothing, which also keeps ligne.back() below from reading an empty
  // polygon.
  if (trace.points().empty()) return;
  QPolygon ligne;
  ligne.reserve(static_cast<int>(trace.points().size()));
  for (const auto& p : trace.points()) ligne << pixel(c.carte, p);
  c.painter.setPen(QPen(kCouleurTrace, 2, Qt::SolidLine));
  c.painter.drawPolyline(ligne);
  // The ship is projected a second time with false as second argument, and only its dans_vue flag
  // is used; the polyline itself is drawn whatever part of it falls in the view.
  if (c.navire.connu && c.carte.geo_vers_pixel(c.navire.position, false).dans_vue)
    c.painter.drawLine(ligne.back(), pixel(c.carte, c.navire.position));
}

std::vector<PointDessine> dessiner_trace_historique(charts::ContexteCalque& c,
                                                    const std::vector<PointHistorique>& points,
                                                    const OptionsHistorique& o) {
  std::vector<PointDessine> dessines;
  if (points.empty()) return dessines;
  dessines.reserve(std::min(points.size(), kPointsTouchables));
  auto& p = c.painter;
  p.save();
  // Separate segments rather than one polyline: a wide polyline of thousands
  // of points is stroked with a join at each vertex, several times slower.
  // One call per colour for the segments and one for the point marks.
  QVector<QLine> segments[2];
  QVector<QRect> marques[2];
  QPoint precedent;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const QPoint ici = pixel(c.carte, points[i].position);
    // Index into segments, marques and couleurs: 1 for a point dated inside o.analyse, otherwise
    // 0.
    const int rouge = dans_periode(points[i].date, o.analyse) ? 1 : 0;
    // The segment ending at a point takes that point's colour.
    if (i > 0) segments[rouge].append(QLine(precedent, ici));
    // A 5 by 5 square centred on the point, from 2 pixels left and above it to 2 pixels right and
    // below.
    marques[rouge].append(QRect(ici.x() - 2, ici.y() - 2, 5, 5));
    // Only the first kPointsTouchables points are kept for clicks; later points are drawn but
    // cannot be hit.
    if (dessines.size() < kPointsTouchables) dessines.push_back({ici.x(), ici.y(), points[i].numero});
    precedent = ici;
  }
  const QColor couleurs[2] = {kCouleurHistorique, kCouleurAnalyse};
  for (int k = 0; k < 2; ++k) {
    p.setPen(QPen(couleurs[k], 2, Qt::SolidLine));
    if (!segments[k].isEmpty()) p.drawLines(segments[k]);
  }
  // Marks are filled squares with no outline, drawn after every segment so they sit on top of the
  // lines.
  p.setPen(Qt::NoPen);
  for (int k = 0; k < 2; ++k) {
    p.setBrush(couleurs[k]);
    if (!marques[k].isEmpty()) p.drawRects(marques[k]);
  }
  p.setBrush(Qt::NoBrush);
  const QPoint dernier = precedent;
  if (o.etiquette_premier || o.etiquettes_toutes) {
    QFont police = p.font();
    police.setPointSize(8);
    p.setFont(police);
    // Text is placed by its baseline: adding the ascent puts the top of the label about 6 pixels
    // below and 6 right of the point.
    const int hausse = p.fontMetrics().ascent();
    const std::size_t n = o.etiquettes_toutes ? points.size() : 1;
    for (std::size_t i = 0; i < n; ++i) {
      const QPoint ici = pixel(c.carte, points[i].position);
      p.setPen(dans_periode(points[i].date, o.analyse) ? kCouleurAnalyse : kCouleurHistorique);
      p.drawText(ici + QPoint(6, 6 + hausse), QString::fromStdString(etiquette_date(points[i].date)));
    }
  }
  if (o.segment_navire && c.navire.connu) {
    p.setPen(QPen(kCouleurHistorique, 2, Qt::SolidLine));
    // Joins the last point's pixel to the ship whether or not the ship is in the view, unlike the
    // recent track.
    p.drawLine(dernier, pixel(c.carte, c.navire.position));
  }
  p.restore();
  return dessines;
}

}  // namespace corvel::alvo::track
