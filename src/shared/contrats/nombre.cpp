/*
 * Rewrites the text into a plain form, with '.' as the separator and an ASCII sign, then lets
 * std::from_chars convert it; from_chars uses no locale.
 */
#include "shared/contrats/nombre.hpp"

#include <charconv>
#include <string>
#include <system_error>

namespace corvel::contrats {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::optional<double> lire_nombre(std::string_view text, char separator) {
  const std::string_view t = trim(text);
  std::string normal;
  normal.reserve(t.size());
  std::size_t i = 0;
  // A '+' is read but not copied.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') normal.push_back('-');
    ++i;
  }
  int digits = 0;
  while (i < t.size() && is_digit(t[i])) normal.push_back(t[i++]), ++digits;
  if (i < t.size() && t[i] == separator) {
    normal.push_back('.');
    ++i;
    while (i < t.size() && is_digit(t[i])) normal.push_back(t[i++]), ++digits;
  }
  // At least one digit is needed on either side of the separator: ".5" passes, while "," and "-"
  // do not.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    normal.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal.push_back(t[i++]);
    int exp_digits = 0;
    while (i < t.size() && is_digit(t[i])) normal.push_back(t[i++]), ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double value = 0.0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // A value out of range, such as 1e999, gives nothing.
  if (res.ec != std::errc() || res.ptr != normal.data() + normal.size()) return std::nullopt;
  return value;
}

std::optional<double> lire_nombre(std::string_view text) {
  // The comma is tried first: " -0,50 " gives -0.5. "1.5" fails with the comma, because the '.' is
  // left over, then passes with the point. "1,234.5" fails with both.
  if (auto v = lire_nombre(text, ',')) return v;
  return lire_nombre(text, '.');
}

}  // namespace corvel::contrats
