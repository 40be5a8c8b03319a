#pragma once
// The readings' table layout, owned by the readings module.
#include <filesystem>

#include "platform/table.hpp"

namespace corvel::alvo::releves {

// "bd/releves.db": the history layout field for field (a reading takes over
// the ship's last history record), then "Distance", "Loch" and the GSM
// program's "Informations".
platform::TableSchema schema_releves();

// "bd/releves.db" below the data directory, whatever its case on disk.
std::filesystem::path fichier_releves(const std::filesystem::path& dossier);

}  // namespace corvel::alvo::releves
