/*
 * Parses a signed leading decimal integer after spaces or tabs, clamping overflow to the 32-bit
 * limits.
 */
#include "chartsrv/entier_en_tete.hpp"

#include <cctype>
#include <limits>

namespace corvel::chartsrv {

std::int32_t entier_en_tete(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negatif = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatif = t[i++] == '-';
  long long v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > std::numeric_limits<std::int32_t>::max()) {
      // A positive overflow stops at 2147483647. A negative one stops at 2147483648 before it is
      // negated, so "-9999999999" gives -2147483648.
      v = std::numeric_limits<std::int32_t>::max() + (negatif ? 1LL : 0LL);
      break;
    }
  }
  return static_cast<std::int32_t>(negatif ? -v : v);
}

}  // namespace corvel::chartsrv
