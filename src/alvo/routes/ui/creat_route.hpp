#pragma once
// TCreat_route "Création de route": the name of the route being built (at
// most 16 characters, room for the "_n" of its points); "Valider" starts
// the route tool on the chart.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace corvel::alvo::routes::ui {

class TCreat_route : public QDialog {
  Q_OBJECT
 public:
  explicit TCreat_route(QWidget* parent = nullptr);
  QLineEdit* Edit1;
  QPushButton* Valider;
  QPushButton* Quitter;
};

}  // namespace corvel::alvo::routes::ui
