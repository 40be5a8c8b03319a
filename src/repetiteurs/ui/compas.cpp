/*
 * TCompas shows a heading, a position and a rose strip scrolled under a red lubber line. The strip
 * is drawn once in the constructor. montrer stores the position, computes the scroll offset with
 * bord_rose and sets the heading text. dessiner copies a gauge-wide window of the strip starting
 * at -bord_. mettre_a_jour expects the gauge's columns in the order latitude, longitude, heading.
 */
#include "repetiteurs/ui/compas.hpp"

#include <QPainter>

#include <cmath>

#include "shared/conversion.hpp"
#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

namespace {
// Top and height of the rose band inside the gauge.
constexpr int kHautRose = 60, kHauteurRose = 60;
}  // namespace

QPixmap dessiner_rose(int largeur_fenetre, int hauteur) {
  // Offset, one full turn, then the window plus 2 pixels, so the window fits at every heading.
  const int largeur = kDecalageRose + static_cast<int>(std::ceil(360 * kPixelsParDegre)) + largeur_fenetre + 2;
  QPixmap pm(largeur, hauteur);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPointSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  // Strip pixel x shows heading 360 - (x - 119 - w / 2) / k: headings run right to left.
  const double debut = 360.0 - (0 - kDecalageRose - largeur_fenetre / 2.0) / kPixelsParDegre;
  const double fin = 360.0 - (largeur - kDecalageRose - largeur_fenetre / 2.0) / kPixelsParDegre;
  for (int m = static_cast<int>(std::floor(fin / 5.0)) * 5; m <= debut; m += 5) {
    const double x = (360.0 - m) * kPixelsParDegre + kDecalageRose + largeur_fenetre / 2.0;
    // Brings any heading into 0-359: -30 gives 330 and 390 gives 30.
    const int k = ((m % 360) + 360) % 360;
    // 18-pixel ticks every 30 degrees, 12 every 10 and 6 every 5; only the 30s are labelled, with
    // letters at the cardinals.
    const int longueur = k % 30 == 0 ? 18 : (k % 10 == 0 ? 12 : 6);
    p.drawLine(QPointF(x, 0), QPointF(x, longueur));
    if (k % 30 != 0) continue;
    QString t = QString::number(k);
    if (k == 0) t = "N";
    if (k == 90) t = "E";
    if (k == 180) t = "S";
    if (k == 270) t = "W";
    p.drawText(QRectF(x - 20, 20, 40, 18), Qt::AlignCenter, t);
  }
  return pm;
}

TCompas::TCompas(const Jauge& d, std::filesystem::path dossier, QWidget* parent)
    : VueJauge(d, std::move(dossier), parent), rose_(dessiner_rose(kLargeurJauge, kHauteurRose)) {}

void TCompas::montrer(const QString& position, double cap) {
  position_ = position;
  bord_ = bord_rose(cap);
  const double c = angle_vent(cap);
  poser(Etat::Fraiche,
        QString::number(shared::round_half_even_int(c) % 360) + " " + QString::fromUtf8(shared::kDegre.data(), 2));
}

void TCompas::mettre_a_jour(const Releve& r) {
  const auto& lat = r.valeur(def_.colonnes[0]);
  const auto& lon = r.valeur(def_.colonnes[1]);
  const auto& cap = r.valeur(def_.colonnes[2]);
  // The position stays a dash unless both latitude and longitude have a value, fresh or stale.
  QString position = kTiret;
  if ((lat.etat == Etat::Fraiche || lat.etat == Etat::Perimee) &&
      (lon.etat == Etat::Fraiche || lon.etat == Etat::Perimee)) {
    const auto t = shared::position_vers_textes(lat.nombre, lon.nombre);
    position = QString::fromStdString(t.latitude + "\n" + t.longitude);
  }
  const Etat e = cap.etat;
  if (e == Etat::Fraiche || e == Etat::Perimee) {
    montrer(position, cap.nombre);
    // montrer always marks the heading fresh; this re-marks it with its real state so a stale
    // heading is greyed.
    poser(e, texte());
  } else {
    // Without a heading the position is still updated and bord_ keeps the last heading's scroll.
    position_ = position;
    poser(e, kTiret);
  }
}

void TCompas::dessiner(QPainter& p) {
  if (montrer_valeur()) {
    p.drawPixmap(0, kHautRose, rose_, -bord_, 0, kLargeurJauge, kHauteurRose);
    // A translucent grey over the strip marks a stale heading.
    if (grisee()) p.fillRect(QRect(0, kHautRose, kLargeurJauge, kHauteurRose), QColor(128, 128, 128, 110));
  } else {
    p.fillRect(QRect(0, kHautRose, kLargeurJauge, kHauteurRose), Qt::white);
  }
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(kLargeurJauge / 2, kHautRose - 6, kLargeurJauge / 2, kHautRose + kHauteurRose);
  p.setPen(couleur_trait());
  QFont f = p.font();
  f.setPointSize(16);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 24, width(), 30), Qt::AlignCenter, texte());
  f.setPointSize(10);
  p.setFont(f);
  p.drawText(QRectF(0, 130, width(), 50), Qt::AlignCenter, position_);
}

}  // namespace corvel::repetiteurs
