#include "shared/qt/fleche_vent.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

namespace corvel::shared {

QColor couleur_vent(int vitesse) {
  if (vitesse <= 9) return QColor(0, 0, 255);     // blue
  if (vitesse <= 19) return QColor(0, 0, 128);    // navy
  if (vitesse <= 29) return QColor(255, 0, 255);  // fuchsia
  return QColor(255, 0, 0);                       // red
}

void fleche_vent(QImage& image, QPoint p0, QPoint p1, bool etiquette, int vitesse,
                 int epaisseur) {
  if (image.isNull()) return;
  QPainter painter(&image);
  const QColor couleur = couleur_vent(vitesse);
  QFont font = painter.font();
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  painter.setFont(font);

  // The dot: filled and outlined in the wind's colour, bounding box (x-3, y-3)
  // to (x+3, y+3).
  painter.setPen(QPen(couleur, 1, Qt::SolidLine));
  painter.setBrush(couleur);
  painter.drawEllipse(QRect(p0.x() - 3, p0.y() - 3, 6, 6));

  painter.setBrush(Qt::white);
  // Round ends, so that wide arrows end cleanly at both points.
  painter.setPen(QPen(couleur, epaisseur < 1 ? 1 : epaisseur, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(p0, p1);

  if (etiquette) {
    const QString texte = QString::number(vitesse);
    const int y = p0.y() >= p1.y() ? p1.y() - 15 : p1.y();
    const QFontMetrics metrics(font);
    const QRect cadre(p1.x(), y, metrics.horizontalAdvance(texte), metrics.height());
    painter.fillRect(cadre, Qt::white);
    painter.setPen(couleur);
    painter.drawText(cadre, Qt::AlignLeft | Qt::AlignTop, texte);
  }
}

}  // namespace corvel::shared
