/*
 * Draws a round-capped line with a filled triangular head at its tip, and restores the painter's
 * state afterwards.
 */
#include "repetiteurs/ui/trace.hpp"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

namespace corvel::repetiteurs {

void fleche(QPainter& p, QPointF de, QPointF a, QColor couleur, double epaisseur) {
  p.save();
  p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(de, a);
  QLineF l(a, de);
  // A line under one pixel has no usable direction, so it gets no head.
  if (l.length() > 1) {
    l.setLength(10 + epaisseur);
    QLineF g = l, d = l;
    g.setAngle(l.angle() + 20);
    d.setAngle(l.angle() - 20);
    p.setBrush(couleur);
    p.drawPolygon(QPolygonF{a, g.p2(), d.p2()});
  }
  p.restore();
}

}  // namespace corvel::repetiteurs
