#pragma once
// Minimal RAII over the SQLite C API, shared by the table and the registry.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvel::platform::sqlite {

// Owns one connection. Throws `Error` (any exception type given) on failure.
class Connection {
 public:
  Connection() = default;
  // flags: SQLITE_OPEN_* ; busy_ms: how long a writer waits for another.
  Connection(const std::filesystem::path& file, int flags, int busy_ms);
  Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* get() const { return db_; }
  std::string error_message() const;
  // Runs statements that return no rows; returns the SQLite result code.
  int exec(const char* sql);

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);  // check ok() / code()
  Statement(Statement&& other) noexcept : stmt_(other.stmt_), code_(other.code_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool ok() const { return stmt_ != nullptr; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

  void bind_null(int i) { sqlite3_bind_null(stmt_, i); }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
  void bind(int i, std::string_view v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int step() { return sqlite3_step(stmt_); }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  int column_type(int i) const { return sqlite3_column_type(stmt_, i); }
  std::int64_t column_int(int i) const { return sqlite3_column_int64(stmt_, i); }
  double column_double(int i) const { return sqlite3_column_double(stmt_, i); }
  std::string column_text(int i) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

// "name" with inner quotes doubled: an SQL identifier for any field name.
std::string quote_identifier(std::string_view name);

}  // namespace corvel::platform::sqlite
