#pragma once
// TEnregistrer_route "Enregistrer une route en base de données": the name
// (at most 20 characters), a read-only status line, "Enregistrer la route ".
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace corvel::alvo::routes::ui {

class TEnregistrer_route : public QDialog {
  Q_OBJECT
 public:
  explicit TEnregistrer_route(QWidget* parent = nullptr);
  QLineEdit* Edit1;
  QLineEdit* Edit_statut;
  QPushButton* Enregistrer;
  QPushButton* Quitter;
};

}  // namespace corvel::alvo::routes::ui
