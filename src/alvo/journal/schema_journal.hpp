#pragma once
// The logbook's table layout, owned by the logbook module.
#include <filesystem>

#include "platform/table.hpp"

namespace corvel::alvo::journal {

// "bd/journal.db": the history layout field for field (so that an entry takes
// over the ship's last history record), then "Distance", "Loch" and the
// user's "Informations".
platform::TableSchema schema_journal();

// "bd/journal.db" below the data directory, whatever its case on disk.
std::filesystem::path fichier_journal(const std::filesystem::path& dossier);

}  // namespace corvel::alvo::journal
