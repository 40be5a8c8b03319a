#include "platform/table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <unordered_map>

#include "platform/sqlite_handle.hpp"
#include "platform/table_values.hpp"
#include "platform/text.hpp"

namespace corvel::platform {

namespace {

// Writers wait this long for another program's write to end.
constexpr int kBusyTimeoutMs = 5000;

std::string describe(const std::filesystem::path& file) { return "« " + file.string() + " »"; }

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what,
                       TableFault fault = TableFault::Other) {
  throw TableError("Table " + describe(file) + " : " + what, fault);
}

TableFault fault_of(int rc) {
  switch (rc) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return TableFault::Locked;
    case SQLITE_NOTADB: return TableFault::NotATable;
    case SQLITE_CORRUPT: return TableFault::Damaged;
    case SQLITE_CONSTRAINT: return TableFault::Key;
    case SQLITE_READONLY: return TableFault::ReadOnly;
    case SQLITE_FULL: return TableFault::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_NOMEM: return TableFault::Io;
    case SQLITE_CANTOPEN: return TableFault::Missing;
    default: return TableFault::Other;
  }
}

std::string sqlite_failure(int rc, const sqlite::Connection& db) {
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return "table verrouillée par un autre programme";
  if (rc == SQLITE_NOTADB) return "ce fichier n'est pas une table";
  if (rc == SQLITE_CORRUPT) return "fichier endommagé";
  if (rc == SQLITE_CONSTRAINT) return "violation de clé : " + db.error_message();
  if (rc == SQLITE_READONLY) return "table en lecture seule";
  if (rc == SQLITE_FULL) return "disque plein";
  if (rc == SQLITE_IOERR) return "erreur de lecture ou d'écriture sur le disque (" + db.error_message() + ")";
  return db.error_message();
}

std::string declared_type(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Text:
      return f.size > 0 ? "VARCHAR(" + std::to_string(f.size) + ")" : "VARCHAR";
    case FieldType::Memo: return "TEXT";
    case FieldType::Integer: return "INTEGER";
    case FieldType::Float: return "REAL";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::DateTime: return "DATETIME";
  }
  return "TEXT";
}

FieldDef field_from_declared(std::string name, std::string type) {
  FieldDef f;
  f.name = std::move(name);
  std::string t = fold_case(type);
  auto starts = [&](std::string_view p) { return t.rfind(p, 0) == 0; };
  if (starts("varchar")) {
    f.type = FieldType::Text;
    if (auto open = t.find('('); open != std::string::npos) f.size = std::atoi(t.c_str() + open + 1);
  } else if (starts("boolean")) {
    f.type = FieldType::Boolean;
  } else if (starts("datetime")) {
    f.type = FieldType::DateTime;
  } else if (t.find("int") != std::string::npos) {
    f.type = FieldType::Integer;
  } else if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
             t.find("doub") != std::string::npos || t.find("num") != std::string::npos) {
    f.type = FieldType::Float;
  } else if (t.find("char") != std::string::npos) {
    f.type = FieldType::Text;
  } else {
    f.type = FieldType::Memo;
  }
  return f;
}

void bind_value(sqlite::Statement& st, int i, const Value& v) {
  if (std::holds_alternative<std::int64_t>(v)) st.bind(i, std::get<std::int64_t>(v));
  else if (std::holds_alternative<double>(v)) st.bind(i, std::get<double>(v));
  else if (std::holds_alternative<std::string>(v)) st.bind(i, std::string_view(std::get<std::string>(v)));
  else st.bind_null(i);
}

Value column_value(const sqlite::Statement& st, int i) {
  switch (st.column_type(i)) {
    case SQLITE_INTEGER: return st.column_int(i);
    case SQLITE_FLOAT: return st.column_double(i);
    case SQLITE_NULL: return std::monostate{};
    default: return st.column_text(i);
  }
}

// The write lock of the file, taken at once so that a change and the re-read
// that follows it see one state; rolled back unless committed. Inside a
// caller's TableTransaction the lock is already held: a savepoint then keeps
// this step undoable on its own without ending the outer transaction.
class WriteTransaction {
 public:
  explicit WriteTransaction(sqlite::Connection& db) : db_(db) {}
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction() {
    if (!open_) return;
    if (nested_) {
      db_.exec("ROLLBACK TO corvel_ecriture");
      db_.exec("RELEASE corvel_ecriture");
    } else {
      db_.exec("ROLLBACK");
    }
  }

  int begin() {
    nested_ = sqlite3_get_autocommit(db_.get()) == 0;
    int rc = db_.exec(nested_ ? "SAVEPOINT corvel_ecriture" : "BEGIN IMMEDIATE");
    open_ = rc == SQLITE_OK;
    return rc;
  }
  int commit() {
    int rc = db_.exec(nested_ ? "RELEASE corvel_ecriture" : "COMMIT");
    if (rc == SQLITE_OK) open_ = false;
    return rc;
  }

 private:
  sqlite::Connection& db_;
  bool open_ = false;
  bool nested_ = false;
};

}  // namespace

struct Table::Impl {
  std::filesystem::path file;
  sqlite::Connection db;
  std::string table;  // quoted identifier
  std::vector<FieldDef> fields;
  std::vector<std::string> key;
  std::vector<std::pair<int, Value>> filter;

  std::vector<std::int64_t> rows;  // visible rowids, in record order
  int pos = 0;                     // index in rows of the current record
  // Opening leaves the row list unread, so that a filter set at once reads
  // only its own rows; read later, it keeps to the rows there at the opening
  // (rowids up to opening_bound; none when the table was empty).
  bool deferred = false;
  std::optional<std::int64_t> opening_bound;
  bool at_eof = true;
  bool at_bof = true;

  State state = State::Browse;
  std::vector<Value> buffer;  // the pending record while inserting or editing
  std::vector<char> changed;  // while editing: fields set since edit(), the only ones posted
  std::int64_t editing_rowid = 0;

  mutable std::int64_t cached_rowid = -1;
  mutable std::vector<Value> cached;
  mutable sqlite::Statement fetch;  // SELECT of one record by rowid, prepared once
  std::unordered_map<std::string, int> index_of;  // folded field name -> index

  [[noreturn]] void fail_sql(int rc) const { fail(file, sqlite_failure(rc, db), fault_of(rc)); }

  sqlite::Statement prepare(const std::string& sql) const {
    sqlite::Statement st(db.get(), sql);
    if (!st.ok()) fail_sql(st.code());
    return st;
  }

  // The filter's conditions joined by AND; empty without a filter.
  std::string filter_terms() const {
    std::string w;
    for (std::size_t i = 0; i < filter.size(); ++i) {
      if (i) w += " AND ";
      w += sqlite::quote_identifier(fields[static_cast<std::size_t>(filter[i].first)].name) + " IS ?";
    }
    return w;
  }

  std::string where_clause() const {
    std::string w = filter_terms();
    return w.empty() ? w : " WHERE " + w;
  }

  void bind_filter(sqlite::Statement& st, int first_index) const {
    for (std::size_t i = 0; i < filter.size(); ++i) bind_value(st, first_index + static_cast<int>(i), filter[i].second);
  }

  std::string order_clause() const {
    if (key.empty()) return " ORDER BY rowid";
    std::string o = " ORDER BY ";
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (i) o += ", ";
      o += sqlite::quote_identifier(key[i]);
    }
    return o + ", rowid";
  }

  bool has_current() const { return !rows.empty(); }
  std::int64_t current_rowid() const { return rows[static_cast<std::size_t>(pos)]; }

  // Reads the visible rowids; with `bound`, only those up to it.
  void load_rows(std::optional<std::int64_t> bound = std::nullopt) {
    std::string where = where_clause();
    if (bound) where += (where.empty() ? " WHERE" : " AND") + std::string(" rowid <= ?");
    auto st = prepare("SELECT rowid FROM " + table + where + order_clause());
    bind_filter(st, 1);
    if (bound) st.bind(static_cast<int>(filter.size()) + 1, *bound);
    deferred = false;
    std::vector<std::int64_t> fresh;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) fresh.push_back(st.column_int(0));
    if (rc != SQLITE_DONE) fail_sql(rc);
    rows = std::move(fresh);
    cached_rowid = -1;
  }

  // Reads the row list left unread by the opening, the cursor on the first
  // record as the opening puts it.
  void ready() {
    if (!deferred) return;
    if (opening_bound) {
      load_rows(opening_bound);
    } else {
      deferred = false;
      rows.clear();
      cached_rowid = -1;
    }
    pos = 0;
    at_bof = true;
    at_eof = rows.empty();
  }

  bool passes_filter(std::int64_t rowid) const {
    if (filter.empty()) return true;
    auto st = prepare("SELECT 1 FROM " + table + " WHERE rowid = ? AND " + filter_terms());
    st.bind(1, rowid);
    bind_filter(st, 2);
    int rc = st.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail_sql(rc);
    return rc == SQLITE_ROW;
  }

  // Puts the written row `rowid` in its place in the list (taking out its old
  // place unless `fresh`), or leaves it out when the filter hides it, without
  // reading the other rows again: the list is in rowid order without a key,
  // and a binary search on the key values of a few rows finds the place with
  // one. Returns false when a row of the list is gone: the list must then be
  // read again.
  bool place(std::int64_t rowid, bool fresh) {
    if (!fresh) {
      if (auto it = std::find(rows.begin(), rows.end(), rowid); it != rows.end()) rows.erase(it);
    }
    cached_rowid = -1;
    if (!passes_filter(rowid)) {
      pos = std::clamp(pos, 0, std::max(0, static_cast<int>(rows.size()) - 1));
      return true;
    }
    std::size_t at = rows.size();
    if (key.empty()) {
      if (!rows.empty() && rowid < rows.back())
        at = static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), rowid) - rows.begin());
    } else {
      std::string cols;
      for (std::size_t i = 0; i < key.size(); ++i) cols += (i ? ", " : "") + sqlite::quote_identifier(key[i]);
      auto st = prepare("SELECT " + cols + " FROM " + table + " WHERE rowid = ?");
      auto read_key = [&](std::int64_t id, std::vector<Value>& out) {
        st.bind(1, id);
        int rc = st.step();
        out.clear();
        if (rc == SQLITE_ROW)
          for (std::size_t i = 0; i < key.size(); ++i) out.push_back(column_value(st, static_cast<int>(i)));
        st.reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail_sql(rc);
        return rc == SQLITE_ROW;
      };
      std::vector<Value> mine, theirs;
      if (!read_key(rowid, mine)) return false;
      std::size_t lo = 0, hi = rows.size();
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (!read_key(rows[mid], theirs)) return false;
        int c = 0;
        for (std::size_t i = 0; i < key.size() && c == 0; ++i) c = table_values::compare(theirs[i], mine[i]);
        if (c < 0 || (c == 0 && rows[mid] < rowid)) lo = mid + 1;
        else hi = mid;
      }
      at = lo;
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), rowid);
    pos = static_cast<int>(at);
    return true;
  }

  // Whether posting the edit can move the record or hide it: a key or filter
  // field changed.
  bool edit_moves_record() const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!changed[i]) continue;
      for (auto& [f, v] : filter)
        if (static_cast<std::size_t>(f) == i) return true;
      for (auto& k : key)
        if (fold_case(k) == fold_case(fields[i].name)) return true;
    }
    return false;
  }

  // Re-reads the rows and stays on `rowid` when it is still there, else on
  // the same position.
  void reload_keeping(std::int64_t rowid) {
    int old = pos;
    load_rows();
    auto it = std::find(rows.begin(), rows.end(), rowid);
    if (it != rows.end()) pos = static_cast<int>(it - rows.begin());
    else pos = std::clamp(old, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    if (rows.empty()) at_eof = at_bof = true;
  }

  const std::vector<Value>& current() const {
    if (!has_current()) {
      cached.assign(fields.size(), std::monostate{});
      cached_rowid = -1;
      return cached;
    }
    std::int64_t rowid = current_rowid();
    if (cached_rowid == rowid) return cached;
    cached_rowid = -1;
    // A row deleted by another program reads as empty.
    read_row(rowid, cached);
    cached_rowid = rowid;
    return cached;
  }

  // Reads the row as it is in the file; false (and nulls) when it is gone.
  bool read_row(std::int64_t rowid, std::vector<Value>& out) const {
    if (!fetch.ok()) fetch = prepare("SELECT * FROM " + table + " WHERE rowid = ?");
    fetch.bind(1, rowid);
    int rc = fetch.step();
    out.assign(fields.size(), std::monostate{});
    if (rc == SQLITE_ROW) {
      for (std::size_t i = 0; i < fields.size(); ++i) out[i] = column_value(fetch, static_cast<int>(i));
    }
    fetch.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail_sql(rc);
    return rc == SQLITE_ROW;
  }

  // Writes the fields set since edit() into the edited row and returns the
  // row as it then is, other programs' changes to other fields included.
  // Throws, the edit staying pending, when the row is gone or the write fails.
  std::vector<Value> update_changed_fields() {
    std::string sets;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!changed[i]) continue;
      if (!sets.empty()) sets += ", ";
      sets += sqlite::quote_identifier(fields[i].name) + " = ?";
    }
    sqlite::Statement st;
    if (!sets.empty()) st = prepare("UPDATE " + table + " SET " + sets + " WHERE rowid = ?");
    WriteTransaction tx(db);
    if (int rc = tx.begin(); rc != SQLITE_OK) fail_sql(rc);
    if (st.ok()) {
      int n = 1;
      for (std::size_t i = 0; i < fields.size(); ++i)
        if (changed[i]) bind_value(st, n++, buffer[i]);
      st.bind(n, editing_rowid);
      if (int rc = st.step(); rc != SQLITE_DONE) fail_sql(rc);
    }
    std::vector<Value> row;
    if (!read_row(editing_rowid, row)) fail(file, "l'enregistrement modifié a été supprimé par un autre programme");
    if (int rc = tx.commit(); rc != SQLITE_OK) fail_sql(rc);
    return row;
  }

  const std::vector<Value>& record() {
    ready();
    return state == State::Browse ? current() : buffer;
  }

  void check_browse_mode(Table& self) {
    if (state != State::Browse) self.post();
  }
};

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

void Table::create(const std::filesystem::path& file, const TableSchema& schema) {
  if (schema.fields.empty()) fail(file, "aucun champ déclaré");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) fail(file, "le fichier existe déjà");
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  sqlite::Connection db;
  try {
    db = sqlite::Connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kBusyTimeoutMs);
  } catch (const std::exception& e) {
    fail(file, std::string("création impossible : ") + e.what(), TableFault::Io);
  }
  std::string name = fold_case(file.stem().string());
  std::string sql = "CREATE TABLE " + sqlite::quote_identifier(name) + " (";
  for (std::size_t i = 0; i < schema.fields.size(); ++i) {
    if (i) sql += ", ";
    sql += sqlite::quote_identifier(schema.fields[i].name) + " " + declared_type(schema.fields[i]);
  }
  if (!schema.key.empty()) {
    sql += ", PRIMARY KEY (";
    for (std::size_t i = 0; i < schema.key.size(); ++i) {
      if (i) sql += ", ";
      sql += sqlite::quote_identifier(schema.key[i]);
    }
    sql += ")";
  }
  sql += ")";
  // WAL lets readers go on while another program writes; NORMAL sync in WAL
  // mode never corrupts the file, a power cut loses at most the last commits.
  db.exec("PRAGMA journal_mode=WAL");
  int rc = db.exec(sql.c_str());
  if (rc != SQLITE_OK) {
    std::string msg = sqlite_failure(rc, db);
    db = sqlite::Connection();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
    fail(file, "création impossible : " + msg, fault_of(rc));
  }
}

Table Table::open_or_create(const std::filesystem::path& file, const TableSchema& schema) {
  return open_or_create(file, schema, kBusyTimeoutMs);
}

Table Table::open_or_create(const std::filesystem::path& file, const TableSchema& schema, int busy_ms) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    try {
      create(file, schema);
    } catch (const TableError&) {
      // Another program may have created it at the same moment.
      if (!std::filesystem::exists(file, ec)) throw;
    }
  }
  return open(file, busy_ms);
}

Table Table::open(const std::filesystem::path& file) { return open(file, kBusyTimeoutMs); }

Table Table::open(const std::filesystem::path& file, int busy_ms) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) fail(file, "fichier introuvable", TableFault::Missing);
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  try {
    impl->db = sqlite::Connection(file, SQLITE_OPEN_READWRITE, busy_ms);
  } catch (const std::exception& e) {
    fail(file, std::string("ouverture impossible : ") + e.what(), TableFault::Missing);
  }
  // Exactly one user table per file.
  {
    auto st = impl->prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    std::vector<std::string> names;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) names.push_back(st.column_text(0));
    if (rc != SQLITE_DONE) impl->fail_sql(rc);
    if (names.size() != 1) fail(file, "le fichier ne contient pas exactement une table", TableFault::NotATable);
    impl->table = sqlite::quote_identifier(names.front());
  }
  {
    auto st = impl->prepare("PRAGMA table_info(" + impl->table + ")");
    std::vector<std::pair<int, std::string>> pk;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
      impl->fields.push_back(field_from_declared(st.column_text(1), st.column_text(2)));
      if (int k = static_cast<int>(st.column_int(5)); k > 0) pk.emplace_back(k, st.column_text(1));
    }
    if (rc != SQLITE_DONE) impl->fail_sql(rc);
    std::sort(pk.begin(), pk.end());
    for (auto& [k, name] : pk) impl->key.push_back(name);
    for (std::size_t i = 0; i < impl->fields.size(); ++i)
      impl->index_of.emplace(fold_case(impl->fields[i].name), static_cast<int>(i));
  }
  // Files made by other tools may still use a rollback journal; WAL is what
  // lets readers and a writer share them. Failing here (read-only) is fine.
  {
    auto st = impl->prepare("PRAGMA journal_mode");
    if (st.step() == SQLITE_ROW && fold_case(st.column_text(0)) != "wal") {
      st = sqlite::Statement();
      impl->db.exec("PRAGMA journal_mode=WAL");
    }
  }
  impl->db.exec("PRAGMA synchronous=NORMAL");
  {
    auto st = impl->prepare("SELECT max(rowid) FROM " + impl->table);
    int rc = st.step();
    if (rc != SQLITE_ROW) impl->fail_sql(rc);
    if (st.column_type(0) != SQLITE_NULL) impl->opening_bound = st.column_int(0);
  }
  impl->deferred = true;
  return Table(std::move(impl));
}

const std::filesystem::path& Table::path() const { return impl_->file; }
const std::vector<FieldDef>& Table::fields() const { return impl_->fields; }
int Table::field_count() const { return static_cast<int>(impl_->fields.size()); }

int Table::field_index(std::string_view name) const {
  auto it = impl_->index_of.find(fold_case(name));
  if (it != impl_->index_of.end()) return it->second;
  fail(impl_->file, "champ « " + std::string(name) + " » introuvable");
}

bool Table::has_field(std::string_view name) const {
  return impl_->index_of.count(fold_case(name)) > 0;
}

void Table::first() {
  impl_->check_browse_mode(*this);
  impl_->load_rows();
  impl_->pos = 0;
  impl_->at_bof = true;
  impl_->at_eof = impl_->rows.empty();
}

void Table::last() {
  impl_->check_browse_mode(*this);
  impl_->load_rows();
  impl_->pos = std::max(0, static_cast<int>(impl_->rows.size()) - 1);
  impl_->at_eof = true;
  impl_->at_bof = impl_->rows.empty();
}

void Table::next() {
  impl_->check_browse_mode(*this);
  impl_->ready();
  impl_->at_bof = false;
  if (impl_->pos + 1 < static_cast<int>(impl_->rows.size())) ++impl_->pos;
  else impl_->at_eof = true;
}

void Table::prior() {
  impl_->check_browse_mode(*this);
  impl_->ready();
  impl_->at_eof = false;
  if (impl_->pos > 0 && !impl_->rows.empty()) --impl_->pos;
  else impl_->at_bof = true;
}

bool Table::eof() const {
  impl_->ready();
  return impl_->at_eof;
}

bool Table::bof() const {
  impl_->ready();
  return impl_->at_bof;
}

bool Table::is_empty() const {
  impl_->ready();
  return impl_->rows.empty();
}

int Table::record_count() const {
  impl_->ready();
  return static_cast<int>(impl_->rows.size());
}

int Table::record_number() const {
  if (impl_->state == State::Insert) return 0;
  impl_->ready();
  return impl_->rows.empty() ? 0 : impl_->pos + 1;
}

void Table::move_to(int record_number) {
  impl_->check_browse_mode(*this);
  impl_->ready();
  int n = static_cast<int>(impl_->rows.size());
  if (record_number < 1 || record_number > n)
    fail(impl_->file, "enregistrement " + std::to_string(record_number) + " inexistant");
  impl_->pos = record_number - 1;
  impl_->at_bof = impl_->at_eof = false;
}

void Table::refresh() {
  impl_->check_browse_mode(*this);
  impl_->ready();
  impl_->reload_keeping(impl_->has_current() ? impl_->current_rowid() : -1);
}

void Table::set_filter(std::vector<std::pair<std::string, Value>> conditions) {
  impl_->check_browse_mode(*this);
  std::vector<std::pair<int, Value>> f;
  for (auto& [name, value] : conditions) f.emplace_back(field_index(name), std::move(value));
  impl_->filter = std::move(f);
  first();
}

void Table::clear_filter() {
  impl_->check_browse_mode(*this);
  impl_->filter.clear();
  first();
}

bool Table::locate(std::string_view field, const Value& value) {
  impl_->check_browse_mode(*this);
  int idx = field_index(field);
  std::string where = impl_->where_clause();
  where += where.empty() ? " WHERE " : " AND ";
  where += sqlite::quote_identifier(impl_->fields[static_cast<std::size_t>(idx)].name) + " IS ?";
  auto st = impl_->prepare("SELECT rowid FROM " + impl_->table + where + impl_->order_clause() + " LIMIT 1");
  impl_->bind_filter(st, 1);
  bind_value(st, static_cast<int>(impl_->filter.size()) + 1, table_values::convert(impl_->fields[static_cast<std::size_t>(idx)], value, impl_->file));
  int rc = st.step();
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) impl_->fail_sql(rc);
  std::int64_t found = st.column_int(0);
  st = sqlite::Statement();
  impl_->load_rows();
  auto it = std::find(impl_->rows.begin(), impl_->rows.end(), found);
  if (it == impl_->rows.end()) return false;
  impl_->pos = static_cast<int>(it - impl_->rows.begin());
  impl_->at_bof = impl_->at_eof = false;
  return true;
}

Value Table::value(int index) const {
  if (index < 0 || index >= field_count())
    fail(impl_->file, "champ numéro " + std::to_string(index) + " inexistant");
  return impl_->record()[static_cast<std::size_t>(index)];
}

Value Table::value(std::string_view field) const { return value(field_index(field)); }

bool Table::is_null(std::string_view field) const {
  return std::holds_alternative<std::monostate>(value(field));
}

std::string Table::as_string(std::string_view field) const {
  int i = field_index(field);
  return table_values::to_string(impl_->fields[static_cast<std::size_t>(i)], value(i));
}

double Table::as_float(std::string_view field) const {
  return table_values::to_float(value(field), impl_->file, field);
}

std::int64_t Table::as_integer(std::string_view field) const {
  return table_values::to_integer(value(field), impl_->file, field);
}

bool Table::as_boolean(std::string_view field) const {
  return table_values::to_boolean(value(field), impl_->file, field);
}

Table::State Table::state() const { return impl_->state; }

void Table::append() {
  impl_->check_browse_mode(*this);
  impl_->buffer.assign(impl_->fields.size(), std::monostate{});
  impl_->state = State::Insert;
}

void Table::edit() {
  if (impl_->state != State::Browse) return;
  impl_->ready();
  if (!impl_->has_current()) {
    append();
    return;
  }
  // The record as it is now, not as this cursor last read it.
  impl_->cached_rowid = -1;
  impl_->buffer = impl_->current();
  impl_->changed.assign(impl_->fields.size(), 0);
  impl_->editing_rowid = impl_->current_rowid();
  impl_->state = State::Edit;
}

void Table::post() {
  auto& d = *impl_;
  if (d.state == State::Browse) return;
  d.ready();
  std::int64_t rowid = 0;
  std::optional<std::vector<Value>> written;  // the edited row as re-read
  if (d.state == State::Insert) {
    std::string cols, marks;
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
      if (i) {
        cols += ", ";
        marks += ", ";
      }
      cols += sqlite::quote_identifier(d.fields[i].name);
      marks += "?";
    }
    auto st = d.prepare("INSERT INTO " + d.table + " (" + cols + ") VALUES (" + marks + ")");
    for (std::size_t i = 0; i < d.fields.size(); ++i) bind_value(st, static_cast<int>(i) + 1, d.buffer[i]);
    int rc = st.step();
    if (rc != SQLITE_DONE) d.fail_sql(rc);  // the record stays pending: cancel() drops it
    rowid = sqlite3_last_insert_rowid(d.db.get());
  } else {
    // Only the fields this program set: another program may have changed
    // other fields of the record since edit(), and those changes stay.
    written = d.update_changed_fields();
    rowid = d.editing_rowid;
  }
  const bool appended = d.state == State::Insert;
  const bool moves = appended || d.edit_moves_record();
  d.state = State::Browse;
  d.buffer.clear();
  d.changed.clear();
  // The list is kept up to date rather than read again: reading it costs as
  // many rows as the table holds, however few the filter shows.
  if (moves && !d.place(rowid, appended)) d.reload_keeping(rowid);
  if (written && d.has_current() && d.current_rowid() == rowid) {
    d.cached = std::move(*written);
    d.cached_rowid = rowid;
  }
  d.at_bof = d.at_eof = d.rows.empty();
}

void Table::cancel() {
  impl_->state = State::Browse;
  impl_->buffer.clear();
  impl_->changed.clear();
}

void Table::remove() {
  auto& d = *impl_;
  if (d.state == State::Insert) {
    cancel();
    return;
  }
  cancel();
  d.ready();
  if (!d.has_current()) fail(d.file, "aucun enregistrement à supprimer");
  auto st = d.prepare("DELETE FROM " + d.table + " WHERE rowid = ?");
  st.bind(1, d.current_rowid());
  int rc = st.step();
  if (rc != SQLITE_DONE) d.fail_sql(rc);
  st = sqlite::Statement();
  int at = d.pos;
  d.rows.erase(d.rows.begin() + at);
  d.cached_rowid = -1;
  d.pos = std::clamp(at, 0, std::max(0, static_cast<int>(d.rows.size()) - 1));
  d.at_eof = at >= static_cast<int>(d.rows.size());
  d.at_bof = d.rows.empty();
}

void Table::empty() {
  cancel();
  auto st = impl_->prepare("DELETE FROM " + impl_->table);
  int rc = st.step();
  if (rc != SQLITE_DONE) impl_->fail_sql(rc);
  st = sqlite::Statement();
  first();
}

void Table::set_value(int index, const Value& v) {
  auto& d = *impl_;
  if (d.state == State::Browse) fail(d.file, "la table n'est ni en ajout ni en modification");
  if (index < 0 || index >= field_count()) fail(d.file, "champ numéro " + std::to_string(index) + " inexistant");
  d.buffer[static_cast<std::size_t>(index)] = table_values::convert(d.fields[static_cast<std::size_t>(index)], v, d.file);
  if (d.state == State::Edit) d.changed[static_cast<std::size_t>(index)] = 1;
}

void Table::set_value(std::string_view field, const Value& v) { set_value(field_index(field), v); }
void Table::set_string(std::string_view field, std::string_view text) { set_value(field, Value(std::string(text))); }
void Table::set_float(std::string_view field, double number) { set_value(field, Value(number)); }
void Table::set_integer(std::string_view field, std::int64_t number) { set_value(field, Value(number)); }
void Table::set_boolean(std::string_view field, bool flag) { set_value(field, Value(std::int64_t{flag ? 1 : 0})); }
void Table::set_null(std::string_view field) { set_value(field, Value(std::monostate{})); }

TableTransaction::TableTransaction(Table& t) : table_(t) {
  auto& d = *t.impl_;
  if (sqlite3_get_autocommit(d.db.get()) == 0) fail(d.file, "une transaction est déjà ouverte sur cette table");
  if (int rc = d.db.exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) d.fail_sql(rc);
  open_ = true;
}

void TableTransaction::commit() {
  auto& d = *table_.impl_;
  if (!open_) fail(d.file, "aucune transaction en cours");
  table_.post();
  if (int rc = d.db.exec("COMMIT"); rc != SQLITE_OK) d.fail_sql(rc);
  open_ = false;
}

TableTransaction::~TableTransaction() {
  if (!open_) return;
  auto& d = *table_.impl_;
  table_.cancel();
  d.db.exec("ROLLBACK");
  // The cursor may stand on rows that the rollback took away.
  try {
    d.ready();
    d.reload_keeping(d.has_current() ? d.current_rowid() : -1);
    d.at_bof = d.at_eof = d.rows.empty();
  } catch (...) {
    d.rows.clear();
    d.pos = 0;
    d.at_bof = d.at_eof = true;
    d.cached_rowid = -1;
  }
}

}  // namespace corvel::platform
