#include "platform/registry.hpp"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "platform/sqlite_handle.hpp"
#include "platform/text.hpp"

namespace corvel::platform {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kString = 0;
constexpr int kInteger = 1;

// The registry path that (key, section) name: an ini-style reader opened on
// "Software" with section "CORVEL" reaches the same values as one opened on
// "Software\Corvel" with no section. Folded, separators single.
std::string folded_path(std::string_view key, std::string_view section) {
  std::string joined(key);
  if (!section.empty()) joined += "\\" + std::string(section);
  std::string out;
  for (char c : fold_case(joined)) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("Registre « " + file.string() + " » : " + what);
}

}  // namespace

struct Registry::Connection {
  sqlite::Connection db;
};

std::filesystem::path Registry::default_path() {
  if (const char* home = std::getenv("CORVEL_CONFIG_HOME"); home && *home)
    return std::filesystem::path(home) / "registry.db";
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "corvel" / "registry.db";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".config" / "corvel" / "registry.db";
}

Registry::Registry() : Registry(default_path()) {}

Registry::Registry(std::filesystem::path file) : path_(std::move(file)), db_(std::make_unique<Connection>()) {
  try {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    db_->db = sqlite::Connection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kBusyTimeoutMs);
    // The folded columns carry the comparison without case; the others keep
    // the spelling of the first writer.
    db_->db.exec("PRAGMA journal_mode=WAL");
    int rc = db_->db.exec(
        "CREATE TABLE IF NOT EXISTS registry ("
        " key TEXT NOT NULL, section TEXT NOT NULL, name TEXT NOT NULL,"
        " fpath TEXT NOT NULL, fname TEXT NOT NULL,"
        " kind INTEGER NOT NULL, value TEXT NOT NULL,"
        " PRIMARY KEY (fpath, fname))");
    if (rc != SQLITE_OK) fail(path_, db_->db.error_message());
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("Registre", 0) == 0) throw;
    fail(path_, e.what());
  }
}

Registry::~Registry() = default;

std::optional<Registry::Data> Registry::read(std::string_view key, std::string_view section,
                                             std::string_view name) const {
  sqlite::Statement st(db_->db.get(),
                       "SELECT kind, value FROM registry WHERE fpath = ? AND fname = ?");
  if (!st.ok()) fail(path_, db_->db.error_message());
  std::string fp = folded_path(key, section), fn = fold_case(name);
  st.bind(1, std::string_view(fp));
  st.bind(2, std::string_view(fn));
  int rc = st.step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail(path_, db_->db.error_message());
  std::string text = st.column_text(1);
  if (st.column_int(0) == kInteger) {
    std::int32_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return Data{n};
  }
  return Data{std::move(text)};
}

std::string Registry::read_string(std::string_view key, std::string_view section, std::string_view name,
                                  std::string_view fallback) const {
  auto v = read(key, section, name);
  if (!v) return std::string(fallback);
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::to_string(std::get<std::int32_t>(*v));
}

std::int32_t Registry::read_integer(std::string_view key, std::string_view section, std::string_view name,
                                    std::int32_t fallback) const {
  auto v = read(key, section, name);
  if (!v) return fallback;
  if (auto* n = std::get_if<std::int32_t>(&*v)) return *n;
  const auto& s = std::get<std::string>(*v);
  std::int32_t n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return fallback;
  return n;
}

bool Registry::read_bool(std::string_view key, std::string_view section, std::string_view name,
                         bool fallback) const {
  auto v = read(key, section, name);
  if (!v) return fallback;
  if (auto* n = std::get_if<std::int32_t>(&*v)) return *n != 0;
  const auto& s = std::get<std::string>(*v);
  if (s == "1") return true;
  if (s == "0") return false;
  return fallback;
}

bool Registry::exists(std::string_view key, std::string_view section, std::string_view name) const {
  return read(key, section, name).has_value();
}

namespace {

void upsert(sqlite::Connection& db, const std::filesystem::path& path, std::string_view key,
            std::string_view section, std::string_view name, int kind, std::string_view value) {
  sqlite::Statement st(db.get(),
                       "INSERT INTO registry (key, section, name, fpath, fname, kind, value)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT (fpath, fname) DO UPDATE SET kind = excluded.kind,"
                       " value = excluded.value");
  if (!st.ok()) fail(path, db.error_message());
  std::string fp = folded_path(key, section), fn = fold_case(name);
  st.bind(1, key);
  st.bind(2, section);
  st.bind(3, name);
  st.bind(4, std::string_view(fp));
  st.bind(5, std::string_view(fn));
  st.bind(6, std::int64_t{kind});
  st.bind(7, value);
  int rc = st.step();
  if (rc != SQLITE_DONE) fail(path, rc == SQLITE_BUSY ? "registre verrouillé par un autre programme" : db.error_message());
}

}  // namespace

void Registry::write_string(std::string_view key, std::string_view section, std::string_view name,
                            std::string_view value) {
  upsert(db_->db, path_, key, section, name, kString, value);
}

void Registry::write_integer(std::string_view key, std::string_view section, std::string_view name,
                             std::int32_t value) {
  upsert(db_->db, path_, key, section, name, kInteger, std::to_string(value));
}

void Registry::write_bool(std::string_view key, std::string_view section, std::string_view name, bool value) {
  write_integer(key, section, name, value ? 1 : 0);
}

void Registry::remove(std::string_view key, std::string_view section, std::string_view name) {
  sqlite::Statement st(db_->db.get(), "DELETE FROM registry WHERE fpath = ? AND fname = ?");
  if (!st.ok()) fail(path_, db_->db.error_message());
  std::string fp = folded_path(key, section), fn = fold_case(name);
  st.bind(1, std::string_view(fp));
  st.bind(2, std::string_view(fn));
  if (st.step() != SQLITE_DONE) fail(path_, db_->db.error_message());
}

}  // namespace corvel::platform
