#pragma once
// Alarms in alvo_exe: the window Talarmes, the alarm service the other
// modules call, the I/O box's inputs (message 1327), and the conditions of
// each position cycle raised once per onset: a threshold still crossed at
// the next cycle is not logged or sent to the GSM link again, but sounds and
// shows again every "rappel_alarme" seconds while it lasts.
#include <functional>
#include <memory>
#include <QTimer>

#include <chrono>
#include <set>

#include "alvo/alarms/suivi_conditions.hpp"
#include "alvo/alarms/ui/fenetre_alarmes.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::alarms {

class ModuleAlarmes : public Module {
 public:
  // `sonore`: the ship record's "Alarme" switch.
  ModuleAlarmes(Contexte& c, std::function<bool()> sonore);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  ui::Talarmes& fenetre() { return *alarmes_; }
  int derniere() const { return derniere_; }
  void declencher(int genre);
  // Conditions of the cycle: onsets raised, lasting ones reminded when due.
  void conditions(const std::set<int>& presentes, SuiviConditions::Horloge::time_point t);
  void rappeler_dus(SuiviConditions::Horloge::time_point t);
  // "rappel_alarme" of the settings, in seconds (0: never).
  std::chrono::seconds periode_rappel() const;
  int rappels() const { return rappels_; }

 private:
  Contexte& c_;
  std::unique_ptr<ui::Talarmes> alarmes_;
  SuiviConditions suivi_;
  QTimer minuterie_rappel_;  // lasting conditions between two cycles
  int derniere_ = 0;
  int rappels_ = 0;
};

}  // namespace corvel::alvo::alarms
