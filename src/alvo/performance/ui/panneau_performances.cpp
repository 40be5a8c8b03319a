/*
 * Builds the "Performances" panel, relays the user's range and polar choices through the two
 * std::function members, and draws the polar diagram into a QImage that Diagramme paints centred
 * and shrunk to fit. The owner assigns gamme_choisie and polaire_choisie, computes an
 * AffichagePerformances and passes it to afficher, which fills every label and redraws the
 * diagram. set_gamme moves the combo from code without calling back.
 */
#include "alvo/performance/ui/panneau_performances.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "shared/navigation.hpp"

namespace corvel::alvo::performance::ui {

namespace {

QLabel* etiquette(QWidget* parent, const char* nom) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(nom));
  return l;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PanneauPerformances::PanneauPerformances(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Performances"));
  gamme = new QComboBox(this);
  gamme->setObjectName(QStringLiteral("gamme_vent"));
  // Eleven ranges, the same count as the speed columns of a polar line.
  for (const char* t : {"0 < 5  nd", "5 < 10 nd", "10<15 nd", "15<20 nd", "20<25 nd", "25<30 nd", "30<35 nd",
                        "35<40 nd", "40<45 nd", "45<50 nd", " > 50 nd"})
    gamme->addItem(QString::fromUtf8(t));
  reference = new QRadioButton(QStringLiteral("Référence"), this);
  reference->setObjectName(QStringLiteral("Reference"));
  en_cours = new QRadioButton(QStringLiteral("Polaires en-cours"), this);
  en_cours->setObjectName(QStringLiteral("Polaires_en_cours"));
  route_fond = etiquette(this, "route_fond");
  vitesse = etiquette(this, "vitesse");
  courant = etiquette(this, "courant");
  vent_reel = etiquette(this, "vent_reel");
  vent_apparent = etiquette(this, "vent_apparent");
  profondeur = etiquette(this, "profondeur");
  vmg_wp = etiquette(this, "vmg_wp");
  vmg_pres = etiquette(this, "vmg_pres");
  cible_pres = etiquette(this, "cible_pres");
  vmg_portant = etiquette(this, "vmg_portant");
  cible_portant = etiquette(this, "cible_portant");
  angle_vent = etiquette(this, "angle_vent");
  diagramme = new Diagramme(this);
  diagramme->setObjectName(QStringLiteral("diagramme"));

  auto* choix = new QHBoxLayout;
  choix->addWidget(reference);
  choix->addWidget(en_cours);
  auto* grille = new QGridLayout;
  int ligne = 0;
  // `ligne` is captured by reference, so each call puts a title in column 0, the label in column 1
  // and moves down one row.
  auto rangee = [&](const char* titre, QLabel* l) {
    grille->addWidget(new QLabel(QString::fromUtf8(titre), this), ligne, 0);
    grille->addWidget(l, ligne++, 1);
  };
  rangee("Fond :", route_fond);
  rangee("Surface :", vitesse);
  rangee("VMG WP :", vmg_wp);
  rangee("Courant :", courant);
  rangee("Vent réel :", vent_reel);
  rangee("Angle :", angle_vent);
  rangee("Vent app. :", vent_apparent);
  rangee("Sonde :", profondeur);
  // The two VMG rows have no title: the VMG text takes column 0 and its target column 1.
  grille->addWidget(vmg_pres, ligne, 0);
  grille->addWidget(cible_pres, ligne++, 1);
  grille->addWidget(vmg_portant, ligne, 0);
  grille->addWidget(cible_portant, ligne++, 1);
  auto* tout = new QVBoxLayout(this);
  tout->setContentsMargins(0, 0, 0, 0);
  tout->addWidget(gamme);
  tout->addLayout(choix);
  tout->addLayout(grille);
  // Stretch 1 gives the diagram all height left over by the labels.
  tout->addWidget(diagramme, 1);

  // The callbacks stay empty until the owner assigns them, hence the checks.
  connect(gamme, &QComboBox::currentIndexChanged, this, [this] {
    if (gamme_choisie) gamme_choisie();
  });
  // clicked is emitted for user clicks, not for setChecked from code, so setting the buttons
  // programmatically does not call polaire_choisie.
  connect(reference, &QRadioButton::clicked, this, [this] {
    if (polaire_choisie) polaire_choisie(true);
  });
  connect(en_cours, &QRadioButton::clicked, this, [this] {
    if (polaire_choisie) polaire_choisie(false);
  });
}

void PanneauPerformances::set_gamme(int index) {
  const QSignalBlocker b(gamme);
  gamme->setCurrentIndex(index);
}

void PanneauPerformances::afficher(const AffichagePerformances& a) {
  const auto& t = a.textes;
  route_fond->setText(q(t.route_fond));
  // With a zero target `performance` is empty and the text ends at " nd".
  vitesse->setText(q(t.route_surface + "  cible " + t.cible + " nd" + t.performance));
  vmg_wp->setText(q(t.vmg_wp));
  courant->setText(q(t.courant));
  vent_reel->setText(q(t.vent_reel));
  angle_vent->setText(q(t.angle_vent_reel));
  vent_apparent->setText(q(t.angle_vent_apparent));
  profondeur->setText(q(t.profondeur));
  vmg_pres->setText(q(a.vmg_pres));
  cible_pres->setText(q(a.cible_pres));
  vmg_portant->setText(q(a.vmg_portant));
  cible_portant->setText(q(a.cible_portant));
  diagramme->set_image(dessiner_diagramme(a));
}

Diagramme::Diagramme(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Diagramme::set_image(const QImage& image) {
  image_ = image;
  update();
}

// Before any image, the size dessiner_diagramme produces: 193 + 8 by 2 × 193 + 8, that is 201 ×
// 394.
QSize Diagramme::sizeHint() const { return image_.isNull() ? QSize(201, 394) : image_.size(); }

void Diagramme::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The image is never enlarged past its own size, only shrunk keeping its ratio: in a 100 × 300
  // widget it becomes 100 × 196, drawn 52 pixels down.
  const QSize s = image_.size().scaled(size().boundedTo(image_.size()), Qt::KeepAspectRatio);
  p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), image_);
}

QImage dessiner_diagramme(const AffichagePerformances& a) {
  const int l = PanneauPerformances::kLargeurDiagramme;
  // 4-pixel margins; the height leaves room for a radius of the full scale above and below the
  // origin at y = l + 4.
  QImage im(l + 8, 2 * l + 8, QImage::Format_RGB32);
  im.fill(Qt::white);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  // The wind's origin on the edge the wind comes from: left for starboard
  // (curve to the right), right for port.
  const QPointF o(a.babord ? l + 4 : 4, l + 4);
  // Mirrors every x offset for port.
  const double sens = a.babord ? -1.0 : 1.0;
  auto point = [&](double vitesse, double hors_vent) {
    // Radius in pixels, the scale spanning l: 4 nd on an 8 nd scale gives lround(96.5) = 97.
    const int r = static_cast<int>(std::lround(vitesse * l / a.echelle));
    const auto d = shared::vecteur_ecran(r, 0, 360, 360.0 - hors_vent);
    return QPointF(o.x() + sens * d.dx, o.y() + d.dy);
  };
  p.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
  for (int i = 1; i <= 3; ++i) {
    // Rings at l/4, l/2 and 3l/4, labelled with the knots truncated: a scale of 10 gives 2, 5 and
    // 7 nd.
    const double r = l * i / 4.0;
    p.drawEllipse(o, r, r);
    const double marque = a.echelle * i / 4.0;
    // On port the label moves 30 pixels left so it sits on the curve's side of the axis.
    p.drawText(QPointF(o.x() + sens * 2 - (a.babord ? 30 : 0), o.y() - r - 2),
               QString::number(static_cast<int>(marque)) + QStringLiteral("nd"));
  }
  // The vertical axis through the wind's origin.
  p.drawLine(QPointF(o.x(), 0), QPointF(o.x(), im.height()));
  QPainterPath courbe;
  courbe.moveTo(o);
  // Starts at the origin, then vitesses[0] at 5° off the wind up to vitesses[35] at 180°.
  for (int i = 0; i < 36; ++i) courbe.lineTo(point(a.vitesses[static_cast<std::size_t>(i)], 5.0 * (i + 1)));
  p.setPen(QPen(a.babord ? QColor(255, 0, 0) : QColor(0, 128, 0), 2));
  p.drawPath(courbe);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::blue);
  p.drawEllipse(point(a.vitesse_navire, a.hors_vent), 4, 4);
  return im;
}

}  // namespace corvel::alvo::performance::ui
