#pragma once
// The automatic logbook entry, shared by the programs that write the logbook.
#include <filesystem>
#include <string_view>

#include "shared/types.hpp"

namespace corvel::platform {
class Table;
}

namespace corvel::shared {

// Moves `t` to ship `nom`'s last record; false when the ship has none. The
// ship's filter ("Identification" = nom) stays on.
bool aller_au_dernier(platform::Table& t, std::string_view nom);

// Takes over into the pending record of `cible`, field by field (by name, the
// fields both tables have), ship `nom`'s last record of `historique`; false,
// nothing copied, when the ship has none there.
bool reprendre_historique(platform::Table& cible, platform::Table& historique, std::string_view nom);

// Appends one entry for ship `nom` to the logbook table `journal`: it takes
// over, field by field, the ship's last record of the history table
// `historique` (both tables share one field layout), then sets
// "Identification", "Date", "latitude", "longitude", "Cap_fond",
// "Vitesse_fond", the display texts "Slatitude"/"Slongitude", "Distance" (the
// great-circle distance from the ship's previous entry, two decimals) and
// "Loch" (the previous entry's "Loch" + "Distance"). A ship's first entry has
// "Distance" 0 and "Loch" 0.
//
// "Date" is written to the second: in the table form when the field is a
// date-time field, in the short form "dd/MM/yyyy hh:mm:ss" when it is a text.
//
// Raises corvel::platform::TableError when a table cannot be opened or lacks
// a field; nothing is written then.
void entree_journal_auto(std::string_view nom, const std::filesystem::path& journal,
                         const std::filesystem::path& historique, const t_entree_journal& e);

}  // namespace corvel::shared
