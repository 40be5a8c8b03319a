#pragma once
// The alarm window Talarmes: always on top, one button with the current
// alarm text, and the alarm sound. Every alarm of the program goes through
// activation(); the decisions (record, sound, show) are the logic's.
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "alvo/alarms/alarmes.hpp"
#include "alvo/alarms/ui/son_alarme.hpp"

namespace corvel::alvo::alarms::ui {

inline constexpr const char* kLegendeAlarmes = "Alarmes";
// The sound file, below the installation folder.
inline constexpr const char* kFichierSonAlarme = "sons/alarme.wav";

class Talarmes : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDelaiAffichage = 1000;
  static constexpr int kHautFenetre = 200;

  // `son`: the WAV file (missing: silent alarms).
  Talarmes(EnvironnementAlarmes env, const std::filesystem::path& son, QWidget* parent = nullptr);

  QPushButton* Button1;
  QTimer Timer1;  // shows the window one second after an alarm
  SonAlarme son;

  // Raises or records the alarm of that kind (1 to 25); other kinds do nothing.
  ActionsAlarme activation(int genre);
  // A condition that lasts: sounds and shows again, writes nothing.
  ActionsAlarme rappel(int genre);

  const Alarmes& logique() const { return logique_; }

  std::function<bool()> sonore;               // "Alarme sonore" ticked
  std::function<bool()> parametres_visibles;  // the settings window is shown
  std::function<void()> montrer_parametres;   // the button was clicked
  std::function<void(const std::string&)> signaler;  // a record that failed

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void montrer(const ActionsAlarme& a);
  Alarmes logique_;
};

}  // namespace corvel::alvo::alarms::ui
