#include "alvo/intake/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace corvel::alvo::intake::json {

std::string texte(std::string_view s) {
  std::string r = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      r += buf;
    } else {
      r += c;
    }
  }
  return r + "\"";
}

std::string nombre(double x) {
  if (!std::isfinite(x)) return "null";
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return ec == std::errc() ? std::string(buf, p) : "null";
}

}  // namespace corvel::alvo::intake::json
