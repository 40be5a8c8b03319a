/*
 * Draws a round dial. mettre_a_jour picks, from the gauge's role, which columns drive the needle
 * and the green and red marks, converting wind angles with angle_vent. montrer stores these
 * values, and dessiner draws them around kCentre scaled by kEchelle. For the wind roles, the state
 * shown combines the main column with the angle column through pire.
 */
#include "repetiteurs/ui/moteur.hpp"

#include <QPainter>
#include <QPainterPath>

#include "repetiteurs/ui/trace.hpp"

namespace corvel::repetiteurs {

namespace {
constexpr QPointF kCentre(115, 128);
constexpr double kEchelle = 0.80;  // plot units to pixels
}  // namespace

TMoteur::TMoteur(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent) {}

void TMoteur::mettre_a_jour(const Releve& r) {
  const auto& c = def_.colonnes;
  const ValeurColonne& principale = r.valeur(c[0]);
  auto second = [&](std::size_t i) -> const ValeurColonne& { return r.valeur(c[i]); };
  auto marque = [&](std::size_t i) {
    const auto& v = second(i);
    // A mark from a column with no usable value becomes 0, which dessiner treats as no mark.
    return v.etat == Etat::Fraiche || v.etat == Etat::Perimee ? v.nombre : 0.0;
  };
  Etat e = principale.etat;
  double vert = 0, rouge = 0, aiguille = principale.nombre;
  switch (def_.role) {
    case RoleCadran::VentApparent: {
      // The speed in the centre, the angle on the needle, the close-hauled marks.
      const double remonte = marque(2);
      // The close-hauled marks sit at plus and minus the angle: for example, 40 gives
      // angle_vent(40) in green and angle_vent(320) in red.
      if (remonte != 0) vert = angle_vent(remonte), rouge = angle_vent(360 - remonte);
      aiguille = angle_vent(second(1).nombre);
      e = pire(e, second(1).etat);
      break;
    }
    case RoleCadran::VentReel:
      aiguille = angle_vent(second(1).nombre);
      e = pire(e, second(1).etat);
      break;
    case RoleCadran::Vitesse:
      vert = marque(1);
      break;
    case RoleCadran::Moteur:
    case RoleCadran::Aucun:
      // The needle is the value divided by 100: for example, 2500 puts it at 25 on the scale.
      aiguille = principale.nombre / 100.0;
      break;
  }
  montrer(vert, rouge, aiguille, principale.nombre);
  const bool visible = e == Etat::Fraiche || e == Etat::Perimee;
  // poser runs again because montrer posts Fraiche each time; this call sets the combined state
  // and puts kTiret in place of the number when there is no value to show.
  poser(e, visible ? QString::fromStdString(texte_nombre(principale.nombre)) : kTiret);
}

void TMoteur::montrer(double vert, double rouge, double aiguille, double nombre) {
  vert_ = vert;
  rouge_ = rouge;
  aiguille_ = aiguille;
  poser(Etat::Fraiche, QString::fromStdString(texte_nombre(nombre)));
}

void TMoteur::dessiner(QPainter& p) {
  const double r = 100 * kEchelle;
  p.setPen(QPen(couleur_trait(), 2));
  p.setBrush(Qt::white);
  p.drawEllipse(kCentre, r, r);
  const auto etiquettes = etiquettes_cadran(def_.echelle, def_.role == RoleCadran::VentReel);
  QFont f = p.font();
  f.setPointSize(7);
  p.setFont(f);
  p.setPen(Qt::black);
  for (int i = 0; i < 9; ++i) {
    // Label i sits at b + i·a on the scale and is drawn at 0.82 of the radius, inside the rim.
    const Pointe t = pointe_cadran(def_.echelle, def_.echelle.b + i * def_.echelle.a);
    const QPointF q = vers_ecran(kCentre, t, kEchelle * 0.82);
    p.drawText(QRectF(q.x() - 14, q.y() - 7, 28, 14), Qt::AlignCenter, QString::fromStdString(etiquettes[i]));
  }
  if (montrer_valeur()) {
    if (vert_ != 0) fleche(p, kCentre, vers_ecran(kCentre, pointe_cadran(def_.echelle, vert_), kEchelle), Qt::green, 2);
    if (rouge_ != 0) fleche(p, kCentre, vers_ecran(kCentre, pointe_cadran(def_.echelle, rouge_), kEchelle), Qt::red, 2);
    fleche(p, kCentre, vers_ecran(kCentre, pointe_cadran(def_.echelle, aiguille_), kEchelle), couleur_aiguille(), 4);
  }
  // The centre panel.
  const QRectF panneau(kCentre.x() - 30, kCentre.y() + 22, 60, 22);
  p.setPen(QPen(couleur_trait(), 1));
  p.setBrush(fond_);
  p.drawRect(panneau);
  f.setPointSize(11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(panneau, Qt::AlignCenter, texte());
}

}  // namespace corvel::repetiteurs
