#pragma once
// A table file: one SQLite database holding exactly one table, used through a
// cursor as the programs of the suite use their tables (open, walk, append,
// edit, post, delete, locate, filter). Several processes may read and write the
// same file at once: WAL journal and a busy timeout serialise the writers.
//
// Record order is the primary key's order when the table has one, otherwise
// insertion order. Record numbers are 1-based positions in that order, counted
// among the records that pass the filter.
//
// The cursor keeps the list of the records it shows: opening, first(),
// last(), a filter, locate() and refresh() read it from the file (a filter
// reads only its records when an index covers its field, see
// table_index.hpp); the cursor's own appends, edits and deletions update it
// in place, whatever the table's size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvel::platform {

// What went wrong with a table, for callers that act on the kind of failure:
// a write queue waits out a lock or a full disk, the start sets a damaged
// file aside. Other covers the caller's own mistakes (unknown field, wrong
// cursor state) and anything unclassified.
enum class TableFault {
  Other,
  Missing,    // no such file, or it cannot be opened
  Locked,     // another program holds it past the busy timeout
  NotATable,  // not a database, or not exactly one table in it
  Damaged,    // a database whose pages are corrupt
  ReadOnly,
  DiskFull,
  Io,         // the system refused a read or a write
  Key,        // key violation
};

// Raised for every table failure: missing or foreign file, unknown field,
// locked table past the busy timeout, key violation, wrong cursor state.
class TableError : public std::runtime_error {
 public:
  explicit TableError(const std::string& what, TableFault fault = TableFault::Other)
      : std::runtime_error(what), fault_(fault) {}
  explicit TableError(const char* what, TableFault fault = TableFault::Other)
      : std::runtime_error(what), fault_(fault) {}
  TableFault fault() const noexcept { return fault_; }

 private:
  TableFault fault_;
};

enum class FieldType {
  Text,      // string of at most `size` characters (0: unbounded)
  Memo,      // long text
  Integer,   // 64-bit integer
  Float,     // 64-bit float
  Boolean,   // stored 0/1
  DateTime,  // text "YYYY-MM-DD HH:MM:SS.zzz", local time
};

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0;
};

// Declaration of a table: its fields in order, and the fields of its primary
// key (empty: no key, records in insertion order).
struct TableSchema {
  std::vector<FieldDef> fields;
  std::vector<std::string> key;
};

// A field value as stored: null, integer (also booleans), float or text
// (also date-times and memos).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

class Table {
 public:
  enum class State { Browse, Insert, Edit };

  // Opens an existing table file, on its first record. The records shown are
  // those in the file at the opening; the list is read on first use, so that
  // a filter set at once reads only its own records. Throws TableError when
  // the file is missing, is not a database, or does not hold exactly one
  // table.
  static Table open(const std::filesystem::path& file);
  // The same with another busy timeout: how long each statement, and the
  // write lock of a TableTransaction, wait for another program's writer
  // (5000 ms for the overload above). A short one keeps a window responsive.
  static Table open(const std::filesystem::path& file, int busy_ms);
  // Creates the file with the schema when it does not exist, then opens it.
  static Table open_or_create(const std::filesystem::path& file, const TableSchema& schema);
  static Table open_or_create(const std::filesystem::path& file, const TableSchema& schema, int busy_ms);
  // Creates a new table file (folders included); throws if it already exists.
  static void create(const std::filesystem::path& file, const TableSchema& schema);

  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;
  ~Table();  // pending changes are cancelled

  const std::filesystem::path& path() const;
  const std::vector<FieldDef>& fields() const;
  int field_count() const;
  // Index of a field, found without case; throws TableError if unknown.
  int field_index(std::string_view name) const;
  bool has_field(std::string_view name) const;

  // ---- navigation (a pending append or edit is posted first) ----
  void first();
  void last();
  void next();   // past the last record: eof() becomes true
  void prior();  // before the first record: bof() becomes true
  bool eof() const;
  bool bof() const;
  bool is_empty() const;
  int record_count() const;
  int record_number() const;  // 1-based; 0 when there is no current record
  void move_to(int record_number);
  // Re-reads the records from the file (rows written by other processes),
  // staying on the current record when it still exists.
  void refresh();

  // ---- filter: only records whose fields equal the values are visible ----
  void set_filter(std::vector<std::pair<std::string, Value>> conditions);
  void clear_filter();

  // Moves to the first record (in order) whose field equals the value. Returns
  // false and stays put when none does. Texts compare exactly.
  bool locate(std::string_view field, const Value& value);

  // ---- reading the current record (or the pending one while editing) ----
  Value value(int index) const;
  Value value(std::string_view field) const;
  bool is_null(std::string_view field) const;
  // Conversions follow the field's contents: a text "12,5" read as a float is
  // an error, a null reads as 0, false or "".
  std::string as_string(std::string_view field) const;
  double as_float(std::string_view field) const;
  std::int64_t as_integer(std::string_view field) const;
  bool as_boolean(std::string_view field) const;

  // ---- changing ----
  State state() const;
  void append();  // new empty record, state Insert
  // Current record as it is now in the file, state Edit (Insert when there is
  // no current record).
  void edit();
  // Writes the pending record; it becomes current. An appended record is
  // written whole; an edited one only in the fields set since edit(), so that
  // another program's changes to its other fields stay, and it then reads as
  // it is in the file. Throws TableError when the edited record was deleted
  // meanwhile; on any failure the record stays pending (cancel() drops it).
  void post();
  void cancel();
  void remove();  // deletes the current record; the next one becomes current
  void empty();   // deletes every record (all of them, filter or not)

  // Setters need state Insert or Edit; values are converted to the field type
  // (a text that is not a number raises TableError for a numeric field).
  void set_value(int index, const Value& value);
  void set_value(std::string_view field, const Value& value);
  void set_string(std::string_view field, std::string_view text);
  void set_float(std::string_view field, double number);
  void set_integer(std::string_view field, std::int64_t number);
  void set_boolean(std::string_view field, bool flag);
  void set_null(std::string_view field);

 private:
  friend class TableTransaction;
  struct Impl;
  explicit Table(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A write transaction on one table file: the write lock is taken at once
// (another program's writers wait, readers keep seeing the file as it was
// before), and every change made through the table until commit() lands
// together or not at all. The table must outlive the transaction.
class TableTransaction {
 public:
  // Throws TableError when the lock cannot be had within the busy timeout or
  // a transaction is already open on this table.
  explicit TableTransaction(Table& t);
  TableTransaction(const TableTransaction&) = delete;
  TableTransaction& operator=(const TableTransaction&) = delete;
  // Posts a pending record, then makes the changes durable. Throws TableError
  // (the transaction stays open, to be rolled back) when that fails or when
  // it was already committed.
  void commit();
  // Rolls back when not committed: the file is as it was at the start, and
  // the table's cursor re-reads it.
  ~TableTransaction();

 private:
  Table& table_;
  bool open_ = false;
};

}  // namespace corvel::platform
