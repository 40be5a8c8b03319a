/*
 * Checks a table file before use and replaces it when it is damaged. repair_if_damaged creates a
 * missing file; otherwise it probes the file read-only through damage(). A user table with a
 * reason is renamed together with its journal companions under a time-stamped name, and an empty
 * table is created in its place. Any other table is deleted and recreated. Failures that are not
 * damage, such as locks or refused reads, throw with their TableFault and leave the file as it is.
 * damaged_copies lists the copies set aside in a folder, newest first.
 */
#include "platform/table_recovery.hpp"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "platform/sqlite_handle.hpp"

namespace corvel::platform {

namespace fs = std::filesystem;

namespace {

// Companions of a WAL database; they are moved or deleted together with the main file.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::string quoted(const fs::path& p) { return "« " + p.string() + " »"; }

[[noreturn]] void fail(const fs::path& file, const std::string& what, TableFault fault) {
  throw TableError("Table " + quoted(file) + " : " + what, fault);
}

// A reason when the failure `rc` is damage; throws for any other failure.
std::optional<std::string> damage_or_throw(int rc, const fs::path& file, const sqlite::Connection& db) {
  switch (rc) {
    case SQLITE_NOTADB: return "ce fichier n'est pas une table";
    case SQLITE_CORRUPT: return "fichier endommagé";
    // A lock or an unclassified error says nothing about the file's pages, so it throws instead of
    // letting the caller replace a sound file.
    case SQLITE_BUSY:
    case SQLITE_LOCKED: fail(file, "table verrouillée par un autre programme", TableFault::Locked);
    default: fail(file, "lecture impossible : " + db.error_message(), TableFault::Io);
  }
}

// Why the file cannot be used as a table, or nothing when it can. Read
// only: a read-write connection would checkpoint its journal into it on
// close, and the copy set aside must be the file as it was found.
std::optional<std::string> damage(const fs::path& file, int busy_ms) {
  sqlite::Connection db;
  try {
    db = sqlite::Connection(file, SQLITE_OPEN_READONLY, busy_ms);
  } catch (const std::exception& e) {
    fail(file, std::string("ouverture impossible : ") + e.what(), TableFault::Missing);
  }
  {
    // Counting the non-internal tables applies the same rule as Table::open: zero or two tables is
    // a reason, not an exception.
    sqlite::Statement st(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!st.ok()) return damage_or_throw(st.code(), file, db);
    const int rc = st.step();
    if (rc != SQLITE_ROW) return damage_or_throw(rc, file, db);
    if (st.column_int(0) != 1) return "le fichier ne contient pas exactement une table";
  }
  // quick_check(1) returns "ok" for a sound file; otherwise its first row names the first problem
  // found, and that text goes into the reason.
  sqlite::Statement st(db.get(), "PRAGMA quick_check(1)");
  if (!st.ok()) return damage_or_throw(st.code(), file, db);
  const int rc = st.step();
  if (rc != SQLITE_ROW) return damage_or_throw(rc, file, db);
  if (const std::string verdict = st.column_text(0); verdict != "ok") return "fichier endommagé (" + verdict + ")";
  return std::nullopt;
}

// Eight digits of date, a dash and six of time, so stamps sort as text in time order, which
// damaged_copies relies on.
std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
  return buf;
}

// A name is taken when the file or either companion exists, so a moved journal never lands on a
// stale one.
bool taken(const fs::path& p) {
  std::error_code ec;
  if (fs::exists(p, ec)) return true;
  for (const char* c : kCompanions)
    if (fs::exists(p.string() + c, ec)) return true;
  return false;
}

// The main file must go, or Io is thrown before anything is recreated. Companion removals ignore
// errors, which covers companions that do not exist.
void remove_with_companions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) fail(file, "suppression impossible : " + ec.message(), TableFault::Io);
  for (const char* c : kCompanions) fs::remove(file.string() + c, ec);
}

}  // namespace

TableRepair set_aside(const fs::path& file, const TableSchema& schema, const std::string& why) {
  const std::string base = file.string() + std::string(kDamagedInfix) + local_stamp();
  fs::path aside = base;
  // Tries base, then base-2, base-3 and so on, so two repairs within the same second keep distinct
  // copies.
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) fail(file, "impossible de la mettre de côté : " + ec.message(), TableFault::Io);
  // Its journal holds committed rows not yet in the file: it goes with it.
  for (const char* c : kCompanions) {
    const fs::path companion = file.string() + c;
    if (fs::exists(companion, ec)) fs::rename(companion, aside.string() + c, ec);
  }
  // The rename has freed the original name, so the empty table can be created there with the
  // schema.
  Table::create(file, schema);
  TableRepair r;
  r.aside = aside;
  r.message = "La table " + quoted(file) + " était endommagée (" + why + "). Elle a été mise de côté sous le nom " +
              quoted(aside.filename()) + ", dans le même dossier, et une table vide la remplace. " +
              "« Restaurer les bases de données » du lanceur Alvo peut la remettre en place.";
  return r;
}

std::optional<TableRepair> repair_if_damaged(const fs::path& file, const TableSchema& schema, TableKind kind,
                                             int busy_ms) {
  std::error_code ec;
  // A missing file is not damage: it is created and nothing is reported.
  if (!fs::exists(file, ec)) {
    Table::create(file, schema);
    return std::nullopt;
  }
  const auto why = damage(file, busy_ms);
  if (!why) return std::nullopt;
  // Only user tables keep their data for restoration. The others are deleted, and their
  // TableRepair has no aside path.
  if (kind == TableKind::User) return set_aside(file, schema, *why);
  remove_with_companions(file);
  Table::create(file, schema);
  TableRepair r;
  r.message = "La table " + quoted(file) + " était endommagée (" + *why +
              ") ; elle ne gardait que des données de la session et a été refaite vide.";
  return r;
}

std::vector<DamagedCopy> damaged_copies(const fs::path& folder) {
  std::vector<DamagedCopy> out;
  std::error_code ec;
  // An iteration error ends the scan with what was found so far; a folder that cannot be read
  // gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    auto ends_with = [&name](std::string_view s) {
      return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (ends_with("-wal") || ends_with("-shm") || !it->is_regular_file(ec)) continue;
    DamagedCopy c;
    c.file = it->path();
    // The text before the infix is the table's file name, and the rest is the stamp, with any -n
    // suffix. `at > 0` refuses an empty table name. Names with the undated ending keep an empty
    // stamp.
    if (const auto at = name.find(kDamagedInfix); at != std::string::npos && at > 0) {
      c.table = name.substr(0, at);
      c.stamp = name.substr(at + kDamagedInfix.size());
    } else if (constexpr std::string_view undated = ".endommage"; ends_with(undated) && name.size() > undated.size()) {
      c.table = name.substr(0, name.size() - undated.size());
    } else {
      continue;
    }
    out.push_back(std::move(c));
  }
  // Stamps compare as text, newest first; a -2 suffix sorts before its plain stamp, and empty
  // stamps come last. Equal stamps are ordered by table name.
  std::sort(out.begin(), out.end(), [](const DamagedCopy& a, const DamagedCopy& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.table < b.table;
  });
  return out;
}

}  // namespace corvel::platform
