#pragma once
// Conversions between field values and the types the cursor offers.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table.hpp"

namespace corvel::platform::table_values {

// Parses a whole number text with "." or "," as decimal separator (surrounding
// blanks allowed). Empty or anything else: nothing.
std::optional<double> parse_number(std::string_view text);

// The value to store for `field`; throws TableError when it does not fit.
Value convert(const FieldDef& field, const Value& value, const std::filesystem::path& file);

std::string to_string(const FieldDef& field, const Value& value);
double to_float(const Value& value, const std::filesystem::path& file, std::string_view field);
std::int64_t to_integer(const Value& value, const std::filesystem::path& file, std::string_view field);
bool to_boolean(const Value& value, const std::filesystem::path& file, std::string_view field);

// SQLite's ORDER BY for stored values (-1, 0, 1): nulls, then numbers by
// value, then texts byte by byte (the fields declare no collation).
int compare(const Value& a, const Value& b);

}  // namespace corvel::platform::table_values
