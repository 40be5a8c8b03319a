#pragma once
// Catalogue rows kept as CSV (UTF-8, RFC 4180, a header row of field names)
// turned into a table file of a given schema.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"

namespace corvel::alvo::charts {

class ErreurCsv : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits RFC 4180 text into records of fields (quoted fields may hold commas,
// doubled quotes and line breaks). Unbalanced quotes throw ErreurCsv.
std::vector<std::vector<std::string>> lire_csv(std::string_view texte);

// Creates `table` with `schema` when missing and appends one record per CSV
// row; header names must be fields of the schema. Returns the rows appended.
int importer_csv(const std::filesystem::path& csv, const std::filesystem::path& table,
                 const platform::TableSchema& schema);

}  // namespace corvel::alvo::charts
