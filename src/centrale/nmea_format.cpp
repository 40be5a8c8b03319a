#include "centrale/nmea_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "shared/rounding.hpp"

namespace corvel::centrale {

namespace {

// Zero-padded decimal of a non-negative whole number.
std::string padded(std::int64_t n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string format_angle(double degrees, double limit, int degree_digits, char positive,
                         char negative, bool extra_zero, const char* what) {
  if (!std::isfinite(degrees) || std::fabs(degrees) > limit)
    throw std::invalid_argument(std::string(what) + " hors limites");
  // Whole hundredths of a minute first, so a rounding up carries into the
  // minutes and the degrees instead of giving "60.00".
  const std::int64_t hundredths = shared::round_half_even_int(std::fabs(degrees) * 6000.0);
  const std::int64_t whole_degrees = hundredths / 6000;
  const std::int64_t minutes = (hundredths % 6000) / 100;
  const std::int64_t fraction = hundredths % 100;
  std::string text = padded(whole_degrees, degree_digits) + padded(minutes, 2) + "." +
                     padded(fraction, 2);
  if (extra_zero) text += '0';
  text += ',';
  text += degrees < 0 ? negative : positive;
  return text;
}

}  // namespace

std::string format_latitude(double degrees, bool extra_zero) {
  return format_angle(degrees, 90.0, 2, 'N', 'S', extra_zero, "latitude");
}

std::string format_longitude(double degrees, bool extra_zero) {
  return format_angle(degrees, 180.0, 3, 'E', 'W', extra_zero, "longitude");
}

std::string format_ddd_d(double value) {
  if (!std::isfinite(value) || value < 0) throw std::invalid_argument("valeur négative ou invalide");
  if (value > 999.9) return "999.9";
  // Truncate the shortest decimal form, not value * 10: 2.3 * 10 is
  // 22.999999999999996 in binary and would give 002.2.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  const std::string text(buffer, result.ptr);
  const auto point = text.find('.');
  const std::string whole = text.substr(0, point);
  const char tenth = point == std::string::npos || point + 1 >= text.size() ? '0' : text[point + 1];
  std::string out = whole;
  if (out.size() < 3) out.insert(0, 3 - out.size(), '0');
  out += '.';
  out += tenth;
  return out;
}

std::string format_xte(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("écart de route invalide");
  std::int64_t hundredths = shared::round_half_even_int(std::fabs(value) * 100.0);
  if (hundredths > 999) hundredths = 999;
  const char side = value < 0 && hundredths != 0 ? 'R' : 'L';
  return std::to_string(hundredths / 100) + "." + padded(hundredths % 100, 2) + "," + side;
}

std::string format_hhmmss(const shared::DateTime& time) {
  // Day counts beyond year 9999 are not dates (a corrupt route state).
  if (!std::isfinite(time.days()) || std::fabs(time.days()) > 2.9e6)
    throw std::invalid_argument("heure invalide");
  // Milliseconds are dropped, as a clock shows the second it is in.
  const shared::CivilDateTime c = time.to_whole_second().to_civil();
  return padded(c.hour, 2) + padded(c.minute, 2) + padded(c.second, 2);
}

std::string checksum_hex(std::string_view body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[sum >> 4], kHex[sum & 0x0F]};
}

std::string with_checksum(std::string_view sentence) {
  const std::string_view body =
      !sentence.empty() && (sentence.front() == '$' || sentence.front() == '!') ? sentence.substr(1) : sentence;
  std::string out(sentence);
  out += '*';
  out += checksum_hex(body);
  return out;
}

std::string sentence_safe_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool reserved = c == ',' || c == '*' || c == '$' || c == '!' || c == '\\' || c == '^' || c == '~';
    out += (u < 0x20 || u > 0x7E || reserved) ? '_' : c;
  }
  return out;
}

}  // namespace corvel::centrale
