#pragma once
// One position cycle of the own ship: route state file and threshold
// conditions first (what steers the autopilot and raises the alarms), then
// the history row (with the active waypoint's columns) and the track, each
// through the write queue when one is given. A table that cannot be written
// loses or delays its own row only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alvo/ownship/historique.hpp"
#include "alvo/ownship/navire.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "platform/write_queue.hpp"

namespace corvel::alvo::ownship {

// A threshold of the settings window: ticked, and its text as stored (digits
// only; speeds and wind are compared as text / 10, depth as the text).
struct Seuil {
  bool actif = false;
  std::string texte;
};

struct SeuilsAlarmes {
  Seuil mini_vitfond, maxi_vitfond, mini_vent, maxi_vent, mini_sondeur, maxi_sondeur;
};

// Alarm numbers raised by the ship's speed over ground (4 below, 8 above),
// apparent wind speed (5, 9) and depth (6, 10). An unticked box, an empty
// text or one that is not a number raises nothing.
std::vector<int> alarmes_navire(const t_navire& navire, const SeuilsAlarmes& seuils);

struct ContexteCycle {
  FichiersNavire fichiers;
  std::filesystem::path vtrack;
  EtatRoute route;
  ComplementsHistorique complements;
  shared::DateTime maintenant;
  int longueur_trace = kLongueurTraceDefaut;
  bool pilote_inverse = false;
  CalculDistanceCap distance_cap;
  SeuilsAlarmes seuils;
  double variation = 0.0;  // magnetic variation last received, east positive, 0 unknown
  // The course-deviation value shown for the active waypoint ("WP_route").
  std::function<double(const EnregistrementVtrack&)> ecart_route;
  // The window's write queue: a history or track held by another program
  // delays its row, never the cycle (none: written at once).
  platform::WriteQueue* ecritures = nullptr;
};

// A threshold's value: its digits divided by `diviseur`; nothing when the box
// is unticked or the text is not a number.
std::optional<double> valeur_seuil(const Seuil& s, double diviseur);

struct ResultatCycle {
  EnregistrementVtrack vtrack;
  std::vector<int> alarmes;                    // threshold conditions present now
  std::vector<std::string> colonnes_absentes;  // rule columns the history lacks
  std::vector<std::string> erreurs;            // records that could not be written this cycle
};

ResultatCycle actualiser_navire(const t_navire& navire, const ContexteCycle& contexte);

}  // namespace corvel::alvo::ownship
