/*
 * Shows three tank columns as vertical bars, with 0 to 100 mapped onto the 160 px between kHaut
 * and kBas. The gauge text is the three numbers joined by " / ".
 */
#include "repetiteurs/ui/reservoir.hpp"

#include <QPainter>

#include <algorithm>

namespace corvel::repetiteurs {

Treservoir::Treservoir(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent),
      barre_(d.cle == std::string_view("Reservoir_eau") ? QColor(Qt::blue) : QColor(128, 0, 0)) {}

void Treservoir::mettre_a_jour(const Releve& r) {
  Etat e = Etat::Fraiche;
  QStringList textes;
  for (std::size_t i = 0; i < 3; ++i) {
    niveaux_[i] = r.valeur(def_.colonnes[i]);
    // Starts at Fraiche and is combined with each tank's state through pire.
    e = pire(e, niveaux_[i].etat);
    const bool visible = niveaux_[i].etat == Etat::Fraiche || niveaux_[i].etat == Etat::Perimee;
    textes << (visible ? QString::fromStdString(texte_nombre(niveaux_[i].nombre)) : kTiret);
  }
  // One silent tank does not blank the others: the gauge is as good as its best.
  for (const auto& n : niveaux_)
    if (n.etat == Etat::Fraiche) e = Etat::Fraiche;
  poser(e, textes.join(" / "));
}

void Treservoir::dessiner(QPainter& p) {
  constexpr int kBas = 200, kHaut = 40;
  QFont f = p.font();
  f.setPointSize(8);
  p.setFont(f);
  for (int i = 0; i < 3; ++i) {
    const int x = 20 + i * 70;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The outline is drawn even when the tank has no value.
    p.drawRect(QRect(x, kHaut, 50, kBas - kHaut));
    const auto& n = niveaux_[i];
    const bool visible = n.etat == Etat::Fraiche || n.etat == Etat::Perimee;
    if (visible) {
      // Clamped to 0..100: for example, 50 gives 80 px, and a reading over 100 stops at the top.
      const double h = std::clamp(n.nombre, 0.0, 100.0) * (kBas - kHaut) / 100.0;
      // Stale levels, and every level while the gauge is greyed, are drawn grey.
      p.fillRect(QRectF(x + 1, kBas - h, 49, h), n.etat == Etat::Perimee || grisee() ? QColor(Qt::gray) : barre_);
    }
    p.setPen(couleur_trait());
    p.drawText(QRect(x - 10, 22, 70, 16), Qt::AlignCenter,
               visible ? QString::fromStdString(texte_nombre(n.nombre)) : kTiret);
    p.drawText(QRect(x - 10, kBas + 4, 70, 16), Qt::AlignCenter, QStringLiteral("Reservoir %1").arg(i + 1));
  }
}

}  // namespace corvel::repetiteurs
