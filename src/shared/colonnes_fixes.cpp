/*
 * A line is kept as one string per character cell, so placing and cutting count characters, and
 * texte joins the cells back together.
 */
#include "shared/colonnes_fixes.hpp"

#include <stdexcept>

namespace corvel::shared {

namespace {

// Splits a UTF-8 text into its characters, never inside one. A stray
// continuation byte stands as a character of its own rather than being lost.
std::vector<std::string> caracteres(std::string_view texte) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < texte.size();) {
    std::size_t j = i + 1;
    // Continuation bytes join a character only after a lead byte with its two top bits set. C3 A9
    // gives one cell, while A9 after an ASCII byte, or at the start, gives a cell of its own.
    while (j < texte.size() && (static_cast<unsigned char>(texte[j]) & 0xC0) == 0x80 &&
           (static_cast<unsigned char>(texte[i]) & 0xC0) == 0xC0)
      ++j;
    v.emplace_back(texte.substr(i, j - i));
    i = j;
  }
  return v;
}

}  // namespace

LigneColonnes::LigneColonnes(int largeur) {
  if (largeur < 0) throw std::invalid_argument("largeur de ligne négative");
  // A width of 0 is allowed and gives an empty line.
  cases_.assign(static_cast<std::size_t>(largeur), " ");
}

LigneColonnes& LigneColonnes::placer(int colonne, std::string_view texte) {
  if (colonne < 1) throw std::invalid_argument("colonne " + std::to_string(colonne) + " avant le début de la ligne");
  std::size_t i = static_cast<std::size_t>(colonne - 1);
  for (auto& c : caracteres(texte)) {
    // Characters past the width are dropped, and a column beyond the end breaks out at once.
    if (i >= cases_.size()) break;
    cases_[i++] = std::move(c);
  }
  return *this;
}

std::string LigneColonnes::texte() const {
  std::string s;
  s.reserve(cases_.size());
  for (const auto& c : cases_) s += c;
  return s;
}

std::string ligne_colonnes(int largeur, std::initializer_list<std::pair<int, std::string_view>> textes) {
  LigneColonnes l(largeur);
  // Later pairs overwrite earlier ones: width 6 with (1, "abc") then (3, "XY") gives "abXY  ".
  for (const auto& [colonne, texte] : textes) l.placer(colonne, texte);
  return l.texte();
}

}  // namespace corvel::shared
