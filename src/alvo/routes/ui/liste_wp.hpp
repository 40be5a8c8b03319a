#pragma once
// Tliste_wp: "Route: " and the route's name; the waypoint after which a mark
// is inserted ("Sélectionner le  WP qui précède cette marque").
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace corvel::alvo::routes::ui {

class Tliste_wp : public QDialog {
  Q_OBJECT
 public:
  explicit Tliste_wp(QWidget* parent = nullptr);
  QListWidget* ListBox1;  // 1 ... count
  QLabel* Label_nom;      // the selected waypoint's name
  QPushButton* Valider;
  QPushButton* Quitter;
};

}  // namespace corvel::alvo::routes::ui
