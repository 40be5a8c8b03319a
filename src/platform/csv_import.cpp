#include "platform/csv_import.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/csv.hpp"

namespace corvel::platform {

int import_csv(const std::filesystem::path& csv_file, const std::filesystem::path& table_file,
               const TableSchema* schema) {
  std::ifstream in(csv_file, std::ios::binary);
  if (!in) throw std::runtime_error("Lecture impossible de « " + csv_file.string() + " »");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto records = csv::parse(text);
  if (records.empty()) throw std::runtime_error("« " + csv_file.string() + " » n'a pas de ligne d'en-tête");
  std::error_code ec;
  if (!std::filesystem::exists(table_file, ec)) {
    if (schema == nullptr)
      throw std::runtime_error("« " + table_file.string() + " » n'existe pas et son schéma est inconnu");
    Table::create(table_file, *schema);
  }
  auto table = Table::open(table_file);
  const auto& header = records.front();
  std::vector<int> columns;
  for (const auto& name : header) columns.push_back(table.field_index(name));
  int appended = 0;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& record = records[r];
    if (record.size() != header.size())
      throw std::runtime_error("« " + csv_file.string() + " », ligne " + std::to_string(r + 1) + " : " +
                               std::to_string(record.size()) + " champs au lieu de " +
                               std::to_string(header.size()));
    table.append();
    for (std::size_t c = 0; c < record.size(); ++c)
      if (!record[c].empty()) table.set_value(columns[c], Value(record[c]));
    table.post();
    ++appended;
  }
  return appended;
}

}  // namespace corvel::platform
