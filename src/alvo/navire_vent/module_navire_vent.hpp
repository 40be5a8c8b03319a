#pragma once
// The ship information window and the true wind of each cycle, the wind
// commands of the ship menu, and the simulation: its switch, its position
// step, its instrument values, its alarm-box window and the main window's
// simulation and manual-wind panels.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navire_vent/barres.hpp"
#include "alvo/navire_vent/simulation.hpp"
#include "alvo/navire_vent/ui/informations_navire.hpp"
#include "alvo/navire_vent/ui/panneaux.hpp"
#include "alvo/navire_vent/ui/simul.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/noyau/etat_cycle.hpp"

class QAction;
class QToolButton;

namespace corvel::alvo::navire_vent {

// What the session lends the module.
struct LiensNavireVent {
  // The GPS read interval: stopped, set and restarted when `relancer`.
  std::function<void(int ms, bool relancer)> intervalle_lecture;
  // The ship's position as the ship record's last position.
  std::function<void(const shared::t_position&)> derniere_position;
  // A new short name: ship record, own ship, logbook title.
  std::function<void(const std::string&)> nom_navire;
  // "remonte", "vent", "vent_f" of the registry, when "remonte" was there.
  std::function<std::optional<std::array<int, 3>>()> registre_vent;
  unsigned graine = std::random_device{}();
};

class ModuleNavireVent : public Module {
 public:
  static constexpr int kIntervalleSimulation = 3000;
  static constexpr int kIntervalleNormal = 60000;
  static constexpr int kVentSimulation = 145;

  ModuleNavireVent(Contexte& c, interaction::ModuleInteraction& interaction, LiensNavireVent liens);
  ~ModuleNavireVent() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  bool simulation_active() const { return simulation_; }
  // The simulated position step of a GPS cycle of `intervalle_ms`.
  void pas_simule(int intervalle_ms);

  // ---- the window's handlers ----
  void montrer();  // FormShow, then shown
  void simulationboxClick(bool coche);
  void validation();
  void Button1Click();
  void valider_nom();
  void vent_reel(const shared::t_vecteur& v);
  void raz_vent();
  void regler(int barre, int position);  // a bar moved (by hand or by code)
  const BarresNavire& barres() const { return barres_; }

  // ---- wind commands of the ship menu ----
  enum class Commande { Babord, Tribord, Grib };
  void fixer_vent(Commande c);
  void actualiser_vent();
  void reappliquer_grib();

  // ---- the alarm-box report ----
  void valider_simul();

  // ---- the manual-wind panel ----
  void tick_timer3(bool bouton_enfonce);

  ui::Tinformations_navire& fenetre() { return *fenetre_; }
  ui::Tsimul& simul() { return *simul_; }
  ui::PanneauSimulation& panneau_simulation() { return *panneau_simulation_; }
  ui::PanneauVent& panneau_vent() { return *panneau_vent_; }
  QAction* action(Commande c) const;
  QAction* action_actualiser() const { return actualiser_; }
  QAction* action_informations() const { return informations_; }

 private:
  void etape_vent(EtatCycle& e);
  void suivre_remontee();
  void appliquer_commande(Commande c);
  void decocher_vent();
  void placer_panneau_vent();
  void demarrage();
  ownship::CalculDistanceCap distance_cap() const;

  Contexte& c_;
  interaction::ModuleInteraction& interaction_;
  LiensNavireVent liens_;
  BarresNavire barres_;
  Generateur generateur_;
  bool simulation_ = false;
  bool donnees_surface_ = false;  // water track received since the start
  std::unique_ptr<QObject> contexte_qt_;  // owns the connections
  std::unique_ptr<ui::Tinformations_navire> fenetre_;
  std::unique_ptr<ui::Tsimul> simul_;
  ui::PanneauSimulation* panneau_simulation_ = nullptr;  // owned by the main window
  ui::PanneauVent* panneau_vent_ = nullptr;              // owned by the main window
  QToolButton* SpeedButton20 = nullptr;                  // owned by the main window
  QAction* babord_ = nullptr;
  QAction* tribord_ = nullptr;
  QAction* grib_ = nullptr;
  QAction* actualiser_ = nullptr;
  QAction* informations_ = nullptr;
};

}  // namespace corvel::alvo::navire_vent
