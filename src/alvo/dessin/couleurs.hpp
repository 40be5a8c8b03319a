#pragma once
// The colour grid of the tool window: sixteen colours, stored in "Foreground"
// by name. The grid starts on its tenth colour.
#include <QColor>

#include <array>
#include <string_view>

namespace corvel::alvo::dessin {

struct CouleurGrille {
  std::string_view nom;
  QColor couleur;
};

inline constexpr int kCouleurDepart = 9;

const std::array<CouleurGrille, 16>& grille_couleurs();
// The colour of a name of the grid; any other name draws in the grid's
// starting colour.
QColor couleur_dessin(std::string_view nom);

}  // namespace corvel::alvo::dessin
