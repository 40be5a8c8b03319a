#pragma once
// Windows-style ini files read and written with profile semantics: sections and
// keys compared without case, values raw (no quoting or escaping, "0,50" and
// "a=b;c" stay as they are), a missing file, section or key gives the default,
// and writing a value keeps every other line of the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::platform {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path file);

  const std::filesystem::path& path() const { return path_; }

  // Each read opens the file anew, as the profile functions do, so a value
  // written by another program is seen at once. An unreadable file reads as
  // missing.
  std::string read_string(std::string_view section, std::string_view key,
                          std::string_view fallback) const;
  // A value that does not begin with a whole number gives the default.
  std::int32_t read_integer(std::string_view section, std::string_view key,
                            std::int32_t fallback) const;
  bool read_bool(std::string_view section, std::string_view key, bool fallback) const;
  bool has_key(std::string_view section, std::string_view key) const;
  std::vector<std::string> section_keys(std::string_view section) const;

  // Writes at once (a temporary file renamed over the old one, so that a crash
  // never leaves half a file). Throws std::runtime_error when it cannot write.
  void write_string(std::string_view section, std::string_view key, std::string_view value);
  void write_integer(std::string_view section, std::string_view key, std::int32_t value);
  void write_bool(std::string_view section, std::string_view key, bool value);
  void delete_key(std::string_view section, std::string_view key);

 private:
  std::filesystem::path path_;
};

}  // namespace corvel::platform
