#pragma once
// The own ship in alvo_exe: its values from each cycle's decoding (or, in
// fleet mode, from its mark), its history row, track and position rows, the
// route state "vtrack.dat" with the magnetic variation received, the
// threshold conditions, its symbol on the chart by fix state, and the
// messages that set it from outside (1127 from the log table, 1325 a value).
#include <functional>
#include <set>
#include <string>

#include "alvo/noyau/contexte.hpp"
#include "alvo/noyau/etat_cycle.hpp"
#include "alvo/ownship/actualiser.hpp"
#include "alvo/ownship/dessin_navire.hpp"

namespace corvel::alvo::ownship {

struct ReglagesNavire {
  std::function<int()> longueur_trace;
  std::function<bool()> pilote_inverse;
  std::function<SeuilsAlarmes()> seuils;
  std::function<bool()> nom_affiche;
  // The course-deviation value of the active waypoint ("WP_route").
  std::function<double(const EnregistrementVtrack&)> ecart_route;
  std::function<void()> journal_auto;
};

class ModuleNavire : public Module {
 public:
  ModuleNavire(Contexte& c, ReglagesNavire reglages);
  // The tables it owns, created when missing (also for alvoctl importer).
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  double variation() const { return variation_; }
  bool gps_valide() const { return gps_valide_; }
  // The ship's icon, course line, wind symbol and labels at `pixel`, as the
  // menu ticks ask, on either pane.
  void dessiner(QPainter& p, QPoint pixel, const charts::OptionsAffichage& o) const;
  // Message 1127: the position of the ship's last row of "bd/log.db" that
  // has one (alarm rows carry none); another ship's row is a ship change.
  std::int64_t position_journal();
  std::function<void()> changement_navire;
  // The vector pane on the ship too when two panes are shown (1127).
  std::function<void()> centrer_volet_vectoriel;
  // The target speed of the moment for the history row (the polar's);
  // none: 0.
  std::function<double()> vitesse_theorique;

 private:
  void appliquer(const EtatCycle& e);
  OptionsDessinNavire options_dessin(const charts::OptionsAffichage& a) const;
  Contexte& c_;
  ReglagesNavire reglages_;
  double variation_ = 0.0;  // east positive, 0 unknown
  bool gps_valide_ = false;
  std::set<std::string> colonnes_signalees_;
};

}  // namespace corvel::alvo::ownship
