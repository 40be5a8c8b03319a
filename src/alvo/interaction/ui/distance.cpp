/*
 * Fills a tool window of five labelled rows from an InfosDistance value: three bearing and
 * distance pairs, then the ship-to-quick-mark relative bearing and time to go. The constructor
 * builds the rows once. afficher only rewrites the label texts, so it can be called on every
 * update without rebuilding anything.
 */
#include "alvo/interaction/ui/distance.hpp"

#include <QFormLayout>

namespace corvel::alvo::interaction::ui {

namespace {

// Gives each value label an object name, so the label can be looked up by name, for example with
// findChild.
QLabel* champ(QWidget* parent, const char* nom) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(nom));
  return l;
}

QString cap_distance(const Relevement& r) {
  // The bearing is zero-padded to three digits and the distance text trimmed: cap 5 with distance
  // " 2.4" gives "005°  2.4 NM", with two spaces between the parts.
  return QStringLiteral("%1°  %2 NM").arg(r.cap, 3, 10, QLatin1Char('0')).arg(QString::fromStdString(r.distance).trimmed());
}

}  // namespace

Tdistance::Tdistance(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("distance"));
  setWindowTitle(QStringLiteral("Distance"));
  auto* f = new QFormLayout(this);
  Label_marque_curseur = champ(this, "Label_marque_curseur");
  Label_navire_curseur = champ(this, "Label_navire_curseur");
  Label_navire_marque = champ(this, "Label_navire_marque");
  Label_gisement = champ(this, "Label_gisement");
  Label_duree = champ(this, "Label_duree");
  f->addRow(QStringLiteral("Marque rapide - curseur"), Label_marque_curseur);
  f->addRow(QStringLiteral("Navire - curseur"), Label_navire_curseur);
  f->addRow(QStringLiteral("Navire - marque rapide"), Label_navire_marque);
  f->addRow(QStringLiteral("Gisement marque rapide"), Label_gisement);
  f->addRow(QStringLiteral("Durée"), Label_duree);
}

void Tdistance::afficher(const InfosDistance& i) {
  Label_marque_curseur->setText(cap_distance(i.marque_curseur));
  Label_navire_curseur->setText(cap_distance(i.navire_curseur));
  Label_navire_marque->setText(cap_distance(i.navire_marque));
  // Unlike the three bearings, the relative bearing is not padded: 45 shows as "45°".
  Label_gisement->setText(QStringLiteral("%1°").arg(i.navire_marque.gisement));
  Label_duree->setText(QString::fromStdString(i.navire_marque.duree));
}

}  // namespace corvel::alvo::interaction::ui
