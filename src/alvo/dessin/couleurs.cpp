#include "alvo/dessin/couleurs.hpp"

namespace corvel::alvo::dessin {

const std::array<CouleurGrille, 16>& grille_couleurs() {
  static const std::array<CouleurGrille, 16> grille{{
      {"clBlack", QColor(0, 0, 0)},      {"clMaroon", QColor(128, 0, 0)},   {"clGreen", QColor(0, 128, 0)},
      {"clOlive", QColor(128, 128, 0)},  {"clNavy", QColor(0, 0, 128)},     {"clPurple", QColor(128, 0, 128)},
      {"clTeal", QColor(0, 128, 128)},   {"clGray", QColor(128, 128, 128)}, {"clSilver", QColor(192, 192, 192)},
      {"clRed", QColor(255, 0, 0)},      {"clLime", QColor(0, 255, 0)},     {"clYellow", QColor(255, 255, 0)},
      {"clBlue", QColor(0, 0, 255)},     {"clFuchsia", QColor(255, 0, 255)}, {"clAqua", QColor(0, 255, 255)},
      {"clWhite", QColor(255, 255, 255)},
  }};
  return grille;
}

QColor couleur_dessin(std::string_view nom) {
  for (const auto& c : grille_couleurs())
    if (c.nom == nom) return c.couleur;
  return grille_couleurs()[kCouleurDepart].couleur;
}

}  // namespace corvel::alvo::dessin
