#pragma once
// The windows the vector pane opens but does not own (configuration, chart
// borders, ports): the module that owns them fills these at registration, the
// pane calls them from its tool panel and its pop-up menu. The pane fills its
// own side (the view's centre and scale) for those windows to read.
#include <functional>
#include <optional>

#include "shared/contrats/position.hpp"

namespace corvel::alvo::vectorielle {

// The watch ahead of the ship as the configuration window sets it.
struct ReglagesVeille {
  bool zones = false;        // "Zones de restrictions"
  bool profondeur = false;   // "Profondeur"
  int en_avant = 500;        // "En avant:", metres
  int securite = 19;         // the safety depth of "Visualisation" ("019"), metres
};

struct Ouvertures {
  // ---- filled by the windows' module; an empty one hides its entry ----
  std::function<void()> configuration;  // "Configuration de la cartographie vectorielle"
  std::function<void()> frontieres;     // "Frontières des cartes vectorielles"
  std::function<void()> ports;          // tool panel "Ports"
  // The watch settings in force; empty: no watch.
  std::function<ReglagesVeille()> veille;
  // "Frontières des cartes SHOM": the raster charts' frames on the pane.
  std::function<bool()> frontieres_raster;

  // ---- filled by the pane ----
  // The position at the pane's image centre; empty before the first answer 4.
  std::function<std::optional<contrats::t_position>()> centre_vue;
  // Pixels per degree of longitude of the current view; 0 before answer 4.
  std::function<double()> pixels_par_degre;
};

}  // namespace corvel::alvo::vectorielle
