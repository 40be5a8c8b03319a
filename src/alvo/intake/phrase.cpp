#include "alvo/intake/phrase.hpp"

#include <algorithm>

namespace corvel::alvo::intake {

namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool debut_phrase(char c) { return c == '$' || c == '!'; }

}  // namespace

unsigned char somme_controle(std::string_view corps) {
  unsigned char s = 0;
  for (char c : corps) s ^= static_cast<unsigned char>(c);
  return s;
}

bool controle_valide(std::string_view phrase) {
  const auto etoile = phrase.find('*');
  if (etoile == std::string_view::npos) return true;
  if (etoile + 3 > phrase.size()) return false;  // "*" without its two digits
  const int h = hex(phrase[etoile + 1]);
  const int l = hex(phrase[etoile + 2]);
  if (h < 0 || l < 0) return false;
  return somme_controle(phrase.substr(1, etoile - 1)) == static_cast<unsigned char>(h * 16 + l);
}

std::vector<Etendue> etendues(std::string_view tampon) {
  std::vector<Etendue> r;
  const auto fin_tampon = std::min(tampon.find('&'), tampon.size());
  std::size_t i = 0;
  while (i < fin_tampon && !debut_phrase(tampon[i])) ++i;
  while (i < fin_tampon) {
    std::size_t j = i + 1;
    while (j < fin_tampon && !debut_phrase(tampon[j])) ++j;
    r.push_back({i, j, controle_valide(tampon.substr(i, j - i))});
    i = j;
  }
  return r;
}

}  // namespace corvel::alvo::intake
