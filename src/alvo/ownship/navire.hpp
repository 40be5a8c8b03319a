#pragma once
// The own ship: name, position and motion vectors, updated once per position
// cycle, and its rows in the positions table.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/table.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::ownship {

inline constexpr int kLongueurNom = 20;

struct t_navire {
  std::string nom;                  // at most 20 characters
  std::uint8_t etiquette_vent = 0;  // the wind text box is drawn when set
  shared::t_vecteur fond;           // speed and course over ground
  shared::t_vecteur surface;        // speed through water and heading
  shared::t_vecteur vent_apparent;  // speed (longueur) and direction
  shared::t_vecteur courant;        // drift and set
  shared::t_vecteur vent_reel;
  double ravs = 45.0;  // close-hauled angle off the true wind, degrees
  double sondeur = 0.0;  // depth, metres
  shared::t_position position;
};

// The first `n` characters of a UTF-8 text (never cutting a character).
std::string premiers_caracteres(std::string_view texte, int n);

// The tables of the own ship below a data directory.
struct FichiersNavire {
  explicit FichiersNavire(const std::filesystem::path& dossier_donnees);
  std::filesystem::path historique;
  std::filesystem::path trace;
  std::filesystem::path positions;
};

// Reads the ship's row of the positions table: name as stored, position and
// course over ground. False (ship unchanged) when the ship has no row.
bool lire_position(t_navire& navire, const FichiersNavire& fichiers);

// Writes the ship's position and course over ground into its row, appending
// the row when missing.
void sauver_position(const t_navire& navire, const FichiersNavire& fichiers);
// The same on the open positions table.
void sauver_position(platform::Table& t, const t_navire& navire);

// Session start: name (cut to 20 characters) and last position as the ship
// record left them, then the positions table; speeds 0, heading = course over
// ground (0 when the ship has no row). Empties the history and the track.
void charger_navire(t_navire& navire, std::string_view nom, const shared::t_position& derniere_position,
                    const FichiersNavire& fichiers);

}  // namespace corvel::alvo::ownship
