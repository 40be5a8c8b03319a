#pragma once
// The device of the slot being configured: a path typed in
// ("EditPeripherique") or chosen among the devices present
// ("ComboBoxPeripherique", read again each time it opens, so that a receiver
// plugged in a moment ago is offered). The form stores the choice.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;

namespace corvel::centrale {

class ChoixPeripherique : public QWidget {
 public:
  // `choisi` gets the path the user chose; empty: no device.
  ChoixPeripherique(QWidget* parent, std::function<void(const std::string&)> choisi);

  // Shows the slot's current device (empty: none), or disables the controls
  // when no slot is being configured.
  void afficher(std::optional<std::string> courant);

 private:
  void remplir();

  std::function<void(const std::string&)> choisi_;
  std::optional<std::string> courant_;
  QLineEdit* edit_ = nullptr;
  QComboBox* liste_ = nullptr;
};

}  // namespace corvel::centrale
