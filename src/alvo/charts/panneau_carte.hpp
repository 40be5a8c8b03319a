#pragma once
// The raster chart pane the main window embeds: the zoom and centring
// buttons, the "Zoom image" check box and the chart image.
#include <QWidget>

#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/vue_carte.hpp"

class QCheckBox;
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
  void mouseReleaseEvent(QMouseEvent* event) override;

 signals:
  void taille_changee();
  // A left click that did not move the pointer 10 pixels or more: where, in
  // the image's pixels.
  void clic(QPoint position);

 private:
  VueCarte& vue_;
  QPoint appui_{-1000, -1000};
};

class PanneauCarte : public QWidget {
  Q_OBJECT
 public:
  PanneauCarte(VueCarte& vue, NavigationCarte& navigation, QWidget* parent = nullptr);

  QCheckBox* zoom_image() const { return zoom_image_; }
  ImageCarte* image() const { return image_; }
  // Redraws the image from the view (after a position cycle).
  void actualiser();

 private:
  QToolButton* bouton(const char* nom, const QString& texte, const QString& aide);
  VueCarte& vue_;
  NavigationCarte& navigation_;
  QCheckBox* zoom_image_ = nullptr;
  ImageCarte* image_ = nullptr;
};

}  // namespace corvel::alvo::charts
