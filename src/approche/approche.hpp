#pragma once
// What the approach display shows at a redraw, worked out from the route
// state "vtrack.dat", the marks and the AIS vessels: the scale, the waypoint
// and its bearing and distance, the marks in view and each target's verdict
// (steady bearing while closing, or a close approach coming soon). The
// verdicts and the last route state are kept from one redraw to the next.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "approche/projection.hpp"
#include "approche/reglages.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::approche {

// The active waypoint's name while the anchor watch runs.
inline constexpr std::string_view kWpMouillage = "Mouillage";

struct OptionsRedessin {
  bool automatique = true;  // "Auto": the scale follows the waypoint's distance
  int position = 20;        // the scale bar otherwise
  bool marques = false;     // "Marques": ordinary marks too
  int largeur = 302;
  int hauteur = 250;
};

struct WaypointVue {
  Point point;
  std::string nom;
  std::string latitude, longitude;  // display texts
  std::string relevement;           // "123°"
  std::string distance;             // "2,00 nm"
};

struct CibleVue {
  Point point;
  std::string nom;
  bool danger = false;
  std::string etiquette;  // "CPA 0,32 nm TCPA 7 min" when it closes in
};

struct MarqueVue {
  Point point;
  std::string nom;
};

struct Scene {
  bool route_connue = false;  // no route state yet: nothing around the boat
  int position = 1;           // the scale bar
  double s = 0.1;
  std::string rayon;          // "0,45 nm"
  double pas_anneaux = 1.0;
  double pixels_par_mille = 1.0;
  Point centre;
  double cap_fond = 0.0;
  std::optional<WaypointVue> wp;
  std::vector<CibleVue> cibles;
  std::vector<MarqueVue> marques;
  bool detection = false;     // a target in view
  bool au_mouillage = false;  // no alarm then: the verdicts are still drawn
  bool alarme() const { return detection && !au_mouillage; }
};

class Approche {
 public:
  explicit Approche(std::filesystem::path dossier);

  // Throws platform::TableError when a table cannot be read or "ais.db" is
  // busy past its wait: the caller keeps what it shows, and neither the
  // verdicts nor the table have changed.
  Scene redessiner(const OptionsRedessin& o, const Reglages& r);

  const std::optional<contrats::EnregistrementVtrack>& route() const { return route_; }
  // The verdict kept for a target, when one was ever given.
  std::optional<bool> verdict(const std::string& nom) const;

 private:
  void lire_route();

  std::filesystem::path dossier_;
  std::optional<contrats::EnregistrementVtrack> route_;
  std::map<std::string, bool> verdicts_;
};

}  // namespace corvel::approche
