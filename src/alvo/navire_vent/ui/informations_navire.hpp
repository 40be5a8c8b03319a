#pragma once
// Tinformations_navire "Informations navire": page "Paramètres de
// simulation" (the eleven bars with their fields, "Simulation active", the
// position to place the ship at) and page "Informations générales" (the
// ship's short name). The window shows values; its module decides.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <array>
#include <functional>

namespace corvel::alvo::navire_vent::ui {

class Tinformations_navire : public QDialog {
  Q_OBJECT
 public:
  explicit Tinformations_navire(QWidget* parent = nullptr);

  // Bar n (1 to 11) and its field.
  QScrollBar* barre(int n) const { return barres_.at(static_cast<std::size_t>(n - 1)); }
  QLineEdit* champ(int n) const { return champs_.at(static_cast<std::size_t>(n - 1)); }

  QTabWidget* pages;
  QWidget* page_simulation;  // "Paramètres de simulation"
  QWidget* page_generale;    // "Informations générales"
  QGroupBox* groupe_fond;
  QGroupBox* groupe_surface;
  QGroupBox* groupe_apparent;
  QCheckBox* simulationbox;  // "Simulation active"
  QLineEdit* Edit1;  // latitude degrees
  QLineEdit* Edit2;  // latitude minutes
  QLineEdit* Edit5;  // N or S
  QLineEdit* Edit3;  // longitude degrees
  QLineEdit* Edit4;  // longitude minutes
  QLineEdit* Edit6;  // E or W
  QPushButton* Button1;  // "Valider la position du navire"
  QPushButton* Quitter;
  QLineEdit* Edit9;      // short name
  QPushButton* Valider;  // the name

 private:
  std::array<QScrollBar*, 11> barres_{};
  std::array<QLineEdit*, 11> champs_{};
};

}  // namespace corvel::alvo::navire_vent::ui
