#pragma once
// The marks table exported as WPL sentences, one per mark in table order.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::centrale {

struct ExportMarques {
  std::vector<std::string> phrases;  // with checksums, without CR LF
  std::vector<std::string> refus;    // marks that could not be written, and why
};

// Reads "bd/mark.db" below `data_dir`. Throws platform::TableError when the
// table is missing or unreadable. A mark whose position is not a position
// (null, out of range) is skipped and named in `refus`.
ExportMarques exporter_marques(const std::filesystem::path& data_dir);

}  // namespace corvel::centrale
