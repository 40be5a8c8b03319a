#pragma once
// Marks in alvo_exe: the marks of "bd/mark.db" drawn on the chart, the
// active waypoint (its leg, the waypoint display of the instrument panel,
// the proximity conditions 3 and 7), its release, and the mark windows
// (menu "Marques": creation, marks table, search, import).
#include <functional>
#include <memory>
#include <set>

#include "alvo/navdata/source_marques.hpp"
#include "alvo/navdata/ui/fenetres_marques.hpp"
#include "alvo/navdata/wp_actif.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/ownship/actualiser.hpp"

namespace corvel::alvo::navdata {

// Inside the "mini" circle (3) or beyond the "maxi" one (7), the thresholds
// written as digits of hundredths of a mile ("0150" = 1.50 NM).
std::set<int> conditions_proximite(double distance, const ownship::Seuil& mini, const ownship::Seuil& maxi);

class ModuleMarques : public Module {
 public:
  struct Seuils {
    ownship::Seuil mini, maxi;
  };
  ModuleMarques(Contexte& c, std::function<Seuils()> seuils);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  // Activation starts the leg at the ship's position; false when the mark is
  // not in the store, std::invalid_argument when its name or position cannot
  // be a waypoint. Release writes the cleared route state.
  bool activer_wp(const std::string& nom);
  // The same at a position known without the store (man overboard).
  void activer_wp(const std::string& nom, const shared::t_position& position);
  void liberer_wp();
  const t_wp& wp() const { return wp_; }

  // The mark windows and their entry points (chart menus, chart clicks).
  ui::FenetresMarques& fenetres() { return *fenetres_; }

 private:
  void afficher_wp(const std::optional<contrats::EnregistrementVtrack>& v);
  Contexte& c_;
  std::function<Seuils()> seuils_;
  SourceMarquesTable source_;
  t_wp wp_;
  std::unique_ptr<ui::FenetresMarques> fenetres_;
};

}  // namespace corvel::alvo::navdata
