#pragma once
// Case folding for the names that Windows compares without case: table fields,
// registry keys, ini sections, file names and window titles.
#include <string>
#include <string_view>

namespace corvel::platform {

// Lower-cases ASCII letters and the accented capitals of Latin-1 (U+00C0 to
// U+00DE, except the multiplication sign) in a UTF-8 text. Other bytes are kept.
std::string fold_case(std::string_view text);

// True when both texts are equal after fold_case.
bool equals_no_case(std::string_view a, std::string_view b);

}  // namespace corvel::platform
