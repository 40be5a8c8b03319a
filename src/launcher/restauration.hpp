#pragma once
// Routes and marks restored from a backup folder (a USB stick) into the
// installation's "bd" folder. Each table is checked before it is used
// (integrity, one table, the same fields as the installed one), copied
// through SQLite's backup so that a reader of the installed file never sees
// half a table, and the replaced file is kept beside it.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::launcher {

// The file kept beside a replaced one: "mark.db" -> "mark.db.avant_restauration".
inline constexpr const char* kSuffixeAncien = ".avant_restauration";

struct BilanRestauration {
  std::vector<std::string> restaures;  // file names, in restore order
  std::vector<std::string> refus;      // "name: reason" of each file left as it was
  bool rien_a_restaurer() const { return restaures.empty() && refus.empty(); }
};

// "routes.db", then "mark.db" with its companions "mark.mb", "mark.px" and
// "mark.val" (copied only when the marks table itself was restored). Files
// absent from `source` are left alone.
BilanRestauration restaurer_routes_marques(const std::filesystem::path& source, const std::filesystem::path& bd);

// A table alvo_exe found damaged at start and set aside in "bd" (see
// platform/table_recovery.hpp), as the restore of the databases offers it.
struct CopieEndommagee {
  std::filesystem::path fichier;  // ".../bd/mark.db.endommage-20240612-101500"
  std::string table;              // "mark.db"
  std::string date;               // "12/06/2024 10:15:00"; empty when the name carries none
};

// The copies set aside in `bd`, newest first.
std::vector<CopieEndommagee> copies_endommagees(const std::filesystem::path& bd);

// Puts a copy back as its table through the checks of a restore: a copy
// still damaged, or whose table differs from the installed one, is refused
// (the reason in `refus`, nothing changed). The table it replaces is kept
// beside it ("mark.db.avant_restauration"); the copy itself stays.
BilanRestauration remettre_copie(const CopieEndommagee& copie, const std::filesystem::path& bd);

}  // namespace corvel::launcher
