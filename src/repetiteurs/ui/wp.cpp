/*
 * Twp shows the course to a waypoint. Each refresh hands mettre_a_jour a row whose first column
 * gives the waypoint name. montrer reads the route file for that name and keeps the display built
 * by affichage_wp, together with a state and the main text. dessiner paints only that kept display
 * and state, so painting never reads the file.
 */
#include "repetiteurs/ui/wp.hpp"

#include <QPainter>

#include <exception>

namespace corvel::repetiteurs {

namespace {
constexpr int kCibleX = 0, kCibleY = 60;  // the 230 x 110 target area
}  // namespace

Twp::Twp(const Jauge& d, std::filesystem::path dossier, QWidget* parent) : VueJauge(d, std::move(dossier), parent) {}

void Twp::montrer(const std::string& nom) {
  std::optional<contrats::EnregistrementVtrack> e;
  try {
    e = contrats::lire_vtrack(dossier_ / contrats::kFichierVtrack);
  } catch (const std::exception&) {
    // A file being rewritten or damaged: keep the last picture, marked invalid.
    poser(Etat::Invalide, kTiret);
    return;
  }
  // With no record, the display is still built from an empty record. Its titles and texts come
  // from affichage_wp, while the state stays Absente and no marker is drawn.
  if (!e) {
    affichage_ = affichage_wp(contrats::EnregistrementVtrack{}, nom);
    poser(Etat::Absente, QString::fromStdString(affichage_.texte_correction));
    return;
  }
  affichage_ = affichage_wp(*e, nom);
  poser(Etat::Fraiche, QString::fromStdString(affichage_.texte_correction));
}

void Twp::mettre_a_jour(const Releve& r) {
  const auto& wp = r.valeur(def_.colonnes[0]);
  // The name is passed only for a fresh or stale column, otherwise an empty name. The stale check
  // must come after montrer, because montrer sets Fraiche on every good read. A fresh file with a
  // stale column ends Perimee with the same text, so the markers are still drawn, but grey.
  montrer(wp.etat == Etat::Fraiche || wp.etat == Etat::Perimee ? wp.texte : std::string());
  if (etat() == Etat::Fraiche && wp.etat == Etat::Perimee) poser(Etat::Perimee, texte());
}

void Twp::dessiner(QPainter& p) {
  const auto& a = affichage_;
  p.setPen(couleur_trait());
  QFont f = p.font();
  f.setPointSize(10);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 18, width(), 18), Qt::AlignCenter, QString::fromStdString(a.titre));
  f.setPointSize(13);
  p.setFont(f);
  p.drawText(QRectF(0, 36, width(), 22), Qt::AlignCenter, texte());
  // The target: the course line in the middle, the waypoint at the top.
  const QRect cible(kCibleX + 5, kCibleY, kLargeurJauge - 10, 110);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(cible);
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  // The dashed line at x 115 is the middle of the 220-pixel-wide rectangle that starts at x 5 (5 +
  // 110).
  p.drawLine(kCibleX + 115, kCibleY, kCibleX + 115, kCibleY + 110);
  if (montrer_valeur()) {
    const QColor c = grisee() ? QColor(Qt::gray) : QColor(Qt::red);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Cross-track marker along the bottom, distance marker up the middle.
    p.drawEllipse(QPoint(kCibleX + a.gauche_marqueur + 4, kCibleY + 100), 5, 5);
    // A negative haut_marqueur hides the distance marker. The 14-wide bar starts at x 108, so it
    // is centred on the dashed line at 115.
    if (a.haut_marqueur >= 0) p.drawRect(QRect(kCibleX + 108, kCibleY + a.haut_marqueur + 4, 14, 6));
  }
  p.setPen(couleur_trait());
  f.setPointSize(9);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(4, 176, width() - 8, 18), Qt::AlignLeft, QString::fromStdString(a.distance));
  p.drawText(QRectF(4, 196, width() - 8, 18), Qt::AlignLeft, QString::fromStdString(a.xte));
}

}  // namespace corvel::repetiteurs
