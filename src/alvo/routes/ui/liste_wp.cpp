/*
 * Builds the dialog that asks for the waypoint after which a mark is inserted: the prompt,
 * ListBox1, Label_nom, and "Valider" and "Quitter". Both buttons close the dialog, so the caller
 * reads the choice once exec returns.
 */
#include "alvo/routes/ui/liste_wp.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel::alvo::routes::ui {

Tliste_wp::Tliste_wp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("liste_wp"));
  auto* col = new QVBoxLayout(this);
  col->addWidget(new QLabel(QStringLiteral("Sélectionner le  WP qui précède cette marque"), this));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  col->addWidget(ListBox1);
  Label_nom = new QLabel(this);
  Label_nom->setObjectName(QStringLiteral("Label_nom"));
  col->addWidget(Label_nom);
  auto* boutons = new QHBoxLayout;
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Quitter = new QPushButton(QStringLiteral("Quitter"), this);
  Quitter->setObjectName(QStringLiteral("Quitter"));
  boutons->addWidget(Valider);
  boutons->addWidget(Quitter);
  col->addLayout(boutons);
  // "Quitter" rejects and "Valider" accepts, so an Accepted result tells the caller to read
  // ListBox1's selection. Nothing here fills the list or the label.
  connect(Quitter, &QPushButton::clicked, this, &QDialog::reject);
  connect(Valider, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace corvel::alvo::routes::ui
