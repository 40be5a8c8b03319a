#include "alvo/navdata/schemas.hpp"

namespace corvel::alvo::navdata {

using platform::FieldType;

platform::TableSchema schema_mark() {
  return {{
              {"Nom_court", FieldType::Text, 20},
              {"Latitude", FieldType::Float, 0},
              {"Longitude", FieldType::Float, 0},
              {"Calques", FieldType::Float, 0},
              {"Slatitude", FieldType::Text, 20},
              {"Slongitude", FieldType::Text, 20},
              {"Fichier icon", FieldType::Text, 120},
              {"Informations", FieldType::Memo, 240},
              {"Route_suivie", FieldType::Integer, 0},
              {"Virtuel", FieldType::Float, 0},
          },
          {"Nom_court"}};
}

}  // namespace corvel::alvo::navdata
