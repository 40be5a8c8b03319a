/*
 * Shows one column as a bold number with its unit, the Min and Max of its fresh values, and its
 * chart in a child widget. mettre_a_jour feeds the chart and the extremes and sets the text;
 * dessiner only reads them.
 */
#include "repetiteurs/ui/histo.hpp"

#include <QPainter>

#include "repetiteurs/ui/courbe.hpp"

namespace corvel::repetiteurs {

THisto::THisto(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent), courbe_(new CourbeHistorique(this)) {
  // Placed below the number and Min/Max rows that dessiner draws.
  courbe_->setGeometry(2, 80, kLargeurJauge - 4, 156);
}

void THisto::mettre_a_jour(const Releve& r) {
  const auto& v = r.valeur(def_.colonnes[0]);
  courbe_->montrer(r.courbe(def_.colonnes[0]), Qt::blue);
  // Only fresh values count, so a stale repeat cannot move Min or Max.
  if (v.etat == Etat::Fraiche) extremes_.ajouter(v.nombre);
  const bool visible = v.etat == Etat::Fraiche || v.etat == Etat::Perimee;
  poser(v.etat, visible ? QString::fromStdString(texte_nombre(v.nombre) + " ") +
                              QString::fromUtf8(def_.unite.data(), static_cast<qsizetype>(def_.unite.size()))
                        : kTiret);
}

void THisto::dessiner(QPainter& p) {
  p.setPen(couleur_trait());
  QFont f = p.font();
  f.setPointSize(16);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 22, width(), 30), Qt::AlignCenter, texte());
  f.setPointSize(8);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(6, 56, width() - 12, 16), Qt::AlignLeft,
             QStringLiteral("Min %1").arg(QString::fromStdString(texte_nombre(extremes_.plus_bas()))));
  // Uses the same rectangle as Min, aligned right, so both share one line.
  p.drawText(QRectF(6, 56, width() - 12, 16), Qt::AlignRight,
             QStringLiteral("Max %1").arg(QString::fromStdString(texte_nombre(extremes_.plus_haut()))));
}

}  // namespace corvel::repetiteurs
