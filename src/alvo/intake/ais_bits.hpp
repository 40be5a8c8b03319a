#pragma once
// The AIS bit buffer: 450 one-bit cells numbered from 1, filled from the
// armoured payload characters, six bits each, most significant first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvel::alvo::intake {

inline constexpr int kCellulesAis = 450;
inline constexpr int kCaracteresAis = kCellulesAis / 6;

// The six-bit value of an armoured character: c - 48 below 95, else c - 56.
// Characters outside the two armouring ranges ("0" to "W", "`" to "w") give -1.
int desarmer(char c);

// The character of a six-bit text value: 0 is a space, 1 to 31 are "A" to
// "Z" and the five characters after Z, 32 to 63 are themselves.
char caractere_six_bits(unsigned valeur);

class CellulesAis {
 public:
  // Clears the cells and fills them from the payload (at most 75 characters;
  // the rest of a longer payload is ignored). False, cells cleared, when a
  // character is not an armoured one.
  bool charger(std::string_view charge);

  // Cells `de` to `a` (1-based, inclusive, at most 64) as an unsigned number.
  std::uint64_t non_signe(int de, int a) const;
  // The same read as a two's complement number.
  std::int64_t signe(int de, int a) const;
  // Six-bit text of cells `de` to `a` (a multiple of 6 cells).
  std::string texte(int de, int a) const;

  int bits_charges() const { return bits_; }

 private:
  std::array<std::uint8_t, kCellulesAis + 1> cellules_{};
  int bits_ = 0;
};

}  // namespace corvel::alvo::intake
