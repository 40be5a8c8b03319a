/*
 * Builds the route-naming dialog: a label, the name field, and "Valider" and "Quitter". Only
 * "Quitter" is connected here, to reject; "Valider" is left for the owner to connect.
 */
#include "alvo/routes/ui/creat_route.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel::alvo::routes::ui {

TCreat_route::TCreat_route(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Creat_route"));
  setWindowTitle(QStringLiteral("Création de route"));
  auto* col = new QVBoxLayout(this);
  col->addWidget(new QLabel(QStringLiteral("Nom de la route"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // 16 characters leave 4 of kLongueurNom's 20 for the point suffix. For example, a 16-character
  // name plus "_123" makes 20; larger counters shorten the route part in nom_candidat instead.
  Edit1->setMaxLength(16);
  col->addWidget(Edit1);
  auto* boutons = new QHBoxLayout;
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  boutons->addWidget(Valider);
  boutons->addWidget(Quitter);
  col->addLayout(boutons);
  connect(Quitter, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace corvel::alvo::routes::ui
