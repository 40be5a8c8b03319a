#include "launcher/placement.hpp"

#include <algorithm>

namespace corvel::launcher {

QPoint placement(const QRect& ecran, const QSize& fenetre) {
  int haut = ecran.height() / 2 - 336;
  int gauche = ecran.width() / 2 - fenetre.width() / 2 - 1;
  // Kept inside the screen (its top-left corner first when it is too small).
  haut = std::max(0, std::min(haut, ecran.height() - fenetre.height()));
  gauche = std::max(0, std::min(gauche, ecran.width() - fenetre.width()));
  return ecran.topLeft() + QPoint(gauche, haut);
}

}  // namespace corvel::launcher
