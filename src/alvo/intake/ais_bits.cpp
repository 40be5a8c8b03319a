#include "alvo/intake/ais_bits.hpp"

namespace corvel::alvo::intake {

int desarmer(char c) {
  const int u = static_cast<unsigned char>(c);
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

bool CellulesAis::charger(std::string_view charge) {
  cellules_.fill(0);
  bits_ = 0;
  if (charge.size() > static_cast<std::size_t>(kCaracteresAis)) charge = charge.substr(0, kCaracteresAis);
  for (std::size_t k = 0; k < charge.size(); ++k) {
    const int v = desarmer(charge[k]);
    if (v < 0) {
      cellules_.fill(0);
      bits_ = 0;
      return false;
    }
    for (int b = 0; b < 6; ++b) cellules_[6 * k + 1 + b] = static_cast<std::uint8_t>((v >> (5 - b)) & 1);
  }
  bits_ = static_cast<int>(charge.size() * 6);
  return true;
}

std::uint64_t CellulesAis::non_signe(int de, int a) const {
  std::uint64_t v = 0;
  for (int i = de; i <= a && i <= kCellulesAis; ++i) v = (v << 1) | cellules_[i];
  return v;
}

std::int64_t CellulesAis::signe(int de, int a) const {
  const int n = a - de + 1;
  const auto v = non_signe(de, a);
  if (n <= 0 || n >= 64) return static_cast<std::int64_t>(v);
  const std::uint64_t signe = std::uint64_t{1} << (n - 1);
  return (v & signe) ? static_cast<std::int64_t>(v) - static_cast<std::int64_t>(std::uint64_t{1} << n)
                     : static_cast<std::int64_t>(v);
}

std::string CellulesAis::texte(int de, int a) const {
  std::string t;
  for (int i = de; i + 5 <= a; i += 6) t += caractere_six_bits(static_cast<unsigned>(non_signe(i, i + 5)));
  return t;
}

}  // namespace corvel::alvo::intake
