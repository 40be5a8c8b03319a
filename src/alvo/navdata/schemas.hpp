#pragma once
// Table layouts owned by the navigation data module.
#include "platform/table.hpp"

namespace corvel::alvo::navdata {

// "bd/mark.db": one record per named point, keyed by "Nom_court".
platform::TableSchema schema_mark();

}  // namespace corvel::alvo::navdata
