#pragma once
// The mark windows of the main program and their entry points: creation of
// a mark or a post-it, the marks table, the search, the chart click that
// fills the creation window, and the import of a text file of marks, which
// pauses on the marks table for each new mark (timer_import).
#include <QPoint>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "alvo/navdata/import_marques.hpp"
#include "alvo/navdata/ui/creation_mark.hpp"
#include "alvo/navdata/ui/rechercher_mark.hpp"
#include "alvo/navdata/ui/rechercher_zone.hpp"
#include "alvo/navdata/ui/services_marques.hpp"

namespace corvel::alvo::navdata::ui {

class FenetresMarques {
 public:
  explicit FenetresMarques(ServicesMarques services);
  ~FenetresMarques();
  FenetresMarques(const FenetresMarques&) = delete;
  FenetresMarques& operator=(const FenetresMarques&) = delete;

  // A mark starts without a position (the chart click gives it, see
  // capture_coordonnees); a post-it is placed at `position` and its window
  // opens at the screen point `ecran`.
  void ouvrir_creation(Genre genre, const shared::t_position& position, QPoint ecran);
  // On the mark `nom`; on the mark last hit on the chart when `nom` is
  // empty, else on the first one.
  void ouvrir_base(const std::string& nom);
  void ouvrir_recherche();
  // The position under a chart click, for the creation window while it is
  // open for a mark.
  void capture_coordonnees(const shared::t_position& p);
  // Starts importing the marks of `chemin`; the report "incd_import.txt" is
  // written in the data directory. Throws std::runtime_error when a file
  // cannot be opened. An import under way is ended first.
  void importer(const std::filesystem::path& chemin);
  bool import_en_cours() const { return import_ != nullptr; }

  // Set by the main window: the waypoint information window after "Aller à".
  std::function<void(const std::string&)> ouvrir_info_wp;

  ServicesMarques& services() { return s_; }
  Tcreation_mark& creation() { return *creation_; }
  Trechercher_mark& base() { return *base_; }
  Trechercher_zone& recherche() { return *recherche_; }
  QTimer timer_import;

 private:
  void etape_import();
  ServicesMarques s_;
  std::unique_ptr<Tcreation_mark> creation_;
  std::unique_ptr<Trechercher_mark> base_;
  std::unique_ptr<Trechercher_zone> recherche_;
  std::unique_ptr<ImportMarques> import_;
};

}  // namespace corvel::alvo::navdata::ui
