#pragma once
// Alarms in alvo_exe: the window Talarmes, the alarm service the other
// modules call, the I/O box's inputs (message 1327), and the conditions of
// each position cycle raised once per onset: a threshold still crossed at
// the next cycle is not logged or sent to the GSM link again.
#include <functional>
#include <memory>
#include <set>

#include "alvo/alarms/ui/fenetre_alarmes.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::alarms {

// The conditions of this cycle that were not present at the previous one.
class Apparitions {
 public:
  std::set<int> nouvelles(const std::set<int>& presentes);

 private:
  std::set<int> precedentes_;
};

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

 private:
  Contexte& c_;
  std::unique_ptr<ui::Talarmes> alarmes_;
  Apparitions apparitions_;
  int derniere_ = 0;
};

}  // namespace corvel::alvo::alarms
