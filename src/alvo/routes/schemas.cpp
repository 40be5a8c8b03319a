/*
 * Layouts of the routes and route-legs tables as field name, type and width. The 20-character text
 * fields match kLongueurNom.
 */
#include "alvo/routes/schemas.hpp"

namespace corvel::alvo::routes {

using platform::FieldType;

platform::TableSchema schema_routes() {
  return {{
              {"nom", FieldType::Text, 20},
              {"nom_court", FieldType::Text, 20},
              {"index", FieldType::Float, 0},
          },
          {}};
}

platform::TableSchema schema_qrroutes() {
  return {{
              {"Nom", FieldType::Text, 20},
              {"Cap_a_suivre", FieldType::Integer, 0},
              {"Distance", FieldType::Float, 0},
              {"Distance_cumulée", FieldType::Float, 0},
          },
          {}};
}

}  // namespace corvel::alvo::routes
