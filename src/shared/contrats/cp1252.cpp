/*
 * Decoding maps each byte on its own: bytes below 0x80 stay as they are, 0x80-0x9F go through
 * kHigh, and the rest go to the code point of the same value. Encoding parses each UTF-8 sequence,
 * checks it, and asks encode for the byte.
 */
#include "shared/contrats/cp1252.hpp"

#include <array>
#include <cstdint>

namespace corvel::contrats {
namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Writes at most three bytes. Every code point it receives is either a byte value up to 0xFF or a
// kHigh entry, and all of these are below 0x10000.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char encode(char32_t cp) {
  // Code points from 0x80 to 0x9F are not passed straight through here. They get a byte only if
  // kHigh holds them, found by the linear search below.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string cp1252_to_utf8(std::string_view cp1252) {
  std::string out;
  // Reserves a quarter more than the input for multi-byte output, and push_back grows the string
  // beyond that when needed.
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (const char ch : cp1252) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out.push_back(ch);
    else if (b < 0xA0)
      append_utf8(out, kHigh[b - 0x80]);
    else
      append_utf8(out, b);
  }
  return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // These ranges exclude the lead bytes C0 and C1, which are always overlong, and everything
    // from F5 up. min then rejects the remaining overlong forms, such as E0 80 80, which gives 0,
    // below 0x800.
    if (b >= 0xC2 && b <= 0xDF) len = 2, cp = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, cp = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, cp = b & 0x07, min = 0x10000;
    // A stray or invalid lead byte is one unknown character.
    if (len == 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::size_t k = 1;
    while (k < len && i + k < n && continuation(static_cast<unsigned char>(utf8[i + k]))) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      ++k;
    }
    // Example: E2 82 41 stops at k 2, writes one '?', and then 41 is read on its own as 'A'.
    if (k < len) {
      // Truncated sequence: one '?' for the bytes read, resume at the next one.
      out.push_back('?');
      i += k;
      continue;
    }
    i += len;
    // Surrogates and values past 0x10FFFF become '?'. Valid four-byte characters also become '?',
    // since encode finds none of them in kHigh. For example, C3 A9 builds 0x03 << 6 | 0x29 = 0xE9,
    // which is written as that single byte.
    const bool valid = cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? encode(cp) : '?');
  }
  return out;
}

}  // namespace corvel::contrats
