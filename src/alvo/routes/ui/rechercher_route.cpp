/*
 * Builds the stored-route search dialog: a read-only name line above the route list, with
 * "Afficher", "Supprimer de la base" and "Quitter". Choosing a list entry copies its text into the
 * name line, which the owner's handlers for the two action buttons can read.
 */
#include "alvo/routes/ui/rechercher_route.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel::alvo::routes::ui {

Trechercher_route::Trechercher_route(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("rechercher_route"));
  setWindowTitle(QStringLiteral("Rechercher une route en base de données"));
  auto* col = new QVBoxLayout(this);
  Edit_route = new QLineEdit(this);
  Edit_route->setObjectName(QStringLiteral("Edit_route"));
  // Read-only, so the only way to change it is by selecting in the list.
  Edit_route->setReadOnly(true);
  col->addWidget(Edit_route);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  col->addWidget(ListBox1);
  auto* boutons = new QHBoxLayout;
  Afficher = new QPushButton(QStringLiteral("Afficher"), this);
  Afficher->setObjectName(QStringLiteral("Afficher"));
  Supprimer = new QPushButton(QStringLiteral("Supprimer de la base"), this);
  Supprimer->setObjectName(QStringLiteral("Supprimer"));
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  boutons->addWidget(Afficher);
  boutons->addWidget(Supprimer);
  boutons->addWidget(Quitter);
  col->addLayout(boutons);
  connect(Quitter, &QPushButton::clicked, this, &QDialog::reject);
  // Each change of the current item copies its text into Edit_route. "Afficher" and "Supprimer"
  // are not connected here.
  connect(ListBox1, &QListWidget::currentTextChanged, Edit_route, &QLineEdit::setText);
}

}  // namespace corvel::alvo::routes::ui
