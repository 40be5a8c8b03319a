/*
 * Draws the GRIB wind arrows with a painter already open on the view. dessiner_fleches turns each
 * grid point into a pixel through the view's conversion and skips those outside. When ecart > 1 it
 * also skips points whose ecart-pixel square already holds an arrow, then draws the rest with
 * fleche. The painter's state is saved and restored around the drawing, so its font and pen
 * changes do not leak out.
 */
#include "alvo/grib/fleches_grib.hpp"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "shared/qt/fleche_vent.hpp"

namespace corvel::alvo::grib {

namespace {

// fleche_vent's drawing through a painter already open on the view.
void fleche(QPainter& painter, QPoint p0, QPoint p1, int vitesse) {
  const QColor couleur = shared::couleur_vent(vitesse);
  painter.setPen(QPen(couleur, 1, Qt::SolidLine));
  painter.setBrush(couleur);
  // A filled 6-pixel dot marks the grid point itself.
  painter.drawEllipse(QRect(p0.x() - 3, p0.y() - 3, 6, 6));
  painter.setBrush(Qt::white);
  painter.setPen(QPen(couleur, 1, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(p0, p1);
  const QString texte = QString::number(vitesse);
  // When the arrow points upward on the screen, the label sits 15 pixels above its tip, otherwise
  // at the tip.
  const int y = p0.y() >= p1.y() ? p1.y() - 15 : p1.y();
  const QFontMetrics metrics(painter.font());
  const QRect cadre(p1.x(), y, metrics.horizontalAdvance(texte), metrics.height());
  // The white box keeps the label readable over the chart.
  painter.fillRect(cadre, Qt::white);
  painter.setPen(couleur);
  painter.drawText(cadre, Qt::AlignLeft | Qt::AlignTop, texte);
}

// Clamping before rounding keeps a huge component from overflowing int.
int entier(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))); }

}  // namespace

int dessiner_fleches(QPainter& painter, const std::vector<PointGrib>& champ, const VersPixel& vers_pixel,
                     int ecart) {
  painter.save();
  QFont police = painter.font();
  police.setBold(false);
  police.setItalic(false);
  painter.setFont(police);
  int n = 0;
  std::set<std::pair<int, int>> occupees;
  for (const auto& p : champ) {
    const auto px = vers_pixel(p.position);
    if (!px) continue;
    if (ecart > 1) {
      // Floor division, so negative pixels keep squares of equal width: with ecart 28, x = −1 and
      // x = −28 both fall in square −1, and x = −29 in −2.
      const auto case_ = std::make_pair(px->x() >= 0 ? px->x() / ecart : (px->x() + 1) / ecart - 1,
                                        px->y() >= 0 ? px->y() / ecart : (px->y() + 1) / ecart - 1);
      if (!occupees.insert(case_).second) continue;
    }
    // The components in knots are used directly as pixel offsets; screen y grows downward, so
    // adding y draws a wind blowing north as a line pointing down.
    fleche(painter, *px, *px + QPoint(-entier(p.x), entier(p.y)), entier(p.vitesse));
    ++n;
  }
  painter.restore();
  return n;
}

}  // namespace corvel::alvo::grib
