/*
 * Converts between AIS armoured payload characters and bit fields. CellulesAis::charger unpacks
 * each character's six bits into 64-bit words, and its readers take 1-based inclusive cell ranges
 * as unsigned, two's complement or six-bit text. EcritureAis builds fields as a string of 0/1
 * bytes that armure packs back into characters, six bits at a time.
 */
#include "alvo/targets/ais_bits.hpp"

#include <stdexcept>

namespace corvel::alvo::targets {

int desarmer(char c) {
  const int u = static_cast<unsigned char>(c);
  // The two ranges join without a gap in value: "W" (87) gives 39 and "`" (96) gives 40, so the
  // codes 88 to 95 are never produced.
  if (u >= 48 && u <= 87) return u - 48;
  if (u >= 96 && u <= 119) return u - 56;
  return -1;
}

char caractere_six_bits(unsigned valeur) {
  valeur &= 63U;
  if (valeur == 0) return ' ';
  if (valeur < 32) return static_cast<char>(valeur + 64);
  return static_cast<char>(valeur);
}

char armer(unsigned valeur) {
  valeur &= 63U;
  return static_cast<char>(valeur < 40 ? valeur + 48 : valeur + 56);
}

int valeur_six_bits(char c) {
  int u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') u -= 32;
  if (u >= 64 && u <= 95) return u - 64;
  if (u >= 32 && u <= 63) return u;
  return -1;
}

EcritureAis& EcritureAis::non_signe(std::uint64_t valeur, int bits) {
  // A 64-bit field takes any value; the shift test runs only below 64 because shifting by the full
  // width is undefined.
  if (bits < 1 || bits > 64 || (bits < 64 && (valeur >> bits) != 0))
    throw std::invalid_argument("valeur " + std::to_string(valeur) + " hors des " + std::to_string(bits) + " bits du champ AIS");
  for (int b = bits - 1; b >= 0; --b) bits_.push_back(static_cast<char>((valeur >> b) & 1U));
  return *this;
}

EcritureAis& EcritureAis::signe(std::int64_t valeur, int bits) {
  if (bits < 2 || bits > 63) throw std::invalid_argument("champ AIS signé de " + std::to_string(bits) + " bits");
  const std::int64_t moitie = std::int64_t{1} << (bits - 1);
  if (valeur < -moitie || valeur >= moitie)
    throw std::invalid_argument("valeur " + std::to_string(valeur) + " hors des " + std::to_string(bits) + " bits du champ AIS");
  // Masking keeps the low bits of the two's complement form, so -1 in 6 bits is written as 63.
  const auto brut = static_cast<std::uint64_t>(valeur) & ((std::uint64_t{1} << bits) - 1);
  return non_signe(brut, bits);
}

EcritureAis& EcritureAis::texte(std::string_view t, int caracteres) {
  if (t.size() > static_cast<std::size_t>(caracteres))
    throw std::invalid_argument("texte AIS « " + std::string(t) + " » de plus de " + std::to_string(caracteres) + " caractères");
  for (int i = 0; i < caracteres; ++i) {
    const int v = i < static_cast<int>(t.size()) ? valeur_six_bits(t[static_cast<std::size_t>(i)]) : 0;
    if (v < 0) throw std::invalid_argument("texte AIS « " + std::string(t) + " » : caractère sans valeur six bits");
    non_signe(static_cast<unsigned>(v), 6);
  }
  return *this;
}

std::string EcritureAis::armure() const {
  std::string r;
  r.reserve(bits_.size() / 6 + 1);
  for (std::size_t i = 0; i < bits_.size(); i += 6) {
    unsigned v = 0;
    // The final group is completed with zero bits: 8 bits give two characters, the second built
    // from bits 7 and 8 followed by four zeros.
    for (std::size_t k = i; k < i + 6; ++k) v = (v << 1) | (k < bits_.size() ? static_cast<unsigned>(bits_[k]) : 0U);
    r += armer(v);
  }
  return r;
}

bool CellulesAis::charger(std::string_view charge) {
  mots_.fill(0);
  bits_ = 0;
  if (charge.size() > static_cast<std::size_t>(kCaracteresAis)) charge = charge.substr(0, kCaracteresAis);
  for (std::size_t k = 0; k < charge.size(); ++k) {
    const int v = desarmer(charge[k]);
    if (v < 0) {
      mots_.fill(0);
      return false;
    }
    const std::size_t p = 6 * k;
    const std::size_t mot = p / 64, decalage = p % 64;
    const auto six = static_cast<std::uint64_t>(v);
    // A character starting at offset 58 or less fits in its word. The eleventh starts at offset
    // 60, so its top four bits end word 0 and its low two bits begin word 1.
    if (decalage <= 58) {
      mots_[mot] |= six << (58 - decalage);
    } else {  // across two words
      mots_[mot] |= six >> (decalage - 58);
      mots_[mot + 1] |= six << (64 - (decalage - 58));
    }
  }
  bits_ = static_cast<int>(charge.size() * 6);
  return true;
}

std::uint64_t CellulesAis::non_signe(int de, int a) const {
  if (a > kCellulesAis) a = kCellulesAis;
  if (de < 1) de = 1;
  if (a < de) return 0;
  if (a - de + 1 > 64) de = a - 63;  // the low 64 bits
  const int n = a - de + 1;
  const auto p = static_cast<std::size_t>(de - 1);
  const std::size_t mot = p / 64, decalage = p % 64;
  std::uint64_t v = mots_[mot] << decalage;
  // A range crossing a word boundary takes its remaining cells from the top of the next word. The
  // final right shift leaves the n cells as the low bits.
  if (decalage + static_cast<std::size_t>(n) > 64) v |= mots_[mot + 1] >> (64 - decalage);
  return v >> (64 - n);
}

std::int64_t CellulesAis::signe(int de, int a) const {
  const int n = a - de + 1;
  const auto v = non_signe(de, a);
  // An empty range or a 64-cell field is returned as read. Otherwise a set top bit subtracts 2^n,
  // so 111 in 3 cells gives 7 - 8 = -1.
  if (n <= 0 || n >= 64) return static_cast<std::int64_t>(v);
  const std::uint64_t signe = std::uint64_t{1} << (n - 1);
  return (v & signe) ? static_cast<std::int64_t>(v) - static_cast<std::int64_t>(std::uint64_t{1} << n)
                     : static_cast<std::int64_t>(v);
}

std::string CellulesAis::texte(int de, int a) const {
  std::string t;
  t.reserve(static_cast<std::size_t>(a - de + 1) / 6);
  for (int i = de; i + 5 <= a; i += 6) t += caractere_six_bits(static_cast<unsigned>(non_signe(i, i + 5)));
  return t;
}

}  // namespace corvel::alvo::targets
