/*
 * Makes sure the single table of a table file has an index whose leading columns are the given
 * fields. It opens the file read-write and checks that it holds exactly one table. Each requested
 * field is matched to the stored spelling of a column, without case. The existing indexes are then
 * scanned, and the call returns at the first one that covers the fields. Only when none does is a
 * new index created.
 */
#include "platform/table_index.hpp"

#include "platform/sqlite_handle.hpp"
#include "platform/table.hpp"
#include "platform/text.hpp"

namespace corvel::platform {

namespace {

// The same wait as the default of Table::open, and not configurable here.
constexpr int kBusyTimeoutMs = 5000;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw TableError("Table « " + file.string() + " » : " + what);
}

// Runs `sql`, binding `argument` as parameter 1 only when it is non-empty, and collects the text
// of `column` from every row. A prepare failure, or a step ending other than with SQLITE_DONE,
// throws with the connection's message.
std::vector<std::string> column_texts(sqlite::Connection& db, const std::filesystem::path& file,
                                      const std::string& sql, int column, std::string_view argument = {}) {
  sqlite::Statement st(db.get(), sql);
  if (!st.ok()) fail(file, db.error_message());
  if (!argument.empty()) st.bind(1, argument);
  std::vector<std::string> out;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) out.push_back(st.column_text(column));
  if (rc != SQLITE_DONE) fail(file, db.error_message());
  return out;
}

}  // namespace

void ensure_index(const std::filesystem::path& file, const std::vector<std::string>& fields) {
  if (fields.empty()) fail(file, "index sans champ");
  std::error_code ec;
  // A missing path or a folder fails here, before any open is attempted.
  if (!std::filesystem::is_regular_file(file, ec)) fail(file, "fichier introuvable");
  sqlite::Connection db;
  try {
    db = sqlite::Connection(file, SQLITE_OPEN_READWRITE, kBusyTimeoutMs);
  } catch (const std::exception& e) {
    fail(file, std::string("ouverture impossible : ") + e.what());
  }
  const auto tables = column_texts(
      db, file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", 0);
  if (tables.size() != 1) fail(file, "le fichier ne contient pas exactement une table");
  const std::string& table = tables.front();

  std::vector<std::string> wanted;
  {
    // Matching uses fold_case, so "CLIENT" finds the column "Client". The stored spelling goes
    // into `wanted`, so the index name uses it too.
    const auto columns = column_texts(db, file, "SELECT name FROM pragma_table_info(?)", 0, table);
    for (const auto& f : fields) {
      std::string found;
      for (const auto& c : columns)
        if (fold_case(c) == fold_case(f)) found = c;
      if (found.empty()) fail(file, "champ « " + f + " » introuvable");
      wanted.push_back(found);
    }
  }
  for (const auto& index : column_texts(db, file, "SELECT name FROM pragma_index_list(?)", 0, table)) {
    const auto columns = column_texts(db, file, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", 0, index);
    // An index covers the request when its first columns equal `wanted` in order. For `wanted`
    // (Client), an index on (Client, Date) is enough. For (Client, Date), an index on (Date,
    // Client) or on (Client) alone is not.
    bool leads = columns.size() >= wanted.size();
    for (std::size_t i = 0; leads && i < wanted.size(); ++i) leads = fold_case(columns[i]) == fold_case(wanted[i]);
    if (leads) return;
  }
  // For the table Factures with the fields Client and Date, this builds "Factures_Client_Date" on
  // ("Client", "Date").
  std::string name = table, columns;
  for (const auto& w : wanted) {
    name += "_" + w;
    columns += (columns.empty() ? "" : ", ") + sqlite::quote_identifier(w);
  }
  const std::string sql = "CREATE INDEX IF NOT EXISTS " + sqlite::quote_identifier(name) + " ON " +
                          sqlite::quote_identifier(table) + " (" + columns + ")";
  if (db.exec(sql.c_str()) != SQLITE_OK) {
    // A busy error, meaning the lock was still held after the timeout, gets its own message.
    if (sqlite3_errcode(db.get()) == SQLITE_BUSY) fail(file, "table verrouillée par un autre programme");
    fail(file, "index impossible : " + db.error_message());
  }
}

}  // namespace corvel::platform
