/*
 * An always-on-top tool window showing one record. remplir computes Details from the record and
 * its polar speed, then fills the caption, the wind text and three speed labels. It also draws
 * four arrows on a chart whose hidden axes span -100 to 100 both ways. effacer resets the
 * placeholder caption and clears the figures; the constructor ends with it, so a new window looks
 * exactly like a cleared one. done runs ferme after closing.
 */
#include "alvo/track/ui/mess_date.hpp"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QStyle>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>

namespace corvel::alvo::track::ui {

namespace {

const QString kSansInformation = QStringLiteral("Pas d'information");

// The arrow as a line from the origin with a short head at its end.
void tracer_fleche(QLineSeries* s, const Fleche& f) {
  // Rebuilt from scratch each call as one polyline: origin, tip, first barb, tip again, second
  // barb.
  s->clear();
  s->append(0, 0);
  s->append(f.x, f.y);
  const double l = std::hypot(f.x, f.y);
  // Below 1 unit the arrow stays a bare line, which also keeps the division below away from a zero
  // length.
  if (l < 1.0) return;
  const double ux = f.x / l, uy = f.y / l;
  // Head a third of the arrow, at most 8: for (30, 40), l is 50 and t is 8, giving barbs at (28.4,
  // 31.2) and (22, 36).
  const double t = std::min(8.0, l / 3.0);
  s->append(f.x - t * ux + t * 0.5 * uy, f.y - t * uy - t * 0.5 * ux);
  s->append(f.x, f.y);
  s->append(f.x - t * ux - t * 0.5 * uy, f.y - t * uy + t * 0.5 * ux);
}

// A right-aligned bold label at least 44 pixels wide, for the speed figures.
QLabel* valeur(const char* nom, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(44);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

Tmess_date::Tmess_date(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Tmess_date"));
  setWindowTitle(kSansInformation);
  auto* g = new QGridLayout(this);
  g->setContentsMargins(6, 6, 6, 6);
  g->addWidget(new QLabel(QStringLiteral("Vent réel:"), this), 0, 0, 1, 2);
  Bouton = new QToolButton(this);
  Bouton->setObjectName(QStringLiteral("Bouton"));
  Bouton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Bouton->setAutoRaise(true);
  g->addWidget(Bouton, 0, 2, Qt::AlignRight | Qt::AlignTop);
  Label_vent = new QLabel(QStringLiteral("360 ° 00.0 Knts"), this);
  Label_vent->setObjectName(QStringLiteral("Label_vent"));
  QFont f = Label_vent->font();
  f.setBold(true);
  Label_vent->setFont(f);
  g->addWidget(Label_vent, 1, 0, 1, 3);
  int ligne = 2;
  // Adds one row per speed (title, value label stored through the reference, unit); ligne advances
  // so the diagram can later span every row.
  auto vitesse = [&](const QString& titre, QLabel*& champ, const char* nom) {
    g->addWidget(new QLabel(titre, this), ligne, 0);
    champ = valeur(nom, this);
    g->addWidget(champ, ligne, 1);
    g->addWidget(new QLabel(QStringLiteral("Knts"), this), ligne, 2);
    ++ligne;
  };
  vitesse(QStringLiteral("Vit. surface"), Vit_surface, "Vit_surface");
  vitesse(QStringLiteral("Vit. polaire"), Vit_polaire, "Vit_polaire");
  vitesse(QStringLiteral("Vit. fond"), Vit_fond, "Vit_fond");

  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->setBackgroundRoundness(0);
  auto* ax = new QValueAxis;
  auto* ay = new QValueAxis;
  for (auto* a : {ax, ay}) {
    a->setRange(-100, 100);
    a->setVisible(false);
  }
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);
  const QColor couleurs[5] = {Qt::blue, Qt::magenta, Qt::cyan, QColor(128, 128, 0), Qt::black};
  for (int i = 0; i < 5; ++i) {
    series[i] = new QLineSeries;
    // Wind drawn 2 pixels wide, the other arrows 3.
    series[i]->setPen(QPen(couleurs[i], i == 0 ? 2 : 3));
    chart->addSeries(series[i]);
    series[i]->attachAxis(ax);
    series[i]->attachAxis(ay);
  }
  Diagramme = new QChartView(chart, this);
  Diagramme->setObjectName(QStringLiteral("Diagramme"));
  Diagramme->setRenderHint(QPainter::Antialiasing);
  Diagramme->setFixedSize(170, 170);
  // Column 3, spanning rows 0 to ligne - 1, which covers the wind and all three speed rows.
  g->addWidget(Diagramme, 0, 3, ligne, 1);
  // Must come after every label and series exists, since effacer touches them all.
  effacer();
}

void Tmess_date::effacer() {
  setWindowTitle(kSansInformation);
  Label_vent->setText(QStringLiteral("360 ° 00.0 Knts"));
  for (auto* l : {Vit_surface, Vit_polaire, Vit_fond}) l->clear();
  for (auto* s : series) s->clear();
  // Reset so details() never returns figures of a record no longer shown.
  details_ = {};
}

void Tmess_date::remplir(const EnregistrementDetails& e, double vitesse_polaire) {
  details_ = calculer_details(e, vitesse_polaire);
  setWindowTitle(QString::fromStdString(e.date.to_short_text()));
  Label_vent->setText(QString::fromStdString(texte_vent(e, details_)));
  Vit_surface->setText(QString::fromStdString(texte_vitesse(e.vitesse_surface)));
  Vit_polaire->setText(QString::fromStdString(texte_vitesse(vitesse_polaire)));
  Vit_fond->setText(QString::fromStdString(texte_vitesse(e.vitesse_fond)));
  tracer_fleche(series[0], details_.vent);
  tracer_fleche(series[1], details_.polaire);
  tracer_fleche(series[2], details_.surface);
  tracer_fleche(series[3], details_.fond);
  // The fifth series is always left empty.
  series[4]->clear();
}

void Tmess_date::done(int r) {
  QDialog::done(r);
  // Runs after the window is closed, whichever way it closed.
  if (ferme) ferme();
}

}  // namespace corvel::alvo::track::ui
