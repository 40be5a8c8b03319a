/*
 * Draws a thermometer gauge: a tube with nine scale marks, a red bar for the value, the value in
 * degrees, and the highest, lowest and mean of the fresh values, with the history chart below.
 * mettre_a_jour keeps the last shown value and feeds the extremes. dessiner paints only from that
 * stored state.
 */
#include "repetiteurs/ui/temperature.hpp"

#include <QPainter>

#include <algorithm>

#include "repetiteurs/ui/courbe.hpp"
#include "shared/conversion.hpp"

namespace corvel::repetiteurs {

namespace {
// The tube: 100 units of bar drawn over 120 pixels.
constexpr double kBasTube = 150, kHautTube = 30, kXTube = 40;
// Maps a bar height of 0 to 100 onto y from 150 (bottom) up to 30 (top). For example, h = 50 gives
// 150 − 50·120/100 = 90. Heights outside 0 to 100 are clamped.
double y_barre(int h) { return kBasTube - std::clamp(h, 0, 100) * (kBasTube - kHautTube) / 100.0; }
}  // namespace

TTemperature::TTemperature(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent),
      extremes_(haut_thermometre(d.echelle), bas_thermometre(d.echelle)),
      courbe_(new CourbeHistorique(this)) {
  courbe_->setGeometry(2, 160, kLargeurJauge - 4, 78);
}

void TTemperature::mettre_a_jour(const Releve& r) {
  const auto& v = r.valeur(def_.colonnes[0]);
  courbe_->montrer(r.courbe(def_.colonnes[0]), Qt::red);
  // Only fresh values count toward max, min and mean; stale ones are still shown but not counted.
  if (v.etat == Etat::Fraiche) extremes_.ajouter(v.nombre);
  const bool visible = v.etat == Etat::Fraiche || v.etat == Etat::Perimee;
  // In any other state valeur_ keeps its last value, and the text becomes a dash.
  if (visible) valeur_ = v.nombre;
  poser(v.etat, visible ? QString::fromStdString(texte_nombre(v.nombre) + std::string(shared::kDegre)) : kTiret);
}

void TTemperature::dessiner(QPainter& p) {
  const auto etiquettes = etiquettes_thermometre(def_.echelle);
  QFont f = p.font();
  f.setPointSize(7);
  p.setFont(f);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(kXTube - 6, kHautTube - 6, 12, kBasTube - kHautTube + 12), 6, 6);
  for (int i = 0; i < 9; ++i) {
    // The marks are at b + i·a for i = 0 to 8; for example, a = 10 and b = 0 gives 0, 10, …, 80.
    // Each height is truncated to an int before being turned into a y.
    const double h = hauteur_barre(def_.echelle, def_.echelle.b + i * def_.echelle.a);
    const double y = y_barre(static_cast<int>(h));
    p.setPen(couleur_trait());
    p.drawLine(QPointF(kXTube + 7, y), QPointF(kXTube + 12, y));
    p.drawText(QRectF(kXTube + 14, y - 6, 30, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(etiquettes[i]));
  }
  if (montrer_valeur()) {
    const double y = y_barre(barre());
    // The bar fills from the value's y down to the tube bottom, grey when grisee() holds and red
    // otherwise.
    p.fillRect(QRectF(kXTube - 3, y, 6, kBasTube - y), grisee() ? QColor(Qt::gray) : QColor(Qt::red));
  }
  p.setPen(couleur_trait());
  f.setPointSize(14);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(100, 40, 125, 28), Qt::AlignCenter, texte());
  f.setPointSize(8);
  f.setBold(false);
  p.setFont(f);
  // The mean is optional and shows as a dash when nothing has been received.
  const auto moyenne = extremes_.moyenne();
  p.drawText(QRectF(100, 80, 125, 60), Qt::AlignLeft,
             QStringLiteral("Maxi %1\nMini %2\nMoyenne %3")
                 .arg(QString::fromStdString(texte_nombre(extremes_.plus_haut())),
                      QString::fromStdString(texte_nombre(extremes_.plus_bas())),
                      moyenne ? QString::fromStdString(texte_nombre(*moyenne)) : kTiret));
}

}  // namespace corvel::repetiteurs
