#pragma once
// The instrument intake in alvo_exe: the GPS1 box that switches it on (and
// centrale's ports with it), the request for "nmea.txt", its reading and
// decoding by the rule tables, the fix and data lights, and the magnetic
// variation received.
#include <QTimer>

#include <chrono>

#include "alvo/intake/resultat.hpp"
#include "alvo/intake/transfert.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::intake {

class ModuleLecture : public Module {
 public:
  // `gps1`: the box's state at start (from the registry), set on change.
  ModuleLecture(Contexte& c, bool& gps1);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  bool fix() const { return voyant_fix_.allume(); }
  // centrale opens its ports on 1126; one just started is not on the bus
  // yet, so the message is sent again until it has been handled.
  void activer_liaisons();

 private:
  void essai_activation();
  void basculer(bool on);
  Contexte& c_;
  bool& gps1_;
  t_result_analyse resultat_;
  VoyantFix voyant_fix_;
  static constexpr int kEssaisActivation = 80;  // every 250 ms: 20 s
  static constexpr std::chrono::milliseconds kAttenteActivation{100};  // per try, on the window thread
  QTimer activation_;
  int essais_ = 0;
};

}  // namespace corvel::alvo::intake
