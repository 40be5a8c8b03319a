#pragma once
// RFC 4180 text: fields separated by commas, records by CR LF (a lone LF is
// accepted on reading), fields holding a comma, a quote or a line break quoted
// with their quotes doubled.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::platform::csv {

using Record = std::vector<std::string>;

std::string quote_field(std::string_view field);
std::string format_record(const Record& record);  // with its CR LF

// Throws std::runtime_error on an unterminated quoted field.
std::vector<Record> parse(std::string_view text);

}  // namespace corvel::platform::csv
