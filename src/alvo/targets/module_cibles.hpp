#pragma once
// AIS vessels and radar targets: their sentences taken from each cycle's
// buffer, their tables and chart marks (layer 8), the minute purges, and the
// windows TAIS and Tcible_radar, opened by a click on a target's mark.
#include <memory>

#include "alvo/targets/ais_cibles.hpp"
#include "alvo/targets/marques_cibles.hpp"
#include "alvo/targets/ttm.hpp"
#include "alvo/targets/ui/fenetre_ais.hpp"
#include "alvo/targets/ui/fenetre_cible_radar.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::targets {

class ModuleCibles : public Module {
 public:
  explicit ModuleCibles(Contexte& c);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  targets::ui::TAIS& ais() { return *ais_; }
  targets::ui::Tcible_radar& cible_radar() { return *cible_radar_; }
  const targets::CiblesAis& cibles_ais() const { return cibles_ais_; }
  // The window of the target whose mark is `nom` ("MMSI…" or "ARPA…");
  // false for any other mark.
  bool ouvrir(const std::string& nom);
  void purger_ais();
  void purger_radar();

 private:
  bool tables_cibles_tenues_ = false;  // a target table failed this cycle
  targets::CalculRelevement calcul_relevement() const;
  Contexte& c_;
  targets::CiblesAis cibles_ais_;
  targets::CiblesRadar cibles_radar_;
  targets::MarquesCibles marques_cibles_;
  std::unique_ptr<targets::ui::Tcible_radar> cible_radar_;
  std::unique_ptr<targets::ui::TAIS> ais_;
};

}  // namespace corvel::alvo::targets
