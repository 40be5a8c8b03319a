#pragma once
// The polar on disk: the archive of each boat (reference "<boat>.pol",
// current "<boat>"), its text form, the working tables "valpol.db",
// "valpolold.db" and "valpolinit.db" of the common folder, their load from
// the archive and their update from logged sailing records.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "alvo/performance/polaire.hpp"
#include "platform/table.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::performance {

// A polar text or a boat name that cannot be used; nothing was changed.
class ErreurPolaire : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kValpol = "valpol.db";
inline constexpr const char* kValpolOld = "valpolold.db";
inline constexpr const char* kValpolInit = "valpolinit.db";
inline constexpr const char* kPolairesTxt = "polaires.txt";
inline constexpr const char* kTmpTxt = "tmp.txt";
inline constexpr const char* kArchive = "analyse/archive";

platform::TableSchema schema_valpol();

// A boat name usable as a file name of the archive: not empty, no "/" or
// "\", not starting with ".".
bool nom_fichier_valide(std::string_view nom);

// The archive file of a boat: current polar (no extension) or reference
// polar (".pol"). Throws ErreurPolaire for a name that is no file name.
std::filesystem::path fichier_archive(const std::filesystem::path& commun, std::string_view nom, bool courant);

// 72 non-empty lines of 12 numbers (the angle, unused, then the 11 speeds),
// blanks between them, decimals with a comma or a point. Throws
// ErreurPolaire naming the first faulty line.
Grille lire_texte_polaire(std::string_view texte);

// Loads the boat's archive polar (current or reference) into the three
// tables and returns it. The whole file is checked before any table is
// touched: a faulty file throws ErreurPolaire and leaves everything as it
// was. A missing archive file gives a zero polar. Throws
// platform::TableError for a table that cannot be written.
Grille ChargerPolaire(const std::filesystem::path& commun, std::string_view nom, bool courant);

// The grid held by a polar table (rows missing from it read 0).
Grille lire_table_polaire(const std::filesystem::path& table);

// Raises "valpol.db" and "valpolinit.db" with the records of the boat of
// the table's first record dated from `debut` to `fin` (both included):
// the best speed through the water per cell; no-go rows get 0. Returns the
// number of records used.
int MettreAJourPolaire(const std::filesystem::path& commun, const std::filesystem::path& releves,
                       shared::DateTime debut, shared::DateTime fin);

// The readers of the analysis windows: "Identification" and "Date" of the
// first record, "Date" of the last; nothing for an empty table.
std::optional<std::string> premiere_identification(const std::filesystem::path& releves);
std::optional<shared::DateTime> premiere_date(const std::filesystem::path& releves);
std::optional<shared::DateTime> derniere_date(const std::filesystem::path& releves);

}  // namespace corvel::alvo::performance
