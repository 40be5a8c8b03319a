#include "schemas.hpp"

#include <functional>
#include <utility>
#include <vector>

#include "alvo/session/session.hpp"
#include "centrale/schemas.hpp"
#include "platform/text.hpp"

namespace corvel::alvoctl {

namespace {

using SchemaFn = std::function<platform::TableSchema()>;

// centrale's tables, then those of alvo_exe's modules.
std::vector<std::pair<std::string_view, SchemaFn>> schemas() {
  std::vector<std::pair<std::string_view, SchemaFn>> s = {
      {"portconfig.db", centrale::portconfig_schema},
      {"multconfig.db", centrale::multconfig_schema},
  };
  for (const auto& t : alvo::session::tables_installation()) s.emplace_back(t.fichier, t.schema);
  return s;
}

}  // namespace

std::optional<platform::TableSchema> known_schema(std::string_view file_name) {
  for (auto& [name, fn] : schemas())
    if (platform::equals_no_case(name, file_name)) return fn();
  return std::nullopt;
}

}  // namespace corvel::alvoctl
