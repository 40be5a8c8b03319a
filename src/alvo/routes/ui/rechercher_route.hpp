#pragma once
// Trechercher_route "Rechercher une route en base de données": the stored
// routes, "Afficher", "Supprimer de la base" (only while no route is shown).
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvel::alvo::routes::ui {

class Trechercher_route : public QDialog {
  Q_OBJECT
 public:
  explicit Trechercher_route(QWidget* parent = nullptr);
  QListWidget* ListBox1;
  QLineEdit* Edit_route;  // the chosen route, or what went wrong
  QPushButton* Afficher;
  QPushButton* Supprimer;
  QPushButton* Quitter;
};

}  // namespace corvel::alvo::routes::ui
