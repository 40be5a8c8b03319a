#pragma once
// "bd/capteurs.DB": per boat, the alarm board's markers and picture and the
// gauges each page shows, the latter valid only for the screen width they
// were chosen on.
#include <filesystem>
#include <set>
#include <string>

#include "platform/table.hpp"

namespace corvel::repetiteurs {

platform::TableSchema schema_capteurs();

// The gauge keys checked for the boat (see Jauge::cle), folded; none when the
// boat has no row, no name, or its choice was made for another screen width.
std::set<std::string> lire_choix(const std::filesystem::path& table, const std::string& navire, int largeur_ecran);

}  // namespace corvel::repetiteurs
