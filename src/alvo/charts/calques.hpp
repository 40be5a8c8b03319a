#pragma once
// What the overlays of the chart view draw from, and the hook points where
// the modules that own an overlay plug their drawing in. Overlays are drawn
// in the fixed order of Etape on every refresh.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/types.hpp"

class QPainter;
class QImage;

namespace corvel::alvo::charts {

struct t_carte;

enum class Etape : int {
  Trace,             // track (recomputes its pixels when the chart's redraw flag is set)
  Navire,            // own ship
  Releves,           // readings of the chosen readings source
  Marques,           // marks of the ticked layers (trace_wp)
  WpActif,           // active waypoint, its great-circle leg and proximity alarms
  Approche,          // approach turn around the active waypoint
  LayLines,          // beating and running lay-lines
  Route,             // route being edited or followed
  Cadres,            // chart outlines ("Frontieres")
  Bandeau,           // "ZOOM IMAGE" banner and scale bar
  MarqueRapide,      // quick mark and distance tool
  Grib,              // GRIB wind arrows
  Dessin,            // drawing layer
  ZonesRestreintes,  // restricted-zone check of the ship
  Nombre
};
inline constexpr int kNombreEtapes = static_cast<int>(Etape::Nombre);

// The own ship as the overlays need it.
struct EtatNavire {
  bool connu = false;
  shared::t_position position;
  shared::t_vecteur fond;     // speed and course over ground
  shared::t_vecteur surface;  // speed through water and heading
  std::string nom;
};

// Menu ticks and settings the overlays follow.
struct OptionsAffichage {
  bool trace = false;          // menu "Trace"
  bool nom_navire = true;      // ship menu "Nom"
  bool route_fond = true;      // ship menu "Route fond"
  bool route_surface = false;  // ship menu "Route surface"
  bool poursuite = true;       // menu "Poursuite": the chart follows the ship
  bool vent = false;           // menu "Vent "
  bool frontieres = false;     // menu "Frontières"
  bool echelle = false;        // check box "Echelle"
  bool premier_onglet = true;  // first tab of the main window shown
  std::array<bool, 10> calques{true, true, true, true, true, true, true, true, true, true};
  std::string legende_ais;     // caption of the AIS window (names of layer 8)
  int limit_poursuite = 100;   // follow-mode margin, pixels
};

// A mark as the marks overlay draws it; the marks store provides them.
struct MarqueCarte {
  std::string nom;
  shared::t_position position;
  int calque = 1;      // 1 to 10
  std::string icone;   // "fichier icon"
  int route = -1;      // "Route_suivie": a target's course, whole degrees; negative when none
};

class SourceMarques {
 public:
  virtual ~SourceMarques() = default;
  // Every mark of the table, in table order.
  virtual void marques(std::vector<MarqueCarte>& sortie) const = 0;
};

// A mark drawn on the current view, for the click hit test.
struct MarqueDessinee {
  int x = 0;
  int y = 0;
  std::string nom;  // at most 20 characters
};

// The active waypoint as last drawn.
struct InfoWp {
  bool actif = false;
  shared::t_position position;
  double distance = 0.0;  // NM from the ship
  int cap = 0;            // bearing from the ship, degrees
  bool hors_ecran = false;
};

struct ContexteCalque {
  QPainter& painter;
  QImage& image;
  const t_carte& carte;
  const EtatNavire& navire;
  const OptionsAffichage& options;
};

using Calque = std::function<void(ContexteCalque&)>;

}  // namespace corvel::alvo::charts
