#pragma once
// The raster chart pane the main window embeds: the zoom and centring
// buttons, the "Zoom image" check box and the chart image.
#include <QWidget>

#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/vue_carte.hpp"

class QCheckBox;
class QLabel;
class QToolButton;

namespace corvel::alvo::charts {

// Shows the view's chart image and follows its own size.
class ImageCarte : public QWidget {
  Q_OBJECT
 public:
  ImageCarte(VueCarte& vue, QWidget* parent = nullptr);
  void redimensionner();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 signals:
  void taille_changee();
  // The mouse on the image, in the image's pixels; what it means is decided
  // by the chart interaction module.
  void appui(QPoint position, Qt::MouseButton bouton);
  void deplacement(QPoint position);
  void relache(QPoint position, Qt::MouseButton bouton);
  void double_clic(QPoint position);

 private:
  VueCarte& vue_;
};

class PanneauCarte : public QWidget {
  Q_OBJECT
 public:
  PanneauCarte(VueCarte& vue, NavigationCarte& navigation, QWidget* parent = nullptr);

  QCheckBox* zoom_image() const { return zoom_image_; }
  QCheckBox* echelle() const { return echelle_; }          // "Echelle": the scale bar
  QCheckBox* vectorielle() const { return vectorielle_; }  // "Vectorielle": the vector pane beside
  QLabel* position_curseur() const { return position_curseur_; }  // the cursor target, chart datum
  ImageCarte* image() const { return image_; }
  // Redraws the image from the view (after a position cycle).
  void actualiser();

 private:
  QToolButton* bouton(const char* nom, const QString& texte, const QString& aide);
  VueCarte& vue_;
  NavigationCarte& navigation_;
  QCheckBox* zoom_image_ = nullptr;
  QCheckBox* echelle_ = nullptr;
  QCheckBox* vectorielle_ = nullptr;
  QLabel* position_curseur_ = nullptr;
  ImageCarte* image_ = nullptr;
};

}  // namespace corvel::alvo::charts
