#pragma once
// Where the strip and its gauges go on the screen, and the width left to the
// main window. Gauges sit on a 232 x 242 pitch under a 23-pixel title.
#include <vector>

namespace corvel::repetiteurs {

inline constexpr int kPasLargeur = 232;
inline constexpr int kPasHauteur = 242;
inline constexpr int kHautTitre = 23;
inline constexpr int kLargeurOnglets = 55;  // the folded strip: the tab column alone

struct Ecran {
  int largeur = 0;
  int hauteur = 0;
};

// round((height - 23) / 242 - 0.5), ties to even: whole gauges in a column.
int rangees(const Ecran& e);

// 8 gauges; 6 below 1024 pixels high; 4 at 800 pixels wide or less; and never
// more than two columns of what fits in height.
int maximum_jauges(const Ecran& e);

struct Coin {
  int x = 0;
  int y = 0;
  bool operator==(const Coin&) const = default;
};

struct Disposition {
  int rangees = 0;
  int ecart = 0;           // gap between gauges
  int colonnes = 0;
  int gauche = 0;          // left edge of the gauge area, screen pixels
  int premier_haut = 0;
  int largeur_bandeau = 0;  // the strip, docked to the right edge
  int largeur_alvo = 0;     // the width the main window is told to take
  std::vector<Coin> jauges;  // top-left of each placed gauge, screen pixels
};

// Layout of `n` gauges (n beyond maximum_jauges are not placed).
Disposition disposer(const Ecran& e, int n, int marge);

}  // namespace corvel::repetiteurs
