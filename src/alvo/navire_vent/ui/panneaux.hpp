#pragma once
// The main window's simulation controls (heading, water speed and its bar,
// the alarm-box window) and its manual-wind panel (a rotation bar that turns
// the fixed wind while held, and a force bar), both shown while simulating.
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace corvel::alvo::navire_vent::ui {

class PanneauSimulation : public QFrame {
  Q_OBJECT
 public:
  explicit PanneauSimulation(QWidget* parent = nullptr);
  QLineEdit* Edit1;       // heading
  QLineEdit* Edit5;       // speed through the water
  QScrollBar* ScrollBar2; // speed, 500 at the slow end
  QPushButton* alarmes;   // opens Tsimul
};

class PanneauVent : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kIntervalleRotation = 300;
  explicit PanneauVent(QWidget* parent = nullptr);
  QScrollBar* rotation;  // degrees added per tick, 0 at rest
  QScrollBar* force;     // wind force, 500 at the calm end
  QTimer Timer3;
};

}  // namespace corvel::alvo::navire_vent::ui
