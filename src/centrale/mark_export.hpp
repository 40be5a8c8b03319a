#pragma once
// The marks table exported as WPL sentences, one per mark in table order.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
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

// What the user is told at the end of an export, empty when every mark went
// out: the marks that could not be written, and how many sentences the
// output port did not take and why (`obstacle`, e.g. "Port de sortie COM2
// fermé"), so that an export to a closed port is not taken for a success.
std::string bilan_export(const ExportMarques& ex, std::size_t non_envoyees, std::string_view obstacle);

}  // namespace corvel::centrale
