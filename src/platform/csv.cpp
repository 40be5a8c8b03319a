#include "platform/csv.hpp"

namespace corvel::platform::csv {

std::string quote_field(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string format_record(const Record& record) {
  std::string out;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (i) out.push_back(',');
    out += quote_field(record[i]);
  }
  out += "\r\n";
  return out;
}

std::vector<Record> parse(std::string_view text) {
  std::vector<Record> records;
  Record current(1);
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    any = true;
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        current.back().push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        current.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      current.emplace_back();
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      records.push_back(std::move(current));
      current.assign(1, std::string());
      any = false;
    } else {
      current.back().push_back(c);
    }
  }
  if (quoted) throw std::runtime_error("CSV : champ entre guillemets non terminé");
  if (any) records.push_back(std::move(current));
  return records;
}

}  // namespace corvel::platform::csv
