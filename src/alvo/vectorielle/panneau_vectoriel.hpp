#pragma once
// The vector chart pane of the main window: its label, its tool panel and
// the picture with the overlays drawn over the server's frame. Widgets only:
// what a button or the mouse means is decided by `VoletVectoriel`.
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace corvel::alvo::vectorielle {

class ImageVectorielle : public QWidget {
 public:
  explicit ImageVectorielle(QWidget* parent = nullptr);
  void montrer(const QImage& image);
  const QImage& image() const { return image_; }

  std::function<void(QPoint, Qt::MouseButton)> appui;
  std::function<void(QPoint)> deplacement;
  std::function<void(QPoint, Qt::MouseButton)> relache;
  std::function<void(QPoint, bool vers_le_bas)> molette;
  std::function<void()> taille_changee;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QImage image_;
};

class PanneauVectoriel : public QWidget {
 public:
  explicit PanneauVectoriel(QWidget* parent = nullptr);

  QLabel* titre;                // "Vectorielle"
  QWidget* outils;              // the tool panel
  QToolButton* zoom_avant;
  QToolButton* zoom_arriere;
  QToolButton* echelle;         // "Echelle": the scale menu
  QToolButton* ports;           // "Ports"
  QToolButton* rotation;        // "Rotation", checkable
  QToolButton* poursuite;       // "Poursuite", checkable, ticked
  QToolButton* centrer;         // "Centrer"
  ImageVectorielle* image;
  QPushButton* alarm_restricted;  // over the image, hidden
  QPushButton* alarm_depth;
  QFrame* Shape2;               // perspective marker of the active waypoint
  QLabel* boite_wp;             // the waypoint box

  // The active pane's colours (silver) or the inactive caption's.
  void activer(bool actif);
};

}  // namespace corvel::alvo::vectorielle
