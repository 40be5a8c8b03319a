/*
 * Locates and reads the shared mark and AIS tables, and adds the display's columns to an AIS table
 * that lacks them. lire_marques walks the table cursor once and turns each row into a Marque.
 * completer_ais first uses a platform::Table to find which columns of colonnes_approche() are
 * missing. It then drops that handle, opens the file read-write through SQLite, and adds only the
 * missing columns inside one immediate transaction.
 */
#include "approche/tables.hpp"

#include <algorithm>
#include <cctype>

#include "platform/paths.hpp"
#include "platform/sqlite_handle.hpp"

namespace corvel::approche {

namespace {

std::string minuscules(std::string s) {
  // Casting through unsigned char keeps tolower from receiving a negative value, which is
  // undefined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

const char* type_declare(platform::FieldType t) {
  // Only DateTime gets its own type; every other field type, Float included, is declared REAL.
  return t == platform::FieldType::DateTime ? "DATETIME" : "REAL";
}

}  // namespace

std::filesystem::path chemin_marques(const std::filesystem::path& dossier) {
  return platform::resolve_path(dossier, kFichierMarques);
}
std::filesystem::path chemin_ais(const std::filesystem::path& dossier) { return platform::resolve_path(dossier, kFichierAis); }

std::vector<Marque> lire_marques(const std::filesystem::path& fichier) {
  auto t = platform::Table::open(fichier);
  std::vector<Marque> v;
  for (t.first(); !t.eof(); t.next()) {
    Marque m;
    m.nom = t.as_string("Nom_court");
    m.position = {t.as_float("Latitude"), t.as_float("Longitude")};
    // The layer is stored as a float and truncated here, so 8.0 gives layer 8.
    m.calque = static_cast<int>(t.as_float("Calques"));
    v.push_back(std::move(m));
  }
  return v;
}

std::vector<platform::FieldDef> colonnes_approche() {
  return {{"relev_dth", platform::FieldType::DateTime, 0},
          {"relevement", platform::FieldType::Float, 0},
          {"Distance", platform::FieldType::Float, 0}};
}

void completer_ais(const std::filesystem::path& fichier) {
  std::vector<std::string> manquantes;
  {
    // The table handle lives only in this block, so it is destroyed before the read-write
    // connection below opens the same file.
    auto t = platform::Table::open(fichier);
    for (const auto& c : colonnes_approche())
      if (!t.has_field(c.name)) manquantes.push_back(c.name);
  }
  // With nothing missing, the file is never opened for writing.
  if (manquantes.empty()) return;
  try {
    platform::sqlite::Connection db(fichier, SQLITE_OPEN_READWRITE, 5000);
    platform::sqlite::Statement st(db.get(),
                                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    // Only the first user table returned is altered; a file with no user table is reported as a
    // TableError.
    if (!st.ok() || st.step() != SQLITE_ROW) throw platform::TableError("table introuvable");
    const std::string table = platform::sqlite::quote_identifier(st.column_text(0));
    // The statement is released before BEGIN, so no read cursor stays open on the connection while
    // the schema changes.
    st = platform::sqlite::Statement();
    // One transaction: either every column is added or none.
    if (db.exec("BEGIN IMMEDIATE") != SQLITE_OK) throw platform::TableError(db.error_message());
    for (const auto& c : colonnes_approche()) {
      // Only columns recorded as missing are added; names are compared lowercased on both sides.
      if (std::find_if(manquantes.begin(), manquantes.end(),
                       [&](const std::string& n) { return minuscules(n) == minuscules(c.name); }) == manquantes.end())
        continue;
      const std::string sql = "ALTER TABLE " + table + " ADD COLUMN " + platform::sqlite::quote_identifier(c.name) +
                              " " + type_declare(c.type);
      if (db.exec(sql.c_str()) != SQLITE_OK) {
        const std::string m = db.error_message();
        // Rolling back means a failure on the second column also undoes the first one that was
        // already added.
        db.exec("ROLLBACK");
        throw platform::TableError(fichier.string() + " : " + m);
      }
    }
    if (db.exec("COMMIT") != SQLITE_OK) {
      const std::string m = db.error_message();
      db.exec("ROLLBACK");
      throw platform::TableError(fichier.string() + " : " + m);
    }
  } catch (const platform::TableError&) {
    // A TableError passes through unchanged; any other exception from the SQLite wrappers is
    // rewrapped with the file name below.
    throw;
  } catch (const std::exception& e) {
    throw platform::TableError(fichier.string() + " : " + e.what());
  }
}

}  // namespace corvel::approche
