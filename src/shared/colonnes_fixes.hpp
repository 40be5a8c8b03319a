#pragma once
// Text reports laid out in fixed columns: each line starts as N spaces and
// texts are laid over it at 1-based columns, later texts over earlier ones;
// whatever would pass column N is cut. Columns count characters, not bytes,
// so a UTF-8 text with accents keeps its place once converted to a one-byte
// code page.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvel::shared {

class LigneColonnes {
 public:
  // Throws std::invalid_argument for a negative width.
  explicit LigneColonnes(int largeur);

  // Lays `texte` (UTF-8) from `colonne` (1-based) on. A column past the end
  // lays nothing; a column below 1 throws std::invalid_argument.
  LigneColonnes& placer(int colonne, std::string_view texte);

  int largeur() const { return static_cast<int>(cases_.size()); }
  // The line in UTF-8, exactly `largeur` characters long.
  std::string texte() const;

 private:
  std::vector<std::string> cases_;  // one UTF-8 character each
};

// One line of `largeur` characters with the texts laid at their columns.
std::string ligne_colonnes(int largeur, std::initializer_list<std::pair<int, std::string_view>> textes);

}  // namespace corvel::shared
