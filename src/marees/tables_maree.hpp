#pragma once
// The port constants "reference.db" (one record per port, read only) and the
// curve "maree.db" (96 quarter-hours, "Heure" and "hauteur").
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "marees/journee.hpp"
#include "marees/tsmar.hpp"
#include "platform/table.hpp"

namespace corvel::marees {

// The twelve reference ports, in the order of the list.
inline constexpr std::array<std::string_view, 12> kPortsReference = {
    "BOULOGNE",  "BREST",    "CALAIS",      "CHERBOURG", "DUNKERQUE", "LA ROCHELLE-PALLICE",
    "LE HAVRE",  "PORT-TUDY", "PT DE GRAVE", "ROSCOFF",   "ST MALO",   "ST NAZAIRE"};
bool port_reference(std::string_view nom);

// Month names as the window spells them (index 0: January).
inline constexpr std::array<std::string_view, 12> kNomsMois = {
    "Janvier", "février", "Mars",      "Avril",   "Mai",      "Juin",
    "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};

platform::TableSchema schema_reference();
platform::TableSchema schema_maree();

// The constants of `port` (exact match of Nom_port) into m.a; nothing when
// the table has no such record. Throws platform::TableError when the table
// cannot be read.
std::optional<std::array<double, 24>> lire_constantes(platform::Table& reference, std::string_view port);
std::optional<std::array<double, 24>> lire_constantes(const std::filesystem::path& reference, std::string_view port);

inline constexpr int kQuartsJour = 96;
// Writes the heights of minutes 0, 15 ... 1425 into "hauteur" of the 96
// records, in record order, in one transaction; a table without exactly 96
// records is first laid out afresh ("Heure" k/4).
void ecrire_maree(platform::Table& maree, const JourMaree& j);

}  // namespace corvel::marees
