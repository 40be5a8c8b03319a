#include "alvo/charts/schemas.hpp"

#include <string>

namespace corvel::alvo::charts {

using platform::FieldType;

const platform::TableSchema& schema_cartes() {
  static const platform::TableSchema schema{
      {
          {std::string(champ::kCarte), FieldType::Text, 8},
          {std::string(champ::kDateMaj), FieldType::DateTime, 0},
          {std::string(champ::kHautLat), FieldType::Float, 0},
          {std::string(champ::kHautLong), FieldType::Float, 0},
          {std::string(champ::kBasLat), FieldType::Float, 0},
          {std::string(champ::kBasLong), FieldType::Float, 0},
          {std::string(champ::kWgsLat), FieldType::Float, 0},
          {std::string(champ::kWgsLong), FieldType::Float, 0},
          {std::string(champ::kLargeur), FieldType::Float, 0},
          {std::string(champ::kHauteur), FieldType::Float, 0},
          {std::string(champ::kVisible), FieldType::Float, 0},
          {std::string(champ::kInformations), FieldType::Text, 240},
          {std::string(champ::kNomFichier), FieldType::Text, 140},
          {std::string(champ::kCodage), FieldType::Integer, 0},
      },
      {}};
  return schema;
}

const platform::TableSchema& schema_cartesat() {
  static const platform::TableSchema schema{
      {
          {std::string(champ::kCarte), FieldType::Text, 8},
          {std::string(champ::kFuseau), FieldType::Integer, 0},
          {std::string(champ::kXDepart), FieldType::Float, 0},
          {std::string(champ::kYDepart), FieldType::Float, 0},
          {std::string(champ::kIncrementX), FieldType::Float, 0},
          {std::string(champ::kIncrementY), FieldType::Float, 0},
      },
      {std::string(champ::kCarte)}};
  return schema;
}

void creer_table_absente(const std::filesystem::path& fichier, const platform::TableSchema& schema) {
  if (std::filesystem::exists(fichier)) return;
  platform::Table::create(fichier, schema);
}

}  // namespace corvel::alvo::charts
