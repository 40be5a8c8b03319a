#pragma once
// Numbers written and read with an explicit decimal separator. The suite shows
// numbers with a decimal comma, but the C and C++ locales are never changed
// (Qt programs inherit the user's locale in C, so printf-style formatting is
// unreliable): these functions use std::to_chars/from_chars, which ignore the
// locale, and take the separator as a parameter.
#include <optional>
#include <string>
#include <string_view>

namespace corvel::shared {

inline constexpr char kVirgule = ',';
inline constexpr char kPoint = '.';

// Fixed notation with exactly `decimals` decimals (0 gives no separator),
// correctly rounded: format_fixed(12.5, 2, ',') == "12,50".
std::string format_fixed(double value, int decimals, char separator = kVirgule);

// As format_fixed, right-aligned in a field of at least `width` characters,
// padded with spaces (the "%3.0f" form).
std::string format_fixed_width(double value, int width, int decimals,
                               char separator = kVirgule);

// The shortest general form of at most 15 significant digits, as the
// program's default number-to-text conversion shows a float: 12.5 gives
// "12,5", 3 gives "3", 1e20 gives "1E20".
std::string format_general(double value, char separator = kVirgule);

// Numbers are read by contrats::lire_nombre (shared/contrats/nombre.hpp).

}  // namespace corvel::shared
