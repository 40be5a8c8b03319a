/*
 * Builds the logbook's table layout by adding three fields after the own-ship history layout, and
 * finds its database file below a data directory.
 */
#include "alvo/journal/schema_journal.hpp"

#include "alvo/ownship/schemas.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::journal {

platform::TableSchema schema_journal() {
  platform::TableSchema s = ownship::schema_historique();
  s.fields.push_back({"Distance", platform::FieldType::Float, 0});
  s.fields.push_back({"Loch", platform::FieldType::Float, 0});
  // 255 is also the maximum length the logbook window allows in its Informations editor.
  s.fields.push_back({"Informations", platform::FieldType::Text, 255});
  return s;
}

std::filesystem::path fichier_journal(const std::filesystem::path& dossier) {
  return platform::resolve_path(dossier, "bd/journal.db");
}

}  // namespace corvel::alvo::journal
