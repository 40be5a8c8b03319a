#pragma once
// Minimal JSON text for the decoders' command-line output: strings escaped,
// numbers in their shortest exact form with a decimal point.
#include <string>
#include <string_view>

namespace corvel::alvo::intake::json {

std::string texte(std::string_view s);  // quoted and escaped
std::string nombre(double x);           // null for NaN and infinities
inline std::string booleen(bool b) { return b ? "true" : "false"; }

}  // namespace corvel::alvo::intake::json
