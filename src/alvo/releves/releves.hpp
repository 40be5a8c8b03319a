#pragma once
// The readings "bd/releves.db": a snapshot of the own ship recorded now, the
// ship's last reading as the readings window shows it, and the erase of a
// ship's readings with its events and I/O-box connections.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "alvo/ownship/navire.hpp"
#include "shared/date_time.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::releves {

// What a reading records of the own ship.
struct Instantane {
  std::string nom;
  shared::DateTime date;
  std::string slatitude, slongitude;  // the position's display texts
  shared::t_position position;
  shared::t_vecteur fond, surface, vent_apparent, vent_reel;
  double sondeur = 0.0;  // the own ship's depth value as it stands
};

// The own ship now, its position texts computed from its position.
Instantane instantane(const ownship::t_navire& n, shared::DateTime date);

// A reading as the window shows it.
struct Releve {
  shared::DateTime date;
  std::string slatitude, slongitude;
  double vitesse_fond = 0, cap_fond = 0, vitesse_surface = 0, cap_surface = 0;
  double vent_apparent_origine = 0, vent_apparent_vitesse = 0;
  double vent_reel_origine = 0, vent_reel_vitesse = 0;
  double sondeur = 0, distance = 0, loch = 0;
  std::string informations;
};

// Records one reading of ship `s.nom`: it takes over the ship's last record
// of `historique` (when there is one), then sets the date, texts, position,
// the eight speed, course and wind values, "sondeur" (the depth with its sign
// reversed), "Distance" from the ship's previous reading (two decimals; 0 for
// the first) and "Loch" (previous "Loch" + distance, two decimals). When the
// file `message_gsm` exists, its first line (Windows-1252) becomes
// "Informations" and the file is deleted once the reading is stored, so that
// a failed write loses no message. The table is created when missing.
// Raises platform::TableError when a table cannot be used; nothing is
// written then.
Releve p_enregistrer(const std::filesystem::path& dossier, const std::filesystem::path& historique,
                     const Instantane& s, const std::filesystem::path& message_gsm);

// The ship's last reading; nothing when the table is missing or holds none.
std::optional<Releve> dernier_releve(const std::filesystem::path& dossier, std::string_view nom);

// The first line of the GSM program's message file, decoded from
// Windows-1252 and cut at 255 characters; nothing when the file is missing.
std::optional<std::string> lire_message_gsm(const std::filesystem::path& fichier);

// Deletes ship `nom`'s records from "bd/releves.db" and "bd/log.db"
// ("Identification") and "bd/connexion.db" ("Utilisateur"). A missing table
// has nothing to delete; each table changes in one transaction, all of the
// ship's rows or none. Other ships' rows stay.
void effacer(const std::filesystem::path& dossier, std::string_view nom);

}  // namespace corvel::alvo::releves
