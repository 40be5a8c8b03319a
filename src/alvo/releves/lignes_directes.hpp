#pragma once
// Row work in bulk on a one-table file: the purge, the erase of a ship and
// the analysis's corrections of tens of thousands of readings, each one SQL
// pass in one transaction rather than one table-layer call per row.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/types.hpp"

namespace corvel::alvo::releves {

// Deletes the rows whose `champ` equals `nom` (or, with `garder`, every
// other row). Throws platform::TableError when the file is not a one-table
// database or has no field `champ`; nothing is deleted then. Returns the
// number of rows deleted.
int supprimer_navire(const std::filesystem::path& fichier, std::string_view champ, std::string_view nom,
                     bool garder = false);

// Walks the rows in table order and deletes those for which `supprimer`
// (ship name, position) answers true, all in one transaction. Throws
// platform::TableError as above (fields "Identification", "latitude",
// "longitude"). Returns the number of rows deleted.
int supprimer_positions(const std::filesystem::path& fichier,
                        const std::function<bool(std::string_view nom, const shared::t_position& p)>& supprimer);

// Gives `ligne` the rowid and the texts of `champs` of every row, in table
// order. Throws platform::TableError as above.
void lire_lignes(const std::filesystem::path& fichier, const std::vector<std::string>& champs,
                 const std::function<void(std::int64_t rowid, const std::vector<std::string>& valeurs)>& ligne);

// Deletes the rows of these rowids, in one transaction.
void supprimer_lignes(const std::filesystem::path& fichier, const std::vector<std::int64_t>& rowids);

// Sensor corrections of every row, in one statement: `decalage` degrees
// added to both wind directions, both wind speeds multiplied by
// `facteur_vent` and the speed through the water by `facteur_loch`.
void corriger_vents(const std::filesystem::path& fichier, double decalage, double facteur_vent, double facteur_loch);

}  // namespace corvel::alvo::releves
