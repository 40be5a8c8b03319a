/*
 * Builds the cursor tool window, six labels in a form layout, and fills them from an InfosCurseur.
 * Latitude and longitude are shown as given. The bearing, distance, relative bearing and time to
 * go come from its `navire` part. Each afficher call replaces every text.
 */
#include "alvo/interaction/ui/info_curseur.hpp"

#include <QFormLayout>

namespace corvel::alvo::interaction::ui {

namespace {

QLabel* champ(QWidget* parent, const char* nom) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(nom));
  // These labels can be selected with the mouse, so a position can be copied out; the distance
  // window's labels lack this flag.
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

TInfo_curseur::TInfo_curseur(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("Info_curseur"));
  setWindowTitle(QStringLiteral("Curseur"));
  auto* f = new QFormLayout(this);
  Label_latitude = champ(this, "Label_latitude");
  Label_longitude = champ(this, "Label_longitude");
  Label_relevement = champ(this, "Label_relevement");
  Label_distance = champ(this, "Label_distance");
  Label_gisement = champ(this, "Label_gisement");
  Label_duree = champ(this, "Label_duree");
  f->addRow(QStringLiteral("Latitude"), Label_latitude);
  f->addRow(QStringLiteral("Longitude"), Label_longitude);
  f->addRow(QStringLiteral("Relèvement"), Label_relevement);
  f->addRow(QStringLiteral("Distance"), Label_distance);
  f->addRow(QStringLiteral("Gisement"), Label_gisement);
  f->addRow(QStringLiteral("Durée"), Label_duree);
}

void TInfo_curseur::afficher(const InfosCurseur& i) {
  Label_latitude->setText(QString::fromStdString(i.latitude));
  Label_longitude->setText(QString::fromStdString(i.longitude));
  // Zero-padded to three digits: a bearing of 45 shows as "045°".
  Label_relevement->setText(QStringLiteral("%1°").arg(i.navire.cap, 3, 10, QLatin1Char('0')));
  // The distance text is trimmed before " NM" is added, so blanks around the number do not show.
  Label_distance->setText(QString::fromStdString(i.navire.distance).trimmed() + QStringLiteral(" NM"));
  Label_gisement->setText(QStringLiteral("%1°").arg(i.navire.gisement));
  Label_duree->setText(QString::fromStdString(i.navire.duree));
}

}  // namespace corvel::alvo::interaction::ui
