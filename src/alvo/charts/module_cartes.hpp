#pragma once
// The raster chart pane in alvo_exe: the satellite calibrations, the chart
// following the ship at each cycle, a chart chosen by the repeaters
// ("carte.txt" and message 1125), and redraws asked from outside (1129).
#include "alvo/charts/conversion_sat.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::charts {

class ModuleCartes : public Module {
 public:
  explicit ModuleCartes(Contexte& c);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  // Message 1125: the chart named on the first line of "carte.txt".
  void charger_carte_txt();

 private:
  Contexte& c_;
  ConversionSat sat_;
};

}  // namespace corvel::alvo::charts
