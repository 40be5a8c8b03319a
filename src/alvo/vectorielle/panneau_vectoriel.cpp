/*
 * Builds the vector pane's widgets: a caption, a row of tool buttons and an expanding picture
 * widget that paints a stored QImage over a grey fill. The picture widget turns each mouse press,
 * move, release, wheel turn and resize into a call of the matching std::function field, and does
 * nothing when that field is empty, so the owner decides what each gesture means. The alarm
 * buttons, the round marker and the waypoint box are children of the picture, outside any layout
 * and created hidden, so the owner can move and show them over the drawing. The pane starts in its
 * inactive colours.
 */
#include "alvo/vectorielle/panneau_vectoriel.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace corvel::alvo::vectorielle {

ImageVectorielle::ImageVectorielle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image_vectorielle"));
  // Tracking sends moves with no button held, so the owner can change the cursor while the mouse
  // only hovers.
  setMouseTracking(true);
  setMinimumSize(100, 100);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImageVectorielle::montrer(const QImage& image) {
  image_ = image;
  update();
}

void ImageVectorielle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The grey shows wherever the stored image is smaller than the widget, and everywhere before the
  // first image arrives.
  p.fillRect(rect(), QColor(192, 192, 192));
  // Drawn unscaled from the top-left corner: the image's pixels are the overlay coordinates the
  // owner computes.
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void ImageVectorielle::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only reports the new size; the owner reads it from the widget when it needs it.
  if (taille_changee) taille_changee();
}

void ImageVectorielle::mousePressEvent(QMouseEvent* e) {
  if (appui) appui(e->position().toPoint(), e->button());
}

void ImageVectorielle::mouseMoveEvent(QMouseEvent* e) {
  if (deplacement) deplacement(e->position().toPoint());
}

void ImageVectorielle::mouseReleaseEvent(QMouseEvent* e) {
  if (relache) relache(e->position().toPoint(), e->button());
}

void ImageVectorielle::wheelEvent(QWheelEvent* e) {
  // Taken here: the main window's wheel belongs to the raster pane.
  e->accept();
  // A purely horizontal scroll (vertical delta 0) calls nothing; a negative delta, such as -120
  // for one notch towards the user, reports `vers_le_bas` true.
  if (molette && e->angleDelta().y() != 0) molette(e->position().toPoint(), e->angleDelta().y() < 0);
}

namespace {

// The button goes into the parent's existing layout, so that layout must be set before the first
// call, as `rangee` is in the constructor.
QToolButton* bouton(QWidget* parent, const char* nom, const QString& texte, bool cochable = false) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(nom));
  b->setText(texte);
  b->setCheckable(cochable);
  b->setAutoRaise(false);
  parent->layout()->addWidget(b);
  return b;
}

}  // namespace

PanneauVectoriel::PanneauVectoriel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_vectorielle"));
  auto* pile = new QVBoxLayout(this);
  pile->setContentsMargins(0, 0, 0, 0);
  pile->setSpacing(0);
  titre = new QLabel(QStringLiteral("Vectorielle"), this);
  titre->setObjectName(QStringLiteral("Label_vectorielle"));
  titre->setAutoFillBackground(true);
  titre->setAlignment(Qt::AlignCenter);
  pile->addWidget(titre);
  outils = new QWidget(this);
  outils->setObjectName(QStringLiteral("Outils_vectorielle"));
  outils->setAutoFillBackground(true);
  auto* rangee = new QHBoxLayout(outils);
  rangee->setContentsMargins(4, 2, 4, 2);
  zoom_avant = bouton(outils, "Zoom_avant_vectorielle", QStringLiteral("+"));
  zoom_arriere = bouton(outils, "Zoom_arriere_vectorielle", QStringLiteral("-"));
  echelle = bouton(outils, "Echelle_vectorielle", QStringLiteral("Echelle"));
  ports = bouton(outils, "Ports_vectorielle", QStringLiteral("Ports"));
  rotation = bouton(outils, "Rotation_vectorielle", QStringLiteral("Rotation"), true);
  poursuite = bouton(outils, "Poursuite_vectorielle", QStringLiteral("Poursuite"), true);
  // Tracking the ship is on from the start.
  poursuite->setChecked(true);
  centrer = bouton(outils, "Centrer_vectorielle", QStringLiteral("Centrer"));
  rangee->addStretch(1);
  pile->addWidget(outils);
  image = new ImageVectorielle(this);
  // Stretch 1 gives the picture all the height the caption and tool row do not take.
  pile->addWidget(image, 1);

  // Created on the picture, not in a layout: the owner places each one over a chart point with
  // move().
  auto alarme = [this](const char* nom) {
    auto* b = new QPushButton(image);
    b->setObjectName(QString::fromLatin1(nom));
    b->setFixedSize(20, 20);
    b->setStyleSheet(QStringLiteral("background-color: red; border: 2px solid black;"));
    b->hide();
    return b;
  };
  alarm_restricted = alarme("alarm_restricted");
  alarm_depth = alarme("alarm_depth");
  Shape2 = new QFrame(image);
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->setFixedSize(12, 12);
  Shape2->setStyleSheet(QStringLiteral("background-color: magenta; border: 1px solid black; border-radius: 6px;"));
  Shape2->hide();
  boite_wp = new QLabel(image);
  boite_wp->setObjectName(QStringLiteral("Boite_wp_vectorielle"));
  boite_wp->setAutoFillBackground(true);
  // Clicks over the box fall through to the picture, so a mark under it can still be hit or
  // dragged.
  boite_wp->setAttribute(Qt::WA_TransparentForMouseEvents);
  boite_wp->hide();
  // Inactive until the mouse moves over the picture.
  activer(false);
}

void PanneauVectoriel::activer(bool actif) {
  // Only the caption and the tool row change colour; both fill their background, so their Window
  // colour is what shows.
  const QColor fond = actif ? QColor(192, 192, 192) : palette().color(QPalette::Inactive, QPalette::Highlight);
  for (QWidget* w : {static_cast<QWidget*>(titre), outils}) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fond);
    w->setPalette(pal);
  }
}

}  // namespace corvel::alvo::vectorielle
