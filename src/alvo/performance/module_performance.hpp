#pragma once
// The polar in alvo_exe: the boat's polar kept for the whole run (the
// working table at start, then each load), the best VMG of each cycle, the
// history's target speed, the magnifier's "Performances" panel, the
// lay-lines of the raster and vector views ("Lay-line de louvoyage",
// "Lay-line de portant" in "Affichage") and the readings' comparison.
#include <QAction>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "alvo/loupe/module_loupe.hpp"
#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/ownship/module_navire.hpp"
#include "alvo/performance/laylines.hpp"
#include "alvo/performance/polaire.hpp"
#include "alvo/performance/ui/panneau_performances.hpp"
#include "alvo/releves/module_releves.hpp"

namespace corvel::alvo::performance {

class ModulePerformance : public Module {
 public:
  // `commun`: the common folder holding the tables and the archive.
  ModulePerformance(Contexte& c, std::filesystem::path commun, loupe::ModuleLoupe& loupe,
                    releves::ModuleReleves& releves, navdata::ModuleMarques& marques, ownship::ModuleNavire& navire);
  ~ModulePerformance() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  // Loads the own ship's current (or reference) polar; false, told and
  // nothing changed, when its file or name cannot be used.
  bool charger(bool courant);
  // The analysis window's comparison: load, then raise the tables with the
  // prepared copy over the analysis window's period.
  void comparer(const std::filesystem::path& copie, bool reference);
  // The magnifier in its "Performances" mode, and one refresh of the panel.
  void montrer_panneau();
  void rafraichir();

  const Grille& grille() const { return grille_; }
  const MeilleursVmg& vmg() const { return vmg_; }
  ui::PanneauPerformances& panneau() { return *panneau_; }
  QAction& action_performances() { return *performances_; }
  QAction& louvoyage() { return *louvoyage_; }
  QAction& portant() { return *portant_; }

  // Tells a failure; a non-modal box by default.
  std::function<void(const QString&)> avertir;

 private:
  void installer_loupe();
  void quitter_panneau();
  void installer_menus();
  void calculer_vmg();
  std::optional<Scene> scene() const;

  Contexte& c_;
  std::filesystem::path commun_;
  loupe::ModuleLoupe& loupe_;
  releves::ModuleReleves& releves_;
  navdata::ModuleMarques& marques_;
  ownship::ModuleNavire& navire_;
  Grille grille_{};
  MeilleursVmg vmg_;
  int gamme_vivante_ = -1;  // the live wind's range last shown
  QPointer<ui::PanneauPerformances> panneau_;
  QPointer<QAction> performances_;
  QPointer<QAction> louvoyage_, portant_;
  std::vector<QPointer<QWidget>> caches_;  // the magnifier's widgets the panel hides
  std::unique_ptr<QTimer> minuterie_;
};

}  // namespace corvel::alvo::performance
