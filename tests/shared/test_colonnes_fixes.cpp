// Fixed-column lines: texts laid at 1-based columns over spaces, counted in
// characters, cut at the line's width.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/colonnes_fixes.hpp"

namespace corvel::shared {
namespace {

TEST(ColonnesFixes, LaysTextsAtTheirColumns) {
  struct Cas {
    int largeur;
    std::vector<std::pair<int, std::string>> textes;
    std::string attendu;
  };
  const std::vector<Cas> cas = {
      {5, {}, "     "},
      {10, {{1, "ab"}, {6, "cd"}}, "ab   cd   "},
      {6, {{4, "abcdef"}}, "   abc"},               // cut at the width
      {6, {{7, "x"}}, "      "},                    // past the end: nothing
      {6, {{1, "aaaa"}, {3, "bb"}}, "aabb  "},       // later texts over earlier ones
      {8, {{1, "cumulée"}}, "cumulée "},             // characters, not bytes
      {5, {{2, "ééééé"}}, " éééé"},                  // cut never inside a character
      {0, {{1, "x"}}, ""},
  };
  for (const auto& x : cas) {
    LigneColonnes l(x.largeur);
    for (auto& [c, t] : x.textes) l.placer(c, t);
    EXPECT_EQ(l.texte(), x.attendu);
    EXPECT_EQ(l.largeur(), x.largeur);
  }
  EXPECT_EQ(ligne_colonnes(12, {{1, "Num"}, {6, "Marque"}}), "Num  Marque ");
}

TEST(ColonnesFixes, RefusesColumnsBeforeTheStartAndNegativeWidths) {
  LigneColonnes l(4);
  EXPECT_THROW(l.placer(0, "x"), std::invalid_argument);
  EXPECT_EQ(l.texte(), "    ");
  EXPECT_THROW(LigneColonnes(-1), std::invalid_argument);
}

}  // namespace
}  // namespace corvel::shared
