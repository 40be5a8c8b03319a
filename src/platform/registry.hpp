#pragma once
// The registry of the current user: values addressed by (key, section, name),
// each a string or a 32-bit integer, kept in one SQLite file so that several
// programs read and write it safely at once. Keys, sections and names compare
// without case ("Software\CORVEL" is "Software\Corvel"), and a section is the
// subkey of its key, as with an ini-style registry reader: ("Software",
// "CORVEL") and ("Software\Corvel", "") are one place.
//
// The file is `registry.db` in $CORVEL_CONFIG_HOME when that is set, otherwise
// in $XDG_CONFIG_HOME/corvel (default ~/.config/corvel).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvel::platform {

class Registry {
 public:
  // The user's registry file.
  Registry();
  explicit Registry(std::filesystem::path file);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  static std::filesystem::path default_path();
  const std::filesystem::path& path() const { return path_; }

  using Data = std::variant<std::string, std::int32_t>;

  std::optional<Data> read(std::string_view key, std::string_view section,
                           std::string_view name) const;
  // A string value, or an integer value written as decimal text.
  std::string read_string(std::string_view key, std::string_view section,
                          std::string_view name, std::string_view fallback) const;
  // An integer value, or a string value that is a whole number; else the default.
  std::int32_t read_integer(std::string_view key, std::string_view section,
                            std::string_view name, std::int32_t fallback) const;
  // Booleans are integers 0/1; the strings "0" and "1" read as well.
  bool read_bool(std::string_view key, std::string_view section, std::string_view name,
                 bool fallback) const;
  bool exists(std::string_view key, std::string_view section, std::string_view name) const;

  void write_string(std::string_view key, std::string_view section, std::string_view name,
                    std::string_view value);
  void write_integer(std::string_view key, std::string_view section, std::string_view name,
                     std::int32_t value);
  void write_bool(std::string_view key, std::string_view section, std::string_view name,
                  bool value);
  void remove(std::string_view key, std::string_view section, std::string_view name);

 private:
  std::filesystem::path path_;
  struct Connection;
  std::unique_ptr<Connection> db_;
};

// Well-known keys and sections.
inline constexpr std::string_view kKeyCorvel = "Software\\Corvel";
inline constexpr std::string_view kSectionAlvo = "ALVO";
// COM name -> device path ("COM1" = "/dev/ttyUSB0") under kKeyCorvel.
inline constexpr std::string_view kSectionPorts = "Ports";

}  // namespace corvel::platform
