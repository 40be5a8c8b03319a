#pragma once
// Tsimul "Vous etes en mode simulation": a report of the alarm box made up
// by hand (boat name, four alarm inputs, two relays, "SMS" or "Data").
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "alvo/navire_vent/simulation.hpp"

namespace corvel::alvo::navire_vent::ui {

class Tsimul : public QDialog {
  Q_OBJECT
 public:
  explicit Tsimul(QWidget* parent = nullptr);
  // The report the boxes describe.
  RapportBoitier rapport() const;

  QLineEdit* Edit1;
  std::array<QCheckBox*, 6> cases{};  // CheckBox1 .. CheckBox6
  QRadioButton* sms;
  QRadioButton* data;
  QPushButton* BitBtn1;  // "Valider"
};

}  // namespace corvel::alvo::navire_vent::ui
