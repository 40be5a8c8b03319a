/*
 * Restores the routes and marks tables from a backup folder, and puts back damaged copies that
 * were set aside; both go through restaurer_table. That function opens the source read-only and
 * checks it with forme. When the installed table is readable it compares the two, keeps the
 * replaced file under kSuffixeAncien, and copies through sauvegarder. Refus carries the reason of
 * each refusal, and the public functions turn it, or any other exception, into a line of their
 * BilanRestauration, so one bad file does not stop the others.
 */
#include "launcher/restauration.hpp"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/paths.hpp"
#include "platform/sqlite_handle.hpp"
#include "platform/table_recovery.hpp"

namespace corvel::launcher {

namespace fs = std::filesystem;

namespace {

// Marks a refusal whose message is meant for the user, so restaurer_table can pass it through
// unchanged while it gives other exceptions a generic reason.
struct Refus : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The lock wait given to every connection, and the total the backup loop sleeps before it gives
// up.
constexpr int kAttenteVerrouMs = 10000;

// The single table of a table file and its field names, after an integrity check.
struct Forme {
  std::string table;
  std::vector<std::string> champs;
};

Forme forme(const platform::sqlite::Connection& c) {
  {
    platform::sqlite::Statement s(c.get(), "PRAGMA integrity_check");
    // On a sound file integrity_check returns the single row "ok"; a statement that cannot run or
    // returns no row counts as unreadable.
    if (!s.ok() || s.step() != SQLITE_ROW) throw Refus("fichier illisible");
    const auto* r = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (!r || std::string(r) != "ok") throw Refus("fichier endommagé");
  }
  Forme f;
  platform::sqlite::Statement s(c.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  if (!s.ok()) throw Refus("pas une table");
  int n = 0;
  // Every user table is counted and the last name read is kept; once n is checked to be 1, that
  // name is the only table.
  while (s.step() == SQLITE_ROW) {
    f.table = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    ++n;
  }
  if (n != 1) throw Refus("pas une table de la suite");
  platform::sqlite::Statement cols(c.get(), "SELECT name FROM pragma_table_info(?1)");
  if (!cols.ok()) throw Refus("pas une table");
  cols.bind(1, std::string_view(f.table));
  while (cols.step() == SQLITE_ROW) f.champs.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 0)));
  return f;
}

// Copies the whole of `source` into `destination` through SQLite's backup.
void sauvegarder(const platform::sqlite::Connection& source, const platform::sqlite::Connection& destination) {
  sqlite3_backup* b = sqlite3_backup_init(destination.get(), "main", source.get(), "main");
  if (!b) throw Refus(sqlite3_errmsg(destination.get()));
  int r;
  // A writer holding the destination is waited for, not overrun.
  for (int essais = 0; (r = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || r == SQLITE_LOCKED; ++essais) {
    if (essais * 100 >= kAttenteVerrouMs) break;
    sqlite3_sleep(100);
  }
  // finish is called even after a failed step so the backup object is freed; the step's code then
  // chooses the message.
  const int fin = sqlite3_backup_finish(b);
  if (r != SQLITE_DONE || fin != SQLITE_OK) {
    throw Refus(r == SQLITE_BUSY || r == SQLITE_LOCKED ? "table utilisée par un autre programme"
                                                       : sqlite3_errmsg(destination.get()));
  }
}

void restaurer_table(const fs::path& source, const fs::path& destination) {
  std::optional<platform::sqlite::Connection> src;
  try {
    src.emplace(source, SQLITE_OPEN_READONLY, kAttenteVerrouMs);
  } catch (const std::exception&) {
    throw Refus("ouverture impossible");
  }
  Forme de_la_clef;
  try {
    de_la_clef = forme(*src);
  } catch (const Refus&) {
    throw;
  } catch (const std::exception&) {
    throw Refus("pas une table");
  }
  std::error_code ec;
  const bool existe = fs::is_regular_file(destination, ec);
  // existe is read before the open, because opening with CREATE makes an empty file where there
  // was none.
  auto dst = std::make_unique<platform::sqlite::Connection>(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                                             kAttenteVerrouMs);
  if (existe) {
    fs::path ancien = destination;
    ancien += kSuffixeAncien;
    std::optional<Forme> installee;
    try {
      // Only Refus is caught here, so installee stays empty for a table that is unreadable,
      // damaged or not of the suite's shape.
      installee = forme(*dst);
    } catch (const Refus&) {
      // A damaged installed table is what a restore is for: kept as it is.
    }
    if (installee) {
      if (installee->table != de_la_clef.table || installee->champs != de_la_clef.champs)
        throw Refus("table différente de celle de l'installation (" + de_la_clef.table + ")");
      // The table being replaced, kept whole beside it (an earlier one goes
      // only now that the restore is sure to happen).
      fs::remove(ancien, ec);
      platform::sqlite::Connection copie(ancien, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kAttenteVerrouMs);
      sauvegarder(*dst, copie);
    } else {
      // A damaged file cannot be read through SQLite's backup, so its bytes are copied as they
      // are.
      if (!fs::copy_file(destination, ancien, fs::copy_options::overwrite_existing, ec))
        throw Refus("impossible de garder la table remplacée");
      // Not a database any more: nothing can use it, a new file takes its place.
      dst.reset();
      for (const char* suffixe : {"", "-wal", "-shm"}) fs::remove(destination.string() + suffixe, ec);
      dst = std::make_unique<platform::sqlite::Connection>(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                                           kAttenteVerrouMs);
    }
  }
  sauvegarder(*src, *dst);
}

bool copier_a_cote(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  // This kept copy is made before the new file is sure to arrive, and a failure to make it is
  // ignored.
  if (fs::is_regular_file(destination, ec)) {
    fs::path ancien = destination;
    ancien += kSuffixeAncien;
    fs::copy_file(destination, ancien, fs::copy_options::overwrite_existing, ec);
  }
  fs::path aside = destination;
  aside += ".copie";
  if (!fs::copy_file(source, aside, fs::copy_options::overwrite_existing, ec)) return false;
  // The destination changes only at the rename; until then it holds its old content.
  fs::rename(aside, destination, ec);
  if (ec) fs::remove(aside, ec);
  return !ec;
}

}  // namespace

BilanRestauration restaurer_routes_marques(const fs::path& source, const fs::path& bd) {
  BilanRestauration bilan;
  std::error_code ec;
  // The bd folder is created first so that a table never installed can still be restored. If
  // creating it fails, the open of that table fails later and is listed as a refusal.
  fs::create_directories(bd, ec);
  auto present = [&](const char* nom) {
    const auto p = platform::resolve_path(source, nom);
    return fs::is_regular_file(p, ec) ? std::optional<fs::path>(p) : std::nullopt;
  };
  auto table = [&](const char* nom) {
    const auto src = present(nom);
    if (!src) return false;
    try {
      restaurer_table(*src, platform::resolve_path(bd, nom));
      bilan.restaures.emplace_back(nom);
      return true;
    } catch (const std::exception& e) {
      bilan.refus.push_back(std::string(nom) + " : " + e.what());
      return false;
    }
  };
  table("routes.db");
  // table returns false for an absent or refused mark.db, and the companions are then left as they
  // were.
  if (table("mark.db")) {
    for (const char* nom : {"mark.mb", "mark.px", "mark.val"}) {
      const auto src = present(nom);
      if (!src) continue;
      if (copier_a_cote(*src, platform::resolve_path(bd, nom)))
        bilan.restaures.emplace_back(nom);
      else
        bilan.refus.push_back(std::string(nom) + " : copie impossible");
    }
  }
  return bilan;
}

std::vector<CopieEndommagee> copies_endommagees(const fs::path& bd) {
  std::vector<CopieEndommagee> out;
  for (const auto& c : platform::damaged_copies(bd)) {
    CopieEndommagee e{c.file, c.table, {}};
    // "20240612-101500" -> "12/06/2024 10:15:00"
    const std::string& s = c.stamp;
    // A stamp that is too short or has no dash at index 8 leaves the date empty; the digits
    // themselves are not checked.
    if (s.size() >= 15 && s[8] == '-')
      e.date = s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4) + " " + s.substr(9, 2) + ":" +
               s.substr(11, 2) + ":" + s.substr(13, 2);
    out.push_back(std::move(e));
  }
  return out;
}

BilanRestauration remettre_copie(const CopieEndommagee& copie, const fs::path& bd) {
  BilanRestauration bilan;
  try {
    restaurer_table(copie.fichier, platform::resolve_path(bd, copie.table));
    bilan.restaures.push_back(copie.table);
  } catch (const std::exception& e) {
    bilan.refus.push_back(copie.fichier.filename().string() + " : " + e.what());
  }
  return bilan;
}

}  // namespace corvel::launcher
