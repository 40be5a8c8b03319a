#pragma once
// Tables that cannot be used any more (random bytes, a foreign file, corrupt
// pages), found before a program uses them: a table of the session's own
// scratch data is made anew; a table of the user's data is moved aside under
// a dated name, never deleted, and a fresh one takes its place, so that the
// program starts and the user can still bring the old file back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"

namespace corvel::platform {

enum class TableKind {
  Scratch,  // emptied at each start (AIS and radar targets, the track): nothing in it to keep
  User,     // the user's data: a damaged file is kept aside
};

// "mark.db" is set aside as "mark.db.endommage-20240612-101500" (local time),
// in the same folder; its "-wal" and "-shm" files follow under that name.
inline constexpr std::string_view kDamagedInfix = ".endommage-";

// What was done to a table that could not be used.
struct TableRepair {
  std::filesystem::path aside;  // the damaged file, moved; empty for a scratch table (deleted)
  std::string message;          // French, naming both files, for the user
};

// Makes sure `file` is a usable table: creates it from `schema` when it is
// missing; when it is not a database, does not hold exactly one table, or
// fails SQLite's quick check, remakes it (Scratch) or sets it aside and makes
// a fresh one (User). Nothing when the table is sound. The file is read, not
// written, while it is checked. Throws TableError for what is not damage
// (locked past `busy_ms`, unreadable folder, the fresh table cannot be made):
// the file is then left where it was.
std::optional<TableRepair> repair_if_damaged(const std::filesystem::path& file, const TableSchema& schema,
                                             TableKind kind, int busy_ms = 2000);

// Moves a user table aside under its dated name (with its -wal and -shm),
// then makes a fresh one from `schema`. `why` says in French what was wrong.
// An earlier copy is never overwritten: a second one in the same second
// gets "-2", "-3"... Throws TableError when the file cannot be moved
// (nothing changed) or the fresh one cannot be made (the copy stays aside).
TableRepair set_aside(const std::filesystem::path& file, const TableSchema& schema, const std::string& why);

// A copy set aside, as found in a folder.
struct DamagedCopy {
  std::filesystem::path file;  // "…/mark.db.endommage-20240612-101500"
  std::string table;           // the table file it was: "mark.db"
  std::string stamp;           // "20240612-101500" (with "-2"… if any); empty for an undated copy
};

// The copies set aside in `folder` (their -wal and -shm left out), newest
// first. Also lists the undated "NAME.db.endommage" of earlier versions.
std::vector<DamagedCopy> damaged_copies(const std::filesystem::path& folder);

}  // namespace corvel::platform
