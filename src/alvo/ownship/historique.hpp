#pragma once
// The rows the own ship appends each cycle: the history (at most 200 rows)
// and the recent track (at most its length + 1 rows). Oldest rows go first.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alvo/ownship/navire.hpp"
#include "shared/date_time.hpp"

namespace corvel::platform {
class Table;
}

namespace corvel::alvo::ownship {

// The measured values in their fields of the history layout (also the
// readings'): the eight speeds, courses and winds, and "sondeur", the depth
// with its sign reversed.
void ecrire_mesures(platform::Table& t, const shared::t_vecteur& fond, const shared::t_vecteur& surface,
                    const shared::t_vecteur& vent_apparent, const shared::t_vecteur& vent_reel, double sondeur);

inline constexpr int kLignesHistorique = 200;
inline constexpr int kLongueurTraceDefaut = 500;
inline constexpr int kLongueurTraceMaxi = 1500;

struct WpHistorique {
  std::string nom;
  std::string position;  // display text
  double route = 0.0;    // course deviation
  double distance = 0.0;
};

// What the windows around the ship add to its history row.
struct ComplementsHistorique {
  double vmg = 0.0;
  double vitesse_theorique = 0.0;
  double remonte_vent = 0.0;
  std::optional<WpHistorique> wp;
  std::map<std::string, double> instruments;  // column -> value
};

// Appends the ship's row, then deletes the oldest rows beyond 200. Returns
// the instrument columns that the table does not have (left out).
std::vector<std::string> ajouter_historique(const std::filesystem::path& fichier, const t_navire& navire,
                                            const ComplementsHistorique& complements, shared::DateTime date);

// Appends the position, then deletes the oldest rows beyond longueur + 1.
void ajouter_trace(const std::filesystem::path& fichier, const shared::t_position& position,
                   int longueur_trace);

// The same two on open tables (inside the caller's transaction).
std::vector<std::string> ajouter_historique(platform::Table& t, const t_navire& navire,
                                            const ComplementsHistorique& complements, shared::DateTime date);
void ajouter_trace(platform::Table& t, const shared::t_position& position, int longueur_trace);

}  // namespace corvel::alvo::ownship
