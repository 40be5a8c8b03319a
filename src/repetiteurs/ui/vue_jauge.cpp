/*
 * Base widget for every gauge: it holds the gauge definition, the page colours set through
 * configurer, a greyed flag and a state with its text set through poser, and repaints on each
 * change. paintEvent fills the background, draws the label in bold, hands the dial to dessiner,
 * then adds a red notice when the state is Invalide. creer_vue picks the concrete gauge class from
 * the definition's kind.
 */
#include "repetiteurs/ui/vue_jauge.hpp"

#include <QPainter>

#include "repetiteurs/ui/compas.hpp"
#include "repetiteurs/ui/demi_analog.hpp"
#include "repetiteurs/ui/histo.hpp"
#include "repetiteurs/ui/moteur.hpp"
#include "repetiteurs/ui/reservoir.hpp"
#include "repetiteurs/ui/temperature.hpp"
#include "repetiteurs/ui/wp.hpp"

namespace corvel::repetiteurs {

VueJauge::VueJauge(const Jauge& definition, std::filesystem::path dossier, QWidget* parent)
    : QWidget(parent), def_(definition), dossier_(std::move(dossier)), texte_(kTiret) {
  setFixedSize(kLargeurJauge, kHauteurJauge);
  setObjectName(QString::fromUtf8(def_.cle.data(), static_cast<qsizetype>(def_.cle.size())));
}

void VueJauge::configurer(QColor fond, QColor texte) {
  fond_ = fond;
  texte_couleur_ = texte;
  update();
}

void VueJauge::griser(bool g) {
  // An unchanged flag returns early, so repeated greying by the strip causes no repaint.
  if (g == grise_) return;
  grise_ = g;
  update();
}

void VueJauge::poser(Etat e, QString texte) {
  etat_ = e;
  texte_ = std::move(texte);
  update();
}

QColor VueJauge::couleur_trait() const { return grisee() ? QColor(Qt::gray) : texte_couleur_; }

QColor VueJauge::couleur_aiguille() const {
  if (grisee()) return QColor(Qt::gray);
  // The needle in the page colour, unless that is the background of the dial.
  return fond_ == QColor(Qt::white) ? QColor(Qt::black) : fond_.darker(170);
}

void VueJauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), fond_);
  p.setPen(couleur_trait());
  QFont f = p.font();
  f.setPointSize(9);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(4, 2, width() - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(def_.etiquette.data(), static_cast<qsizetype>(def_.etiquette.size())));
  f.setBold(false);
  p.setFont(f);
  dessiner(p);
  // The notice sits on the bottom 18 px, over whatever dessiner drew there.
  if (etat() == Etat::Invalide) {
    p.setPen(Qt::red);
    p.drawText(QRect(0, height() - 18, width(), 16), Qt::AlignCenter, QStringLiteral("valeur illisible"));
  }
}

VueJauge* creer_vue(const Jauge& d, const std::filesystem::path& dossier, QWidget* parent) {
  switch (d.sorte) {
    case Sorte::Cadran: return new TMoteur(d, dossier, parent);
    case Sorte::DemiCadran: return new Tdemi_analog(d, dossier, parent);
    case Sorte::Histo: return new THisto(d, dossier, parent);
    case Sorte::Thermometre: return new TTemperature(d, dossier, parent);
    case Sorte::Compas: return new TCompas(d, dossier, parent);
    case Sorte::Wp: return new Twp(d, dossier, parent);
    case Sorte::Reservoirs: return new Treservoir(d, dossier, parent);
  }
  // Reached only for a kind value outside the listed cases.
  return nullptr;
}

}  // namespace corvel::repetiteurs
