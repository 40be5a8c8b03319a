#pragma once
// Drawing helpers shared by the gauges.
#include <QColor>
#include <QPointF>

#include "repetiteurs/echelles.hpp"

class QPainter;

namespace corvel::repetiteurs {

// A plot point (y up, radius 100) on the screen around `centre`.
inline QPointF vers_ecran(QPointF centre, Pointe t, double echelle) {
  return {centre.x() + t.x * echelle, centre.y() - t.y * echelle};
}

// An arrow from `de` to `a`.
void fleche(QPainter& p, QPointF de, QPointF a, QColor couleur, double epaisseur);

}  // namespace corvel::repetiteurs
