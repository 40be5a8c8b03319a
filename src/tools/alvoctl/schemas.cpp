#include "schemas.hpp"

#include <functional>
#include <utility>
#include <vector>

#include "alvo/charts/schemas.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/navdata/schemas.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/session/mobile.hpp"
#include "centrale/schemas.hpp"
#include "platform/text.hpp"

namespace corvel::alvoctl {

namespace {

using SchemaFn = std::function<platform::TableSchema()>;

// Each module that owns a table of the installation adds it here.
std::vector<std::pair<std::string_view, SchemaFn>> schemas() {
  return {
      {"cartes.db", [] { return alvo::charts::schema_cartes(); }},
      {"cartesat.db", [] { return alvo::charts::schema_cartesat(); }},
      {"portconfig.db", centrale::portconfig_schema},
      {"multconfig.db", centrale::multconfig_schema},
      {"centrale.db", alvo::intake::schema_centrale},
      {"i_centrale.db", alvo::intake::schema_i_centrale},
      {"ais.db", alvo::intake::schema_ais},
      {"arpa.db", alvo::intake::schema_arpa},
      {"log.db", alvo::intake::schema_log},
      {"mark.db", alvo::navdata::schema_mark},
      {"historique.db", alvo::ownship::schema_historique},
      {"trace.db", alvo::ownship::schema_trace},
      {"positions.db", alvo::ownship::schema_positions},
      {"mobile.db", alvo::session::schema_mobile},
  };
}

}  // namespace

std::optional<platform::TableSchema> known_schema(std::string_view file_name) {
  for (auto& [name, fn] : schemas())
    if (platform::equals_no_case(name, file_name)) return fn();
  return std::nullopt;
}

}  // namespace corvel::alvoctl
