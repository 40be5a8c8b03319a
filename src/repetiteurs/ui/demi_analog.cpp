/*
 * A half dial with five scale labels, a needle, the value text and the lowest and highest values
 * seen, above a history chart. mettre_a_jour redraws the chart first and then the value. Fresh
 * values go through montrer, which alone adds them to the extremes. Stale values move the needle
 * and are shown greyed.
 */
#include "repetiteurs/ui/demi_analog.hpp"

#include <QPainter>

#include <cmath>

#include "repetiteurs/ui/courbe.hpp"
#include "repetiteurs/ui/trace.hpp"

namespace corvel::repetiteurs {

namespace {
constexpr QPointF kCentre(115, 100);
// The 100-pixel dial radius scaled to 72 pixels.
constexpr double kEchelle = 0.72;
}  // namespace

Tdemi_analog::Tdemi_analog(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent),
      extremes_(haut_demi(d.echelle), bas_demi(d.echelle)),
      courbe_(new CourbeHistorique(this)) {
  // The chart sits under the dial text, 80 pixels high.
  courbe_->setGeometry(2, 158, kLargeurJauge - 4, 80);
}

void Tdemi_analog::montrer(double v) {
  valeur_ = v;
  extremes_.ajouter(v);
  // With absolu set, -3.2 shows as 3.2, while valeur_ and the extremes keep the sign.
  const double montre = def_.absolu ? std::fabs(v) : v;
  poser(Etat::Fraiche, QString::fromStdString(texte_nombre(montre) + " ") +
                           QString::fromUtf8(def_.unite.data(), static_cast<qsizetype>(def_.unite.size())));
}

void Tdemi_analog::mettre_a_jour(const Releve& r) {
  const auto& v = r.valeur(def_.colonnes[0]);
  // Black on a white background; otherwise the background darkened by a factor of 1.5.
  courbe_->montrer(r.courbe(def_.colonnes[0]), fond_ == QColor(Qt::white) ? QColor(Qt::black) : fond_.darker(150));
  if (v.etat == Etat::Fraiche) {
    montrer(v.nombre);
  } else if (v.etat == Etat::Perimee) {
    // A stale value is shown but not counted again in the extremes.
    valeur_ = v.nombre;
    const double montre = def_.absolu ? std::fabs(v.nombre) : v.nombre;
    poser(Etat::Perimee, QString::fromStdString(texte_nombre(montre) + " ") +
                             QString::fromUtf8(def_.unite.data(), static_cast<qsizetype>(def_.unite.size())));
  } else {
    poser(v.etat, kTiret);
  }
}

void Tdemi_analog::dessiner(QPainter& p) {
  const double r = 100 * kEchelle;
  p.setPen(QPen(couleur_trait(), 2));
  p.setBrush(Qt::white);
  // Angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half.
  p.drawChord(QRectF(kCentre.x() - r, kCentre.y() - r, 2 * r, 2 * r), 0, 180 * 16);
  const auto etiquettes = etiquettes_demi(def_.echelle);
  QFont f = p.font();
  f.setPointSize(7);
  p.setFont(f);
  p.setPen(Qt::black);
  // Labels stand at b, a+b, 2a+b, 3a+b and 4a+b: for scale {25, 25}, that is 25, 50, 75, 100 and
  // 125, placed at 0.8 of the radius.
  for (int i = 0; i < 5; ++i) {
    const Pointe t = pointe_demi(def_.echelle, i * def_.echelle.a + def_.echelle.b, false);
    const QPointF q = vers_ecran(kCentre, t, kEchelle * 0.8);
    p.drawText(QRectF(q.x() - 14, q.y() - 7, 28, 14), Qt::AlignCenter, QString::fromStdString(etiquettes[i]));
  }
  // No needle while there is no value to show.
  if (montrer_valeur()) fleche(p, kCentre, vers_ecran(kCentre, pointe(), kEchelle), couleur_aiguille(), 3);
  p.setPen(couleur_trait());
  f.setPointSize(12);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, kCentre.y() + 6, width(), 22), Qt::AlignCenter, texte());
  f.setPointSize(7);
  f.setBold(false);
  p.setFont(f);
  // Min and max share one rect, aligned left and right.
  p.drawText(QRectF(4, kCentre.y() + 30, width() - 8, 14), Qt::AlignLeft,
             QStringLiteral("Min %1").arg(QString::fromStdString(texte_nombre(extremes_.plus_bas()))));
  p.drawText(QRectF(4, kCentre.y() + 30, width() - 8, 14), Qt::AlignRight,
             QStringLiteral("Max %1").arg(QString::fromStdString(texte_nombre(extremes_.plus_haut()))));
}

}  // namespace corvel::repetiteurs
