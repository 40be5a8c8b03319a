#pragma once
// The schemas of the installation's tables, by file name, so that alvoctl can
// create a missing table before importing rows into it.
#include <optional>
#include <string_view>

#include "platform/table.hpp"

namespace corvel::alvoctl {

// The schema of the table file named `file_name` ("cartes.db"), compared
// without case; nothing when no module declares it.
std::optional<platform::TableSchema> known_schema(std::string_view file_name);

}  // namespace corvel::alvoctl
