#pragma once
// The AIS bit buffer: 450 one-bit cells numbered from 1, filled from the
// armoured payload characters, six bits each, most significant first; and
// its inverse, the writer that armours fields into a payload.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvel::alvo::targets {

inline constexpr int kCellulesAis = 450;
inline constexpr int kCaracteresAis = kCellulesAis / 6;

// The six-bit value of an armoured character: c - 48 below 95, else c - 56.
// Characters outside the two armouring ranges ("0" to "W", "`" to "w") give -1.
int desarmer(char c);

// The character of a six-bit text value: 0 is a space, 1 to 31 are "A" to
// "Z" and the five characters after Z, 32 to 63 are themselves.
char caractere_six_bits(unsigned valeur);

// The armoured character of a six-bit value (the inverse of `desarmer`).
char armer(unsigned valeur);
// The six-bit value of a text character (the inverse of
// `caractere_six_bits`): "@" and "A" to "_" give 0 to 31, " " to "?" give
// 32 to 63, lower case is taken as upper case; -1 for any other character.
int valeur_six_bits(char c);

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
  // Cell i is bit 63 - (i - 1) % 64 of word (i - 1) / 64.
  std::array<std::uint64_t, (kCellulesAis + 63) / 64> mots_{};
  int bits_ = 0;
};

// Fields appended most significant bit first, then armoured six bits a
// character. The last character is completed with zero fill bits.
class EcritureAis {
 public:
  // Appends the `bits` low bits of `valeur` (at most 64); throws
  // std::invalid_argument when `valeur` does not fit.
  EcritureAis& non_signe(std::uint64_t valeur, int bits);
  // Appends a two's complement number; throws when it does not fit.
  EcritureAis& signe(std::int64_t valeur, int bits);
  // Appends `caracteres` six-bit characters of `texte`, padded with "@"
  // (value 0); throws when the text is longer or has a character with no
  // six-bit value.
  EcritureAis& texte(std::string_view texte, int caracteres);

  int bits() const { return static_cast<int>(bits_.size()); }
  // The armoured payload and the number of fill bits (0 to 5) of its last
  // character.
  std::string armure() const;
  int remplissage() const { return (6 - bits() % 6) % 6; }

 private:
  std::string bits_;  // one '\0' or '\1' a bit
};

}  // namespace corvel::alvo::targets
