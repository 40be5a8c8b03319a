#pragma once
// Table layouts owned by the instrument intake, and their opening with
// creation when missing. Every file lives in the data directory's "bd" folder.
#include <filesystem>

#include "platform/table.hpp"

namespace corvel::alvo::intake {

// "bd/centrale.db": the decoding rules, in table order ("Message", "IIndex", "Position").
platform::TableSchema schema_centrale();
// "bd/i_centrale.db": quantity code to history column ("Index", "Champ").
platform::TableSchema schema_i_centrale();
// "bd/ais.db": one row per AIS vessel, keyed by "user_id".
platform::TableSchema schema_ais();
// "bd/arpa.db": one row per radar target, keyed by "Nom".
platform::TableSchema schema_arpa();
// "bd/log.db": the event table shared with the repeaters, in insertion order.
platform::TableSchema schema_log();

inline constexpr const char* kFichierCentrale = "bd/centrale.db";
inline constexpr const char* kFichierICentrale = "bd/i_centrale.db";
inline constexpr const char* kFichierAis = "bd/ais.db";
inline constexpr const char* kFichierArpa = "bd/arpa.db";
inline constexpr const char* kFichierLog = "bd/log.db";

// The table file below `dossier` (the data directory), resolved without case.
std::filesystem::path chemin_table(const std::filesystem::path& dossier, const char* relatif);

// Open the table, creating it empty with its layout when missing.
platform::Table ouvrir_centrale(const std::filesystem::path& dossier);
platform::Table ouvrir_i_centrale(const std::filesystem::path& dossier);
platform::Table ouvrir_ais(const std::filesystem::path& dossier);
platform::Table ouvrir_arpa(const std::filesystem::path& dossier);
platform::Table ouvrir_log(const std::filesystem::path& dossier);
// How long a target table write waits for another program (ms).
inline constexpr int kAttenteCiblesMs = 100;

}  // namespace corvel::alvo::intake
