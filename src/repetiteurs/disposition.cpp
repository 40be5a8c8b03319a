/*
 * Computes the strip layout from the screen size. rangees gives how many gauges fit in one column,
 * and maximum_jauges caps the count. disposer then shares the leftover height evenly as gaps and
 * places the gauges top to bottom, column by column.
 */
#include "repetiteurs/disposition.hpp"

#include <algorithm>

#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

int rangees(const Ecran& e) {
  // Height 1024: 1001 / 242 = 4.14, minus 0.5 = 3.64, so 4 rows; height 720: 697 / 242 = 2.88,
  // minus 0.5 = 2.38, so 2.
  const double r = shared::round_half_even(static_cast<double>(e.hauteur - kHautTitre) / kPasHauteur - 0.5);
  return std::max(0, static_cast<int>(r));
}

int maximum_jauges(const Ecran& e) {
  int m = 8;
  if (e.hauteur < 1024) m = 6;
  // Checked after the height, so a screen 800 wide is held to 4 however tall it is.
  if (e.largeur <= 800) m = 4;
  // A screen 720 high holds two rows: gauges 5 and 6 would fall below it.
  return std::min(m, 2 * rangees(e));
}

Disposition disposer(const Ecran& e, int n, int marge) {
  Disposition d;
  n = std::clamp(n, 0, maximum_jauges(e));
  if (n == 0) {
    // No gauge: only the 55-pixel tab column stays, at the right edge.
    d.gauche = e.largeur - kLargeurOnglets;
    d.largeur_bandeau = kLargeurOnglets;
    d.largeur_alvo = e.largeur - 60;
    return d;
  }
  d.rangees = rangees(e);
  // Height 1024 with 4 rows: (1024 - 968 - 23) / 5 = 6, which is 10 or less, so the gap is 0.
  const int quotient = (e.hauteur - d.rangees * kPasHauteur - kHautTitre) / (d.rangees + 1);
  d.ecart = quotient <= 10 ? 0 : quotient - 10;
  d.colonnes = n > d.rangees ? 2 : 1;
  d.gauche = e.largeur - d.colonnes * kPasLargeur - 60;
  d.premier_haut = d.ecart + kHautTitre;
  d.largeur_bandeau = e.largeur + marge - d.gauche;
  d.largeur_alvo = d.gauche - marge;
  int gauche = d.gauche, haut = d.premier_haut;
  for (int i = 0; i < n; ++i) {
    d.jauges.push_back({gauche, haut});
    haut += d.ecart + kPasHauteur;
    // At height 1024 with a gap of 0, the fourth gauge leaves haut at 991, and 991 + 242 > 1024
    // sends the fifth to the top of the next column.
    if (e.hauteur < haut + kPasHauteur) {
      haut = d.premier_haut;
      gauche += kPasLargeur;
    }
  }
  return d;
}

}  // namespace corvel::repetiteurs
