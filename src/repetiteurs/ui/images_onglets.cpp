/*
 * Draws the tab icons and the alert picture in code onto transparent square pixmaps. Every
 * coordinate is a fraction of the side, so each picture scales with the requested size.
 * icone_onglet picks a picture by tab index, and the boats tab uses coque. An index outside 0 to 9
 * gives an empty transparent icon.
 */
#include "repetiteurs/ui/images_onglets.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace corvel::repetiteurs {

namespace {

// Draws a hull trapezoid whose lower edge is at 0.8 of the side, a mast from the deck to near the
// top, and a white sail on the mast's right. The outlines use whatever pen the painter already
// holds.
void coque(QPainter& p, double c) {
  QPainterPath h;
  h.moveTo(c * 0.1, c * 0.6);
  h.lineTo(c * 0.9, c * 0.6);
  h.lineTo(c * 0.75, c * 0.8);
  h.lineTo(c * 0.25, c * 0.8);
  h.closeSubpath();
  p.setBrush(QColor(0, 0, 128));
  p.drawPath(h);
  p.drawLine(QPointF(c * 0.5, c * 0.6), QPointF(c * 0.5, c * 0.12));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF{QPointF(c * 0.53, c * 0.15), QPointF(c * 0.53, c * 0.55), QPointF(c * 0.85, c * 0.55)});
}

}  // namespace

QIcon icone_onglet(int onglet, int cote) {
  QPixmap pm(cote, cote);
  // Filled transparent first because a new QPixmap holds undefined pixels, and the shapes cover
  // only part of the square.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const double c = cote;
  p.setPen(QPen(Qt::black, 1.5));
  switch (onglet) {
    case 0:  // boats
      coque(p, c);
      break;
    case 1: {  // configuration: a gear
      p.setBrush(Qt::gray);
      p.drawEllipse(QPointF(c / 2, c / 2), c * 0.3, c * 0.3);
      // Eight teeth 45° apart (M_PI / 4 each), drawn as radial strokes from the body's edge at 0.3
      // of the side to 0.45.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(c / 2 + std::cos(a) * c * 0.3, c / 2 + std::sin(a) * c * 0.3),
                   QPointF(c / 2 + std::cos(a) * c * 0.45, c / 2 + std::sin(a) * c * 0.45));
      }
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(c / 2, c / 2), c * 0.1, c * 0.1);
      break;
    }
    case 2: {  // alarm box: a box with two lights
      p.setBrush(QColor(220, 220, 220));
      p.drawRect(QRectF(c * 0.15, c * 0.25, c * 0.7, c * 0.5));
      p.setBrush(Qt::red);
      p.drawEllipse(QPointF(c * 0.35, c * 0.5), c * 0.08, c * 0.08);
      p.setBrush(Qt::green);
      p.drawEllipse(QPointF(c * 0.65, c * 0.5), c * 0.08, c * 0.08);
      break;
    }
    case 3: {  // logs: a book
      p.setBrush(QColor(160, 82, 45));
      p.drawRect(QRectF(c * 0.2, c * 0.15, c * 0.6, c * 0.7));
      p.setPen(QPen(Qt::white, 1));
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(c * 0.3, c * (0.3 + i * 0.12)), QPointF(c * 0.7, c * (0.3 + i * 0.12)));
      break;
    }
    case 4: {  // weather: wind streaks
      p.setPen(QPen(Qt::darkCyan, 2.5, Qt::SolidLine, Qt::RoundCap));
      for (int i = 0; i < 3; ++i) {
        QPainterPath w;
        const double y = c * (0.3 + i * 0.2);
        w.moveTo(c * 0.1, y);
        // Each streak is an S curve: one control point 0.12 above the line and one 0.12 below make
        // it rise and then fall across the width.
        w.cubicTo(c * 0.4, y - c * 0.12, c * 0.6, y + c * 0.12, c * 0.9, y);
        p.drawPath(w);
      }
      break;
    }
    case 5: {  // engines: a dial
      p.setBrush(Qt::yellow);
      p.drawEllipse(QPointF(c / 2, c / 2), c * 0.4, c * 0.4);
      p.setPen(QPen(Qt::black, 2.5));
      // Draws the needle from the centre toward the upper right.
      p.drawLine(QPointF(c / 2, c / 2), QPointF(c * 0.75, c * 0.3));
      break;
    }
    case 6: {  // energy: a battery
      p.setBrush(Qt::red);
      p.drawRect(QRectF(c * 0.15, c * 0.3, c * 0.7, c * 0.45));
      p.setBrush(Qt::black);
      p.drawRect(QRectF(c * 0.25, c * 0.2, c * 0.12, c * 0.1));
      p.drawRect(QRectF(c * 0.63, c * 0.2, c * 0.12, c * 0.1));
      break;
    }
    case 7: {  // route: a compass rose
      p.setBrush(QColor(0, 128, 128));
      p.drawEllipse(QPointF(c / 2, c / 2), c * 0.4, c * 0.4);
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF{QPointF(c / 2, c * 0.12), QPointF(c * 0.58, c / 2), QPointF(c / 2, c * 0.88),
                              QPointF(c * 0.42, c / 2)});
      break;
    }
    // Both folds share the arrow; 8 also gets an outlined screen in the upper left.
    case 8:  // fold beside the approach display: arrow right and a small screen
    case 9: {  // fold: arrow right
      p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(c * 0.15, c / 2), QPointF(c * 0.8, c / 2));
      p.drawLine(QPointF(c * 0.6, c * 0.3), QPointF(c * 0.8, c / 2));
      p.drawLine(QPointF(c * 0.6, c * 0.7), QPointF(c * 0.8, c / 2));
      if (onglet == 8) {
        p.setPen(QPen(Qt::blue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c * 0.1, c * 0.1, c * 0.35, c * 0.25));
      }
      break;
    }
    default:
      break;
  }
  return QIcon(pm);
}

QPixmap image_alerte(int cote) {
  QPixmap pm(cote, cote);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::red);
  const double c = cote;
  // The triangle is inset 1 px from the edges so the 1 px pen is not clipped; its apex is at the
  // top centre.
  p.drawPolygon(QPolygonF{QPointF(c / 2, 1), QPointF(c - 1, c - 1), QPointF(1, c - 1)});
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(QPointF(c / 2, c * 0.35), QPointF(c / 2, c * 0.7));
  // The dot under the bar completes an exclamation mark; the 2 px pen sets its size.
  p.drawPoint(QPointF(c / 2, c * 0.85));
  return pm;
}

}  // namespace corvel::repetiteurs
