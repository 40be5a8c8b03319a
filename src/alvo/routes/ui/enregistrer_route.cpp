/*
 * Builds the save dialog: a name field, a read-only status line, and "Enregistrer la route " and
 * "Quitter". Only "Quitter" is connected here, to reject; the save button is left for the owner to
 * connect.
 */
#include "alvo/routes/ui/enregistrer_route.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel::alvo::routes::ui {

TEnregistrer_route::TEnregistrer_route(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Enregistrer_route"));
  setWindowTitle(QStringLiteral("Enregistrer une route en base de données"));
  auto* col = new QVBoxLayout(this);
  col->addWidget(new QLabel(QStringLiteral("Nom de la route"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // 20 matches kLongueurNom, so a typed name reaches RoutesStockees without being cut.
  Edit1->setMaxLength(20);
  col->addWidget(Edit1);
  Edit_statut = new QLineEdit(this);
  Edit_statut->setObjectName(QStringLiteral("Edit_statut"));
  // Read-only so that only code fills the status.
  Edit_statut->setReadOnly(true);
  col->addWidget(Edit_statut);
  auto* boutons = new QHBoxLayout;
  // The trailing space is part of the label.
  Enregistrer = new QPushButton(QStringLiteral("Enregistrer la route "), this);
  Enregistrer->setObjectName(QStringLiteral("Enregistrer"));
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  boutons->addWidget(Enregistrer);
  boutons->addWidget(Quitter);
  col->addLayout(boutons);
  connect(Quitter, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace corvel::alvo::routes::ui
