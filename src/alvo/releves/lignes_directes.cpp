/*
 * Does bulk row work directly in SQL on a file that holds exactly one user table. Each function
 * builds a Base, which opens the file for reading and writing, starts BEGIN IMMEDIATE and finds
 * the table's name. The function then checks the columns it needs with exiger, runs statements
 * prepared through preparer and checked by verifier, and commits with valider. If a function
 * leaves early by exception, Base's destructor rolls back, so each call changes all of its rows or
 * none.
 */
#include "alvo/releves/lignes_directes.hpp"

#include <string>
#include <vector>

#include "platform/sqlite_handle.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::releves {

namespace fs = std::filesystem;
namespace sq = platform::sqlite;

namespace {

// Every error names the file first, then the SQLite or local message.
[[noreturn]] void echec(const fs::path& f, const std::string& texte) {
  throw platform::TableError(f.string() + " : " + texte);
}

// The file's one table, opened for writing, inside a write transaction
// that is rolled back unless committed.
class Base {
 public:
  explicit Base(const fs::path& f) : fichier_(f) {
    if (!fs::is_regular_file(f)) echec(f, "fichier absent");
    try {
      c_ = sq::Connection(f, SQLITE_OPEN_READWRITE, 5000);
    } catch (const std::exception& e) {
      echec(f, e.what());
    }
    // BEGIN IMMEDIATE takes the write lock at once, so no other writer can change rows between the
    // read and delete passes of supprimer_positions.
    if (c_.exec("BEGIN IMMEDIATE") != SQLITE_OK) echec(f, c_.error_message());
    en_cours_ = true;
    // The sqlite_ prefix excludes SQLite's internal tables. Zero user tables or more than one are
    // refused below.
    sq::Statement st(c_.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!st.ok()) echec(f, c_.error_message());
    int n = 0;
    while (st.step() == SQLITE_ROW) {
      table_ = st.column_text(0);
      ++n;
    }
    if (n != 1) echec(f, "une seule table attendue");
  }
  // Rolls back when the caller did not reach valider, including when a constructor check has
  // thrown after BEGIN.
  ~Base() {
    if (en_cours_) c_.exec("ROLLBACK");
  }
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  void exiger(std::string_view champ) {
    sq::Statement st(c_.get(), "SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    if (!st.ok()) echec(fichier_, c_.error_message());
    st.bind(1, std::string_view(table_));
    st.bind(2, champ);
    if (st.step() != SQLITE_ROW) echec(fichier_, "champ " + std::string(champ) + " absent");
  }
  sq::Statement preparer(const std::string& sql) {
    sq::Statement st(c_.get(), sql);
    if (!st.ok()) echec(fichier_, c_.error_message());
    return st;
  }
  // ROW is accepted as well as DONE, so a single step that returns a row still passes.
  void verifier(int rc) {
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) echec(fichier_, c_.error_message());
  }
  // sqlite3_changes reports only the most recent statement on this connection, so it must be read
  // before another statement runs.
  int modifiees() { return sqlite3_changes(c_.get()); }
  void valider() {
    if (c_.exec("COMMIT") != SQLITE_OK) echec(fichier_, c_.error_message());
    en_cours_ = false;
  }
  // Quoted, because the name is spliced into SQL text rather than bound.
  std::string table() const { return sq::quote_identifier(table_); }

 private:
  fs::path fichier_;
  sq::Connection c_;
  std::string table_;
  bool en_cours_ = false;
};

}  // namespace

int supprimer_navire(const fs::path& fichier, std::string_view champ, std::string_view nom, bool garder) {
  Base b(fichier);
  b.exiger(champ);
  // The field name is spliced into the SQL text; the ship name is bound as a parameter.
  const auto c = sq::quote_identifier(champ);
  // A row without a name is no ship's: it goes with the others when one ship is kept.
  auto st = b.preparer("DELETE FROM " + b.table() + " WHERE " +
                       (garder ? c + " IS NOT ?" : c + " = ?"));
  st.bind(1, nom);
  b.verifier(st.step());
  // Read before COMMIT, which would otherwise become the last statement.
  const int n = b.modifiees();
  b.valider();
  return n;
}

int supprimer_positions(const fs::path& fichier,
                        const std::function<bool(std::string_view, const shared::t_position&)>& supprimer) {
  Base b(fichier);
  for (const char* champ : {"Identification", "latitude", "longitude"}) b.exiger(champ);
  // The rowids are collected first and deleted only once the SELECT has finished, so rows are
  // never deleted under an open cursor.
  std::vector<std::int64_t> lignes;
  {
    // The table layer's order: by rowid.
    auto st = b.preparer("SELECT rowid, \"Identification\", \"latitude\", \"longitude\" FROM " + b.table() +
                         " ORDER BY rowid");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      if (supprimer(st.column_text(1), {st.column_double(2), st.column_double(3)})) lignes.push_back(st.column_int(0));
    }
    b.verifier(rc);
  }
  // A single prepared DELETE is reused for every rowid; reset lets the same statement be bound
  // again.
  auto st = b.preparer("DELETE FROM " + b.table() + " WHERE rowid = ?");
  for (const auto l : lignes) {
    st.bind(1, l);
    b.verifier(st.step());
    st.reset();
  }
  b.valider();
  // Counts the rows chosen for deletion, not sqlite3_changes.
  return static_cast<int>(lignes.size());
}

void lire_lignes(const fs::path& fichier, const std::vector<std::string>& champs,
                 const std::function<void(std::int64_t, const std::vector<std::string>&)>& ligne) {
  Base b(fichier);
  std::string sql = "SELECT rowid";
  for (const auto& c : champs) {
    b.exiger(c);
    sql += ", " + sq::quote_identifier(c);
  }
  auto st = b.preparer(sql + " FROM " + b.table() + " ORDER BY rowid");
  // This vector is overwritten for each row; a callback that needs the values later must copy
  // them.
  std::vector<std::string> valeurs(champs.size());
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    for (std::size_t i = 0; i < champs.size(); ++i) valeurs[i] = st.column_text(static_cast<int>(i) + 1);
    ligne(st.column_int(0), valeurs);
  }
  b.verifier(rc);
}

// No column check is needed, and an empty list still commits an empty transaction.
void supprimer_lignes(const fs::path& fichier, const std::vector<std::int64_t>& rowids) {
  Base b(fichier);
  auto st = b.preparer("DELETE FROM " + b.table() + " WHERE rowid = ?");
  for (const auto l : rowids) {
    st.bind(1, l);
    b.verifier(st.step());
    st.reset();
  }
  b.valider();
}

// A single UPDATE statement, in which numbered parameters are each used twice. For example, with
// decalage 5, facteur_vent 1.1 and facteur_loch 0.9, an origin of 10 becomes 15, a wind speed of
// 12 becomes 13.2, and a surface speed of 6 becomes 5.4.
void corriger_vents(const fs::path& fichier, double decalage, double facteur_vent, double facteur_loch) {
  Base b(fichier);
  for (const char* c : {"vent_apparent_origine", "vent_reel_origine", "vent_apparent_vitesse", "vent_reel_vitesse",
                        "vitesse_surface"})
    b.exiger(c);
  auto st = b.preparer("UPDATE " + b.table() +
                       " SET vent_apparent_origine = vent_apparent_origine + ?1,"
                       " vent_reel_origine = vent_reel_origine + ?1,"
                       " vent_apparent_vitesse = vent_apparent_vitesse * ?2,"
                       " vent_reel_vitesse = vent_reel_vitesse * ?2,"
                       " vitesse_surface = vitesse_surface * ?3");
  st.bind(1, decalage);
  st.bind(2, facteur_vent);
  st.bind(3, facteur_loch);
  b.verifier(st.step());
  b.valider();
}

}  // namespace corvel::alvo::releves
