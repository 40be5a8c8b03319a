#include "platform/table_values.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::platform::table_values {

namespace {

[[noreturn]] void bad_value(const std::filesystem::path& file, std::string_view field, std::string_view why) {
  throw TableError("Table « " + file.string() + " » : champ « " + std::string(field) + " » : " + std::string(why));
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string number_text(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// Cuts a UTF-8 text to at most `chars` characters, never inside a character.
std::string truncate_chars(const std::string& s, int chars) {
  if (chars <= 0) return s;
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == chars) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

std::optional<bool> parse_bool(std::string_view text) {
  std::string t = fold_case(trim(text));
  if (t == "1" || t == "true" || t == "vrai") return true;
  if (t == "0" || t == "false" || t == "faux") return false;
  return std::nullopt;
}

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "YYYY-MM-DD[ HH:MM:SS[.zzz]]" to the full form, or nothing.
std::optional<std::string> normalise_datetime(std::string_view text) {
  text = trim(text);
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!is_digits(text.substr(0, 4)) || !is_digits(text.substr(5, 2)) || !is_digits(text.substr(8, 2))) return std::nullopt;
  std::string time = "00:00:00";
  std::string ms = "000";
  if (text.size() > 10) {
    if ((text[10] != ' ' && text[10] != 'T') || text.size() < 19) return std::nullopt;
    auto t = text.substr(11, 8);
    if (t[2] != ':' || t[5] != ':' || !is_digits(t.substr(0, 2)) || !is_digits(t.substr(3, 2)) ||
        !is_digits(t.substr(6, 2)))
      return std::nullopt;
    time = std::string(t);
    if (text.size() > 19) {
      if (text[19] != '.' || !is_digits(text.substr(20)) || text.size() > 23) return std::nullopt;
      ms = std::string(text.substr(20));
      ms.resize(3, '0');
    }
  }
  int month = std::stoi(std::string(text.substr(5, 2)));
  int day = std::stoi(std::string(text.substr(8, 2)));
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (std::stoi(time.substr(0, 2)) > 23 || std::stoi(time.substr(3, 2)) > 59 || std::stoi(time.substr(6, 2)) > 59)
    return std::nullopt;
  return std::string(text.substr(0, 10)) + " " + time + "." + ms;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) { return contrats::lire_nombre(text); }

Value convert(const FieldDef& field, const Value& value, const std::filesystem::path& file) {
  if (std::holds_alternative<std::monostate>(value)) return value;
  switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
      std::string s = std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                      : std::holds_alternative<double>(value)    ? number_text(std::get<double>(value))
                                                                 : std::to_string(std::get<std::int64_t>(value));
      return field.type == FieldType::Text ? truncate_chars(s, field.size) : s;
    }
    case FieldType::Float:
      if (std::holds_alternative<std::string>(value)) {
        const auto& s = std::get<std::string>(value);
        if (trim(s).empty()) return std::monostate{};
        if (auto d = parse_number(s)) return *d;
        bad_value(file, field.name, "« " + s + " » n'est pas une valeur numérique valide");
      }
      if (std::holds_alternative<std::int64_t>(value)) return static_cast<double>(std::get<std::int64_t>(value));
      return value;
    case FieldType::Integer:
      return to_integer(value, file, field.name);
    case FieldType::Boolean:
      return std::int64_t{to_boolean(value, file, field.name) ? 1 : 0};
    case FieldType::DateTime:
      if (std::holds_alternative<std::string>(value)) {
        const auto& s = std::get<std::string>(value);
        if (trim(s).empty()) return std::monostate{};
        if (auto n = normalise_datetime(s)) return *n;
        bad_value(file, field.name, "« " + s + " » n'est pas une date-heure valide");
      }
      bad_value(file, field.name, "une date-heure s'écrit en texte AAAA-MM-JJ HH:MM:SS.zzz");
  }
  return value;
}

std::string to_string(const FieldDef& field, const Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return {};
  if (std::holds_alternative<std::string>(value)) return std::get<std::string>(value);
  if (field.type == FieldType::Boolean) {
    bool b = std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) != 0
                                                         : std::get<double>(value) != 0;
    return b ? "True" : "False";
  }
  if (std::holds_alternative<std::int64_t>(value)) return std::to_string(std::get<std::int64_t>(value));
  return number_text(std::get<double>(value));
}

double to_float(const Value& value, const std::filesystem::path& file, std::string_view field) {
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  if (std::holds_alternative<std::int64_t>(value)) return static_cast<double>(std::get<std::int64_t>(value));
  if (std::holds_alternative<double>(value)) return std::get<double>(value);
  const auto& s = std::get<std::string>(value);
  if (trim(s).empty()) return 0.0;
  if (auto d = parse_number(s)) return *d;
  bad_value(file, field, "« " + s + " » n'est pas une valeur numérique valide");
}

std::int64_t to_integer(const Value& value, const std::filesystem::path& file, std::string_view field) {
  if (std::holds_alternative<std::int64_t>(value)) return std::get<std::int64_t>(value);
  double d = to_float(value, file, field);
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) bad_value(file, field, "valeur hors limites");
  // Rounds to the nearest, ties to even (the default rounding mode).
  return static_cast<std::int64_t>(std::nearbyint(d));
}

bool to_boolean(const Value& value, const std::filesystem::path& file, std::string_view field) {
  if (std::holds_alternative<std::monostate>(value)) return false;
  if (std::holds_alternative<std::int64_t>(value)) return std::get<std::int64_t>(value) != 0;
  if (std::holds_alternative<double>(value)) return std::get<double>(value) != 0;
  const auto& s = std::get<std::string>(value);
  if (trim(s).empty()) return false;
  if (auto b = parse_bool(s)) return *b;
  bad_value(file, field, "« " + s + " » n'est pas une valeur booléenne valide");
}

int compare(const Value& a, const Value& b) {
  auto rank = [](const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return 0;
    return std::holds_alternative<std::string>(v) ? 2 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return 0;
  if (ra == 2) {
    const int c = std::get<std::string>(a).compare(std::get<std::string>(b));
    return c < 0 ? -1 : c > 0;
  }
  if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b)) {
    const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
    return x < y ? -1 : x > y;
  }
  auto number = [](const Value& v) {
    return std::holds_alternative<double>(v) ? static_cast<long double>(std::get<double>(v))
                                             : static_cast<long double>(std::get<std::int64_t>(v));
  };
  const long double x = number(a), y = number(b);
  return x < y ? -1 : x > y;
}

}  // namespace corvel::platform::table_values
