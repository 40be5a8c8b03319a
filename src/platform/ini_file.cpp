#include "platform/ini_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/text.hpp"
#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::platform {

namespace {

struct Line {
  std::string raw;
  enum Kind { Other, Section, Entry } kind = Other;
  std::string name;   // section name or key, as written
  std::string value;  // entries only
};

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

struct Document {
  std::vector<Line> lines;
  bool crlf = false;
};

Document parse(const std::string& content) {
  Document doc;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    std::string raw = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
      doc.crlf = true;
    }
    Line line;
    line.raw = raw;
    std::string t = trim(raw);
    if (!t.empty() && t.front() == '[') {
      auto close = t.find(']');
      line.kind = Line::Section;
      line.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!t.empty() && t.front() != ';') {
      auto eq = t.find('=');
      if (eq != std::string::npos && eq > 0) {
        line.kind = Line::Entry;
        line.name = trim(t.substr(0, eq));
        line.value = trim(t.substr(eq + 1));
      }
    }
    doc.lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return doc;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

Document load(const std::filesystem::path& path) {
  auto content = read_file(path);
  return content ? parse(*content) : Document{};
}

// Index range [begin, end) of the lines inside the first section named `section`
// (begin is the header line), or nothing.
std::optional<std::pair<std::size_t, std::size_t>> find_section(const Document& doc, std::string_view section) {
  std::string want = fold_case(section);
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    if (doc.lines[i].kind != Line::Section || fold_case(doc.lines[i].name) != want) continue;
    std::size_t end = i + 1;
    while (end < doc.lines.size() && doc.lines[end].kind != Line::Section) ++end;
    return std::make_pair(i, end);
  }
  return std::nullopt;
}

std::optional<std::size_t> find_key(const Document& doc, std::pair<std::size_t, std::size_t> range,
                                    std::string_view key) {
  std::string want = fold_case(key);
  for (std::size_t i = range.first + 1; i < range.second; ++i)
    if (doc.lines[i].kind == Line::Entry && fold_case(doc.lines[i].name) == want) return i;
  return std::nullopt;
}

void save(const std::filesystem::path& path, const Document& doc) {
  const char* eol = doc.crlf ? "\r\n" : "\n";
  std::string out;
  for (const auto& l : doc.lines) {
    out += l.raw;
    out += eol;
  }
  contrats::ecrire_fichier_atomique(path, out);
}

}  // namespace

IniFile::IniFile(std::filesystem::path file) : path_(std::move(file)) {}

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  Document doc = load(path_);
  auto range = find_section(doc, section);
  if (!range) return std::string(fallback);
  auto line = find_key(doc, *range, key);
  return line ? doc.lines[*line].value : std::string(fallback);
}

std::int32_t IniFile::read_integer(std::string_view section, std::string_view key, std::int32_t fallback) const {
  // As the profile functions do, the leading whole number counts ("12 nd" is 12).
  std::string v = read_string(section, key, "");
  const char* b = v.data();
  if (!v.empty() && v.front() == '+') ++b;
  std::int32_t n = 0;
  auto r = std::from_chars(b, v.data() + v.size(), n);
  return r.ec == std::errc() ? n : fallback;
}

bool IniFile::read_bool(std::string_view section, std::string_view key, bool fallback) const {
  return read_integer(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::has_key(std::string_view section, std::string_view key) const {
  Document doc = load(path_);
  auto range = find_section(doc, section);
  return range && find_key(doc, *range, key).has_value();
}

std::vector<std::string> IniFile::section_keys(std::string_view section) const {
  Document doc = load(path_);
  std::vector<std::string> keys;
  if (auto range = find_section(doc, section))
    for (std::size_t i = range->first + 1; i < range->second; ++i)
      if (doc.lines[i].kind == Line::Entry) keys.push_back(doc.lines[i].name);
  return keys;
}

void IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
  if (key.find('=') != std::string_view::npos || key.find('\n') != std::string_view::npos ||
      value.find('\n') != std::string_view::npos || value.find('\r') != std::string_view::npos)
    throw std::runtime_error("Clé ou valeur invalide pour « " + path_.string() + " »");
  Document doc = load(path_);
  Line entry;
  entry.kind = Line::Entry;
  entry.name = std::string(key);
  entry.value = trim(value);
  entry.raw = entry.name + "=" + std::string(value);
  auto range = find_section(doc, section);
  if (!range) {
    if (!doc.lines.empty() && !trim(doc.lines.back().raw).empty()) doc.lines.push_back(Line{});
    Line header;
    header.kind = Line::Section;
    header.name = std::string(section);
    header.raw = "[" + header.name + "]";
    doc.lines.push_back(header);
    doc.lines.push_back(entry);
  } else if (auto line = find_key(doc, *range, key)) {
    entry.name = doc.lines[*line].name;  // keep the spelling already in the file
    entry.raw = entry.name + "=" + std::string(value);
    doc.lines[*line] = entry;
  } else {
    // After the section's last non-blank line.
    std::size_t at = range->second;
    while (at > range->first + 1 && trim(doc.lines[at - 1].raw).empty()) --at;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
  }
  save(path_, doc);
}

void IniFile::write_integer(std::string_view section, std::string_view key, std::int32_t value) {
  write_string(section, key, std::to_string(value));
}

void IniFile::write_bool(std::string_view section, std::string_view key, bool value) {
  write_string(section, key, value ? "1" : "0");
}

void IniFile::delete_key(std::string_view section, std::string_view key) {
  Document doc = load(path_);
  auto range = find_section(doc, section);
  if (!range) return;
  auto line = find_key(doc, *range, key);
  if (!line) return;
  doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*line));
  save(path_, doc);
}

}  // namespace corvel::platform
