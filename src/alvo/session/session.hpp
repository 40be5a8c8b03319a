#pragma once
// The session of alvo_exe: start, settings, tables, own ship, chart pane,
// timers, companion messages and close, in the order the program needs them.
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <filesystem>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <string>

#include "alvo/alarms/module_alarmes.hpp"
#include "alvo/chartlink/module_chartlink.hpp"
#include "alvo/vectorielle/module_vectorielle.hpp"
#include "alvo/charts/module_cartes.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/panneau_carte.hpp"
#include "alvo/charts/vue_carte.hpp"
#include "alvo/dessin/module_dessin.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/gpx/module_gpx.hpp"
#include "alvo/intake/module_lecture.hpp"
#include "alvo/journal/module_journal.hpp"
#include "alvo/loupe/module_loupe.hpp"
#include "alvo/grib/module_grib.hpp"
#include "alvo/mouillage/module_mouillage.hpp"
#include "alvo/navire_vent/module_navire_vent.hpp"
#include "alvo/releves/module_releves.hpp"
#include "alvo/track/module_track.hpp"
#include "alvo/routes/module_routes.hpp"
#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/module_navire.hpp"
#include "alvo/parametres/module_parametres.hpp"
#include "alvo/targets/module_cibles.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/ownship/navire.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "alvo/session/actions.hpp"
#include "alvo/session/boucle.hpp"
#include "alvo/session/crochet.hpp"
#include "alvo/session/demarrage.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/session/mobile.hpp"
#include "alvo/session/reglages.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/write_queue_qt.hpp"
#include "platform/registry.hpp"

namespace corvel::alvo::session {

class Session;

// The feature modules of alvo_exe, in the program's window order: the one
// list a new feature is added to. The session creates them in this order;
// alvoctl takes their tables from it without creating any window.
struct FicheModule {
  const char* nom;
  std::vector<TableInstallation> (*tables)();
  std::unique_ptr<Module> (*creer)(Session& session);
};

// Every table of the installation that alvo_exe owns, module by module, and
// the ship record of the session itself.
std::vector<TableInstallation> tables_installation();

class Session : public QObject, public ActionsSession {
  Q_OBJECT

 public:
  // Creation of the main window (nothing is shown yet). Registers the title
  // "alvo_exe" on the bus; throws platform::BusError when it is taken.
  Session(Mode mode, std::filesystem::path dossier_donnees, QObject* parent = nullptr);
  ~Session() override;

  // Creation steps that may end the program; false when it must end
  // (screen too small).
  bool creer();
  // Shows the window and starts the session.
  void montrer();

  TX25& fenetre() { return *fenetre_; }
  BoucleSession& boucle() { return *boucle_; }
  CrochetMessages& crochet() { return *crochet_; }
  const ownship::t_navire& navire() const { return navire_; }
  const ReglagesRegistre& reglages() const { return reglages_; }
  const ReglagesSponsor& sponsor() const { return sponsor_; }
  charts::VueCarte& vue() { return vue_; }
  bool demarree() const { return demarree_; }
  targets::ui::TAIS& ais() { return cibles_->ais(); }
  interaction::ModuleInteraction& interaction() { return *interaction_; }
  routes::ModuleRoutes& routes() { return *routes_; }
  journal::ModuleJournal& journal() { return *journal_; }
  track::ModuleTrace& trace() { return *trace_; }
  mouillage::ModuleMouillage& mouillage() { return *mouillage_; }
  releves::ModuleReleves& releves() { return *releves_; }
  navdata::ModuleMarques& module_marques() { return *marques_module_; }
  targets::ui::Tcible_radar& cible_radar() { return cibles_->cible_radar(); }
  alarms::ui::Talarmes& alarmes() { return alarmes_->fenetre(); }
  alarms::ModuleAlarmes& module_alarmes() { return *alarmes_; }
  parametres::ModuleParametres& parametres() { return *parametres_; }
  grib::ModuleGrib& grib() { return *grib_; }
  vectorielle::ModuleVectorielle& vectorielle() { return *vectorielle_; }
  const Registre& registre_modules() const { return registre_modules_; }
  // The two minute purges (the windows' Timer1 ticks).
  void purger_ais() { cibles_->purger_ais(); }
  void purger_radar() { cibles_->purger_radar(); }

  // ---- ActionsSession ----
  void position_flotte() override;
  void demander_lecture() override;
  void lire_instruments() override;
  void actualiser() override;
  void journal_auto() override;
  void zoom_molette(bool zoom_avant) override;
  void annoncer_navire_repetiteurs() override;
  void erreur_cycle(const std::string& message) override;
  void disposition(int largeur, bool lancer_vevizode) override;
  void ouvrir_ports() override;
  void changement_navire() override;
  void redessiner() override;
  void appel_navire() override;
  void afficher_delai_lecture(int secondes) override;
  void releve() override;
  void supprimer_texte_gsm() override;
  void redessiner_grib() override;
  bool simulation_active() const override;
  void pas_simule() override;
  navire_vent::ModuleNavireVent& navire_vent() { return *navire_vent_; }

  // The alarms service: records and shows alarm n.
  void alarme(int numero) { alarmes_->declencher(numero); }

  // Minimise and restore of the main window: the companions' windows follow.
  void reduction(bool reduite);
  bool reduite() const { return reduite_; }

  // The active waypoint. Activation (a mark click, "Aller à", man overboard,
  // anchoring) starts the leg at the ship's position; false when the mark is
  // not in the marks store, std::invalid_argument when its name or position
  // cannot be a waypoint. Release clears the waypoint display and writes the
  // cleared record to "vtrack.dat".
  bool activer_wp(const std::string& nom);
  void liberer_wp();
  const navdata::t_wp& wp() const;

  // The close sequence; false when the close is refused (too many readings),
  // unless `forcee` (the program was told to end).
  bool fermer(bool forcee = false);
  // The writes still waiting for a table held by another program.
  platform::WriteQueue& ecritures() { return ecritures_->queue(); }

  int derniere_alarme() const { return alarmes_->derniere(); }
  const std::string& derniere_erreur() const { return derniere_erreur_; }
  // The user's tables found damaged at start, set aside and made anew: the
  // messages shown once the window is up.
  const std::vector<std::string>& tables_remplacees() const { return tables_remplacees_; }

 private:
  static const std::vector<FicheModule>& fiches_modules();
  friend std::vector<TableInstallation> tables_installation();
  void suite_show();
  void afficher_carte();
  void charger_nom(const std::string& nom);
  void sauver_marque_navire();
  void demarrer_repetiteurs();
  void creer_modules();
  void signaler_ecritures_perdues(bool forcee);
  static constexpr int kAttenteEcrituresFermeture = 2000;  // ms
  static constexpr int kAttenteMessageFermeture = 15000;   // ms the unsaved-writes box stays
  static constexpr int kEssaiEcritureMs = 25;              // a window write's wait for its table
  void installer_tables();
  void commencer_cycle();
  void executer(EtapeCycle premiere, EtapeCycle derniere);
  parametres::LiensParametres liens_parametres();
  void appliquer_parametres(const parametres::ValeursGenerales& v, const parametres::Consequences& c);

  Mode mode_;
  std::filesystem::path dossier_;
  platform::Registry registre_;
  ReglagesRegistre reglages_;
  ReglagesSponsor sponsor_;
  FicheMobile mobile_;
  navdata::Marques marques_;
  navdata::CalquesVisibles calques_;
  ownship::t_navire navire_;
  ownship::FichiersNavire fichiers_;
  charts::VueCarte vue_;
  std::unique_ptr<charts::NavigationCarte> navigation_;
  std::unique_ptr<TX25> fenetre_;
  charts::PanneauCarte* panneau_ = nullptr;  // owned by the window
  // The feature modules and what they registered.
  std::unique_ptr<platform::WriteQueueQt> ecritures_;
  std::unique_ptr<Contexte> contexte_;
  Registre registre_modules_;
  std::vector<std::unique_ptr<Module>> modules_;
  alarms::ModuleAlarmes* alarmes_ = nullptr;
  intake::ModuleLecture* lecture_ = nullptr;
  targets::ModuleCibles* cibles_ = nullptr;
  ownship::ModuleNavire* navire_module_ = nullptr;
  navdata::ModuleMarques* marques_module_ = nullptr;
  interaction::ModuleInteraction* interaction_ = nullptr;
  routes::ModuleRoutes* routes_ = nullptr;
  journal::ModuleJournal* journal_ = nullptr;
  track::ModuleTrace* trace_ = nullptr;
  mouillage::ModuleMouillage* mouillage_ = nullptr;
  loupe::ModuleLoupe* loupe_ = nullptr;
  grib::ModuleGrib* grib_ = nullptr;
  dessin::ModuleDessin* dessin_ = nullptr;
  chartlink::ModuleLienCarte* lien_carte_ = nullptr;
  vectorielle::ModuleVectorielle* vectorielle_ = nullptr;
  releves::ModuleReleves* releves_ = nullptr;
  navire_vent::ModuleNavireVent* navire_vent_ = nullptr;
  parametres::ModuleParametres* parametres_ = nullptr;
  EtatCycle etat_;  // the cycle under way
  QPoint point_molette_{-1, -1};  // global pointer position of the last wheel turn
  std::unique_ptr<BoucleSession> boucle_;
  std::unique_ptr<CrochetMessages> crochet_;
  platform::BusEndpoint bus_;
  bool demarree_ = false;
  bool fermeture_ = false;
  bool reduite_ = false;
  std::string derniere_erreur_;
  std::vector<std::string> tables_remplacees_;
};

}  // namespace corvel::alvo::session
