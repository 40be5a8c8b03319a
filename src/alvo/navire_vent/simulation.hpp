#pragma once
// The simulated inputs: the ship's position step, the instrument values of
// the history row, and the alarm-box report recorded in "bd/log.db".
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "alvo/ownship/navire.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::navire_vent {

// One generator per session, seedable so that a run can be replayed.
using Generateur = std::mt19937;

// Uniform whole number 0 .. n - 1.
int tirage(Generateur& g, int n);

// The history columns of a simulated record, in draw order; each value is
// its base plus one draw (e.g. "Baro" = 75 + tirage(4)).
std::vector<std::pair<std::string, double>> remplir_simulation(Generateur& g);

// One position step: the distance run at the ground speed during
// `intervalle_ms`, by dead reckoning along the ground course; the depth is a
// draw of 0 to 10, at least 1.
void pas_simule(ownship::t_navire& navire, int intervalle_ms, Generateur& g);

// The alarm-box report: four inputs, two relays.
struct RapportBoitier {
  std::string bateau = "Navire";
  std::array<bool, 4> alarmes{};
  std::array<bool, 2> relais{};
  bool data = false;  // "Data" rather than "SMS"
};

inline constexpr std::string_view kTexteEtatBoitier = "->Al1:0-Al2:0-Al3:0-Al4:0 Re1:0-Re2:0";
inline constexpr std::string_view kPrefixeNatureBoitier = "Alarmes OVANTIR-> ";
inline constexpr int kTypeBoitier = 13;

// The status text with "1" for each ticked box.
std::string texte_etat(const RapportBoitier& r);

// Appends the report to "bd/log.db" below `dossier` (at most 2000 rows kept,
// oldest first), with the ship's position.
void enregistrer_rapport(const std::filesystem::path& dossier, const RapportBoitier& r,
                         const shared::t_position& position, shared::DateTime date);
// The same on the open events table.
void enregistrer_rapport(platform::Table& t, const RapportBoitier& r, const shared::t_position& position,
                         shared::DateTime date);

}  // namespace corvel::alvo::navire_vent
