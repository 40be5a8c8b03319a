#pragma once
// The wind arrow drawn on chart and approach pictures.
#include <QColor>
#include <QImage>
#include <QPoint>

namespace corvel::shared {

// Colour of a wind of `vitesse` knots: up to 9 blue, 10-19 navy, 20-29
// fuchsia, 30 and above red.
QColor couleur_vent(int vitesse);

// Draws a filled dot of radius 3 at p0 and a line of width `epaisseur` from p0
// to p1, in the wind's colour; with `etiquette`, writes the speed at p1 on a
// white ground, 15 pixels higher when p0 is at or below p1 on the screen.
void fleche_vent(QImage& image, QPoint p0, QPoint p1, bool etiquette, int vitesse,
                 int epaisseur);

}  // namespace corvel::shared
