/*
 * Builds the non-modal alarm-box window and turns its state into a RapportBoitier. Six checkboxes
 * share one array: indexes 0–3 are the alarms and 4–5 the relays. rapport reads them in that
 * order.
 */
#include "alvo/navire_vent/ui/simul.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel::alvo::navire_vent::ui {

Tsimul::Tsimul(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tsimul"));
  setWindowTitle(QStringLiteral("Vous etes en mode simulation"));
  setModal(false);
  auto* colonne = new QVBoxLayout(this);
  auto* nom = new QHBoxLayout;
  nom->addWidget(new QLabel(QStringLiteral("Navire :"), this));
  // Starts with the same "Navire" that RapportBoitier holds by default, capped at 20 characters.
  Edit1 = new QLineEdit(QStringLiteral("Navire"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(20);
  nom->addWidget(Edit1);
  colonne->addLayout(nom);

  auto groupe = [&](const QString& titre, int premiere, int derniere, const QString& libelle) {
    auto* g = new QGroupBox(titre, this);
    auto* l = new QHBoxLayout(g);
    // Object name and array index follow the overall number, while the label restarts for each
    // group. For the relays, i = 5 gives "Relais 1", "CheckBox5" and cases[4].
    for (int i = premiere; i <= derniere; ++i) {
      auto* c = new QCheckBox(libelle.arg(i - premiere + 1), g);
      c->setObjectName(QStringLiteral("CheckBox%1").arg(i));
      cases[static_cast<std::size_t>(i - 1)] = c;
      l->addWidget(c);
    }
    colonne->addWidget(g);
  };
  groupe(QStringLiteral("Simulation alarmes"), 1, 4, QStringLiteral("Alarme %1"));
  groupe(QStringLiteral("Relais"), 5, 6, QStringLiteral("Relais %1"));

  auto* type = new QGroupBox(QStringLiteral("Type"), this);
  auto* lt = new QHBoxLayout(type);
  sms = new QRadioButton(QStringLiteral("SMS"), type);
  sms->setObjectName(QStringLiteral("SMS"));
  // Both radio buttons share the type box, so they exclude each other; "Data" starts unchecked.
  sms->setChecked(true);
  data = new QRadioButton(QStringLiteral("Data"), type);
  data->setObjectName(QStringLiteral("Data"));
  lt->addWidget(sms);
  lt->addWidget(data);
  colonne->addWidget(type);

  BitBtn1 = new QPushButton(QStringLiteral("Valider"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  colonne->addWidget(BitBtn1, 0, Qt::AlignRight);
}

// Copies the name as typed, with nothing trimmed and an empty name allowed. The first four boxes
// become alarms and the last two relays, and data is true only when "Data" is checked.
RapportBoitier Tsimul::rapport() const {
  RapportBoitier r;
  r.bateau = Edit1->text().toStdString();
  for (std::size_t i = 0; i < 4; ++i) r.alarmes[i] = cases[i]->isChecked();
  for (std::size_t i = 0; i < 2; ++i) r.relais[i] = cases[4 + i]->isChecked();
  r.data = data->isChecked();
  return r;
}

}  // namespace corvel::alvo::navire_vent::ui
