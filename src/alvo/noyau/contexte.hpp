#pragma once
// What the session shares with every feature module: the installation, the
// main window, the chart view, the own ship and the marks store, and the few
// services one module offers the others. Modules keep their own state.
#include <filesystem>
#include <functional>
#include <string>
#include <optional>
#include <string_view>

#include <QPointF>

#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/vue_carte.hpp"
#include "alvo/common/message_info.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/noyau/mode.hpp"
#include "alvo/ownship/navire.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "platform/write_queue.hpp"

class QPainter;

namespace corvel::alvo {

class TX25;

struct Contexte {
  Mode mode;
  std::filesystem::path dossier;  // the data directory
  platform::Registry& registre;
  TX25& fenetre;
  charts::VueCarte& vue;
  charts::NavigationCarte& navigation;
  ownship::t_navire& navire;
  ownship::FichiersNavire fichiers;
  navdata::Marques& marques;
  Informateur informer;  // a numbered message, without blocking the loop

  // Table writes made from the window: tried briefly, else queued and
  // retried in order (never null in the program; tests may leave it unset).
  platform::WriteQueue* ecritures = nullptr;

  // ---- services offered by modules (set while they register) ----
  std::function<void(int)> alarme;            // alarms: record and show alarm n
  std::function<void()> redessiner;           // chart overlays again
  std::function<void()> afficher_carte;       // the pane shows the view's picture
  std::function<bool()> demarree;             // the main window has been shown
  std::function<bool()> permis_souris;        // one chart mouse move per Timer1 tick
  // GRIB wind at a position (east/north knots as speed and direction the wind
  // comes from); empty without a grid point near enough.
  std::function<std::optional<shared::t_vecteur>(const shared::t_position&)> vent_grib;
  std::function<void()> reappliquer_vent_grib;  // new GRIB data: "Fixer vent GRIB" again when ticked

  // Overlays the vector pane draws through its own conversion of positions.
  using VersEcran = std::function<QPointF(const shared::t_position&)>;
  using DessinGeo = std::function<void(QPainter&, const VersEcran&)>;
  DessinGeo laylines_vectorielles;  // lay-lines
  DessinGeo grib_vectoriel;         // GRIB wind arrows

  // A table write made from the window: through `ecritures` (tried briefly,
  // else queued), or at once in one transaction without a queue.
  void ecrire_table(const std::filesystem::path& fichier, const platform::TableSchema& schema,
                    platform::TableChange change, std::string quoi) const;

  // The path of a file below the data directory, whatever its case on disk.
  std::filesystem::path chemin(std::string_view relatif) const;
  // Posts to a companion when its window exists.
  static void poster(std::string_view titre, std::uint32_t msg, std::int64_t w = 0, std::int64_t l = 0);
  // An error a module could not handle: shown on the status bar and on stderr.
  std::function<void(const std::string&)> signaler;
};

class Registre;

// A table of the installation and the module that owns its schema.
struct TableInstallation {
  std::string_view fichier;  // below "bd", e.g. "ais.db"
  platform::TableSchema (*schema)();
};

// A feature folder's entry point: it registers what it owns.
class Module {
 public:
  virtual ~Module() = default;
  virtual void enregistrer(Registre& r) = 0;
};

}  // namespace corvel::alvo
