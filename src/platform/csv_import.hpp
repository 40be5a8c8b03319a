#pragma once
// Rows kept as CSV (UTF-8, RFC 4180, a header row of field names) appended to
// a table file: the installation's tables are built this way from data/bd.
#include <filesystem>

#include "platform/table.hpp"

namespace corvel::platform {

// Appends one record per CSV row to `table`, created with `*schema` when the
// file does not exist (nullptr: it must exist). Empty cells stay null.
// Header errors (unknown field, no header) are found before anything is
// written; a row of the wrong length or a value that does not fit its field
// stops the import at that row. Throws std::runtime_error or TableError.
// Returns the number of rows appended.
int import_csv(const std::filesystem::path& csv, const std::filesystem::path& table, const TableSchema* schema);
inline int import_csv(const std::filesystem::path& csv, const std::filesystem::path& table,
                      const TableSchema& schema) {
  return import_csv(csv, table, &schema);
}

}  // namespace corvel::platform
