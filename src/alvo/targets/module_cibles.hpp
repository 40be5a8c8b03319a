#pragma once
// AIS vessels and radar targets: their sentences taken from each cycle's
// buffer, their tables and chart marks (layer 8), the minute purges, and the
// windows TAIS and Tcible_radar, opened by a click on a target's mark.
#include <memory>

#include "alvo/intake/ais_cibles.hpp"
#include "alvo/intake/marques_cibles.hpp"
#include "alvo/intake/ttm.hpp"
#include "alvo/intake/ui/fenetre_ais.hpp"
#include "alvo/intake/ui/fenetre_cible_radar.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::targets {

class ModuleCibles : public Module {
 public:
  explicit ModuleCibles(Contexte& c);
  void enregistrer(Registre& r) override;

  intake::ui::TAIS& ais() { return *ais_; }
  intake::ui::Tcible_radar& cible_radar() { return *cible_radar_; }
  const intake::CiblesAis& cibles_ais() const { return cibles_ais_; }
  // The window of the target whose mark is `nom` ("MMSI…" or "ARPA…");
  // false for any other mark.
  bool ouvrir(const std::string& nom);
  void purger_ais();
  void purger_radar();

 private:
  intake::CalculRelevement calcul_relevement() const;
  Contexte& c_;
  intake::CiblesAis cibles_ais_;
  intake::CiblesRadar cibles_radar_;
  intake::MarquesCibles marques_cibles_;
  std::unique_ptr<intake::ui::Tcible_radar> cible_radar_;
  std::unique_ptr<intake::ui::TAIS> ais_;
};

}  // namespace corvel::alvo::targets
