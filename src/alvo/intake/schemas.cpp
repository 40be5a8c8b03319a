#include "alvo/intake/schemas.hpp"

#include "platform/paths.hpp"

namespace corvel::alvo::intake {

using platform::FieldType;
using platform::TableSchema;

TableSchema schema_centrale() {
  return {{{"Message", FieldType::Text, 20}, {"IIndex", FieldType::Integer}, {"Position", FieldType::Integer}}, {}};
}

TableSchema schema_i_centrale() {
  return {{{"Index", FieldType::Integer}, {"Champ", FieldType::Text, 40}}, {}};
}

TableSchema schema_ais() {
  return {{{"user_id", FieldType::Text, 20},
           {"message_id", FieldType::Float},
           {"navigational_status", FieldType::Text, 40},
           {"latitude", FieldType::Float},
           {"longitude", FieldType::Float},
           {"accurance", FieldType::Text, 10},
           {"cog", FieldType::Float},
           {"sog", FieldType::Float},
           {"true_heading", FieldType::Float},
           {"DTH", FieldType::DateTime},
           {"Dernier_relevement", FieldType::Float},
           {"Derniere_distance", FieldType::Float},
           {"IMO_Number", FieldType::Text, 12},
           {"Call_Sign", FieldType::Text, 7},
           {"Name", FieldType::Text, 20},
           {"Type_of_ship", FieldType::Text, 30},
           {"Length", FieldType::Text, 12},
           {"Width", FieldType::Text, 12},
           {"ETA", FieldType::DateTime},
           {"Actual_draught", FieldType::Text, 12},
           {"Destination", FieldType::Text, 20},
           // The approach display's reference bearing of the vessel.
           {"relev_dth", FieldType::DateTime},
           {"relevement", FieldType::Float},
           {"Distance", FieldType::Float}},
          {"user_id"}};
}

TableSchema schema_arpa() {
  return {{{"Nom", FieldType::Text, 20},
           {"Vitesse", FieldType::Float},
           {"Course", FieldType::Float},
           {"TimetoCPA", FieldType::Float},
           {"latitudeCPA", FieldType::Float},
           {"longitudeCPA", FieldType::Float},
           {"latitude", FieldType::Float},
           {"longitude", FieldType::Float},
           {"Informations", FieldType::Text, 40},
           {"Status", FieldType::Text, 10},
           {"Reference", FieldType::Text, 10},
           {"DTH", FieldType::DateTime},
           {"DTH1", FieldType::DateTime},
           {"Type", FieldType::Text, 10}},
          {"Nom"}};
}

TableSchema schema_log() {
  return {{{"Identification", FieldType::Text, 20},
           {"Type", FieldType::Float},
           {"Date", FieldType::DateTime},
           {"Nature", FieldType::Text, 70},
           {"Action_corrective", FieldType::Text, 200},
           {"AL1", FieldType::Boolean},
           {"AL2", FieldType::Boolean},
           {"AL3", FieldType::Boolean},
           {"AL4", FieldType::Boolean},
           {"R1", FieldType::Boolean},
           {"R2", FieldType::Boolean},
           {"Rlatitude", FieldType::Float},
           {"Rlongitude", FieldType::Float},
           {"Cap_fond", FieldType::Float},
           {"Vitesse_fond", FieldType::Float}},
          {}};
}

std::filesystem::path chemin_table(const std::filesystem::path& dossier, const char* relatif) {
  return platform::resolve_path(dossier, relatif);
}

platform::Table ouvrir_centrale(const std::filesystem::path& d) {
  return platform::Table::open_or_create(chemin_table(d, kFichierCentrale), schema_centrale());
}
platform::Table ouvrir_i_centrale(const std::filesystem::path& d) {
  return platform::Table::open_or_create(chemin_table(d, kFichierICentrale), schema_i_centrale());
}
platform::Table ouvrir_ais(const std::filesystem::path& d) {
  // Written target by target during the cycle: a table held elsewhere costs
  // that cycle's targets, never a long wait of the window.
  return platform::Table::open_or_create(chemin_table(d, kFichierAis), schema_ais(), kAttenteCiblesMs);
}
platform::Table ouvrir_arpa(const std::filesystem::path& d) {
  return platform::Table::open_or_create(chemin_table(d, kFichierArpa), schema_arpa(), kAttenteCiblesMs);
}
platform::Table ouvrir_log(const std::filesystem::path& d) {
  return platform::Table::open_or_create(chemin_table(d, kFichierLog), schema_log());
}

}  // namespace corvel::alvo::intake
