#include "alvo/charts/panneau_carte.hpp"

#include <QMouseEvent>

#include <QCheckBox>
#include <QLabel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvel::alvo::charts {

namespace {

// The hour-glass cursor for the length of a scope.
class Sablier {
 public:
  Sablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
};

}  // namespace

ImageCarte::ImageCarte(VueCarte& vue, QWidget* parent) : QWidget(parent), vue_(vue) {
  setObjectName("Image1");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(100, 100);
  setMouseTracking(true);  // the cursor target follows the pointer without a button held
}

void ImageCarte::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), vue_.image());
}

void ImageCarte::redimensionner() {
  if (width() == vue_.carte().vue_largeur && height() == vue_.carte().vue_hauteur) return;
  vue_.set_taille_vue(width(), height());
  emit taille_changee();
}

void ImageCarte::resizeEvent(QResizeEvent*) { redimensionner(); }

void ImageCarte::mousePressEvent(QMouseEvent* e) { emit appui(e->position().toPoint(), e->button()); }

void ImageCarte::mouseMoveEvent(QMouseEvent* e) { emit deplacement(e->position().toPoint()); }

void ImageCarte::mouseReleaseEvent(QMouseEvent* e) { emit relache(e->position().toPoint(), e->button()); }

void ImageCarte::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit double_clic(e->position().toPoint());
}

PanneauCarte::PanneauCarte(VueCarte& vue, NavigationCarte& navigation, QWidget* parent)
    : QWidget(parent), vue_(vue), navigation_(navigation) {
  auto* outils = new QHBoxLayout;
  outils->setContentsMargins(4, 2, 4, 2);
  auto navire = [this] { return vue_.navire.position; };
  auto agir = [this](auto action) {
    return [this, action] {
      action();
      actualiser();
    };
  };
  connect(bouton("SpeedButton5", "+", QStringLiteral("Zoomer sur le navire")), &QToolButton::clicked, this,
          agir([this, navire] { navigation_.zoom(navire(), !vue_.carte().contient_wgs84(navire())); }));
  connect(bouton("SpeedButton6", "-", QStringLiteral("Dé-zoomer sur la navire")), &QToolButton::clicked, this,
          agir([this, navire] { navigation_.dezoom(navire(), false); }));
  connect(bouton("SpeedButton4", "++", QStringLiteral("Zoom maximum sur le navire")), &QToolButton::clicked,
          this, agir([this, navire] { navigation_.zoom(navire(), true); }));
  connect(bouton("SpeedButton7", "--", QStringLiteral("De-zoom maximum sur le navire")),
          &QToolButton::clicked, this, agir([this, navire] { navigation_.dezoom(navire(), true); }));
  connect(bouton("SpeedButton3", "(+)", QStringLiteral("Centrer sur le navire")), &QToolButton::clicked, this,
          agir([this, navire] { navigation_.centrage(navire()); }));
  for (auto* b : findChildren<QToolButton*>()) outils->addWidget(b);

  zoom_image_ = new QCheckBox(QStringLiteral("Zoom image"), this);
  zoom_image_->setObjectName("ZoomImage");
  zoom_image_->setChecked(navigation_.zoom_image);
  connect(zoom_image_, &QCheckBox::toggled, this, [this](bool coche) {
    // A virtual zoom on screen keeps the box ticked.
    if (!coche && vue_.carte().niveau_zoom != 0) {
      zoom_image_->setChecked(true);
      return;
    }
    navigation_.zoom_image = coche;
  });
  outils->addWidget(zoom_image_);
  echelle_ = new QCheckBox(QStringLiteral("Echelle"), this);
  echelle_->setObjectName("Echelle");
  outils->addWidget(echelle_);
  vectorielle_ = new QCheckBox(QStringLiteral("Vectorielle"), this);
  vectorielle_->setObjectName("Vectorielle");
  outils->addWidget(vectorielle_);
  outils->addStretch(1);
  position_curseur_ = new QLabel(this);
  position_curseur_->setObjectName("Label_position");
  outils->addWidget(position_curseur_);

  image_ = new ImageCarte(vue_, this);
  connect(image_, &ImageCarte::taille_changee, this, [this] {
    // Before the ship's first position is drawn its place is not known: a
    // resize then (the repeaters docking at start) keeps the chart's centre.
    if (vue_.carte().charge()) {
      if (vue_.navire.connu)
        navigation_.centrage(vue_.navire.position);
      else
        navigation_.centrage_carte();
    }
    image_->update();
  });

  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);
  colonne->addLayout(outils);
  colonne->addWidget(image_, 1);

  navigation_.sablier = [](const std::function<void()>& f) {
    Sablier s;
    f();
  };
}

QToolButton* PanneauCarte::bouton(const char* nom, const QString& texte, const QString& aide) {
  auto* b = new QToolButton(this);
  b->setObjectName(nom);
  b->setText(texte);
  b->setToolTip(aide);
  b->setAutoRaise(true);
  return b;
}

void PanneauCarte::actualiser() { image_->update(); }

}  // namespace corvel::alvo::charts
