/*
 * Builds the readings layout by appending Distance, Loch and a 255-wide Informations field to the
 * history layout, which leaves every history field unchanged, and resolves the table's path under
 * the data folder.
 */
#include "alvo/releves/schema_releves.hpp"

#include "alvo/ownship/schemas.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::releves {

platform::TableSchema schema_releves() {
  platform::TableSchema s = ownship::schema_historique();
  s.fields.push_back({"Distance", platform::FieldType::Float, 0});
  s.fields.push_back({"Loch", platform::FieldType::Float, 0});
  s.fields.push_back({"Informations", platform::FieldType::Text, 255});
  return s;
}

std::filesystem::path fichier_releves(const std::filesystem::path& dossier) {
  return platform::resolve_path(dossier, "bd/releves.db");
}

}  // namespace corvel::alvo::releves
