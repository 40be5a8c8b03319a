#include "alvo/dessin/copie_sqlite.hpp"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <system_error>

namespace corvel::alvo::dessin {

namespace fs = std::filesystem;

namespace {

struct FermerBase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Base = std::unique_ptr<sqlite3, FermerBase>;

Base ouvrir(const fs::path& f, int drapeaux) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(f.string().c_str(), &db, drapeaux, nullptr);
  Base base(db);
  if (rc != SQLITE_OK)
    throw ErreurCopie(f.string() + " : " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, 5000);
  return base;
}

void copier(const fs::path& source, const fs::path& destination) {
  if (!fs::exists(source)) throw ErreurCopie(source.string() + " : fichier absent");
  const auto src = ouvrir(source, SQLITE_OPEN_READONLY);
  const auto dst = ouvrir(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
  if (!b) throw ErreurCopie(destination.string() + " : " + sqlite3_errmsg(dst.get()));
  const int pas = sqlite3_backup_step(b, -1);
  const int fin = sqlite3_backup_finish(b);
  if (pas != SQLITE_DONE || fin != SQLITE_OK)
    throw ErreurCopie(source.string() + " : " + sqlite3_errstr(pas != SQLITE_DONE ? pas : fin));
}

void effacer_base(const fs::path& f) {
  std::error_code ec;
  for (const char* suffixe : {"", "-wal", "-shm", "-journal"}) fs::remove(f.string() + suffixe, ec);
}

}  // namespace

void copier_base(const fs::path& source, const fs::path& destination) {
  effacer_base(destination);
  try {
    copier(source, destination);
  } catch (...) {
    effacer_base(destination);
    throw;
  }
}

void remplacer_par_copie(const fs::path& source, const fs::path& destination,
                         const std::function<void(const fs::path&)>& verifier) {
  const fs::path provisoire = destination.string() + ".copie";
  copier_base(source, provisoire);
  try {
    if (verifier) verifier(provisoire);
  } catch (...) {
    effacer_base(provisoire);
    throw;
  }
  // The copy's own log was folded in when its connection closed; a log left
  // beside the destination would be replayed onto the new file.
  std::error_code ec;
  for (const char* suffixe : {"-wal", "-shm"}) fs::remove(provisoire.string() + suffixe, ec);
  if (fs::exists(destination.string() + "-wal")) {
    // A log left by a program that stopped is folded in by opening the file;
    // one still there belongs to a connection that is open.
    const auto d = ouvrir(destination, SQLITE_OPEN_READWRITE);
    sqlite3_exec(d.get(), "PRAGMA schema_version", nullptr, nullptr, nullptr);
  }
  if (fs::exists(destination.string() + "-wal")) {
    effacer_base(provisoire);
    throw ErreurCopie(destination.string() + " : table en cours d'utilisation");
  }
  fs::rename(provisoire, destination, ec);
  if (ec) {
    effacer_base(provisoire);
    throw ErreurCopie(destination.string() + " : " + ec.message());
  }
}

}  // namespace corvel::alvo::dessin
