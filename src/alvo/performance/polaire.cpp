/*
 * Maps wind angles and speeds onto the 72 by 11 polar grid and reads it four ways: as a plain
 * cell, as a bilinear target speed, as the best VMG of each tack, and as each side's maximum. Rows
 * and columns are counted from 1 and shifted down by one on access.
 */
#include "alvo/performance/polaire.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvel::alvo::performance {

namespace {

double rad(double deg) { return deg * std::numbers::pi / 180.0; }

// k is expected in 1..72 and j in 1..11.
double cellule(const Grille& g, int k, int j) { return g[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)]; }

}  // namespace

int angle_vent(double direction_vent, double cap) {
  if (!std::isfinite(direction_vent - cap)) return 0;  // an instrument fault reads as dead upwind
  // Wind 10 and heading 350 give -340, which becomes 20; 359.6 rounds to 360.
  double a = std::fmod(direction_vent - cap, 360.0);
  if (a < 0) a += 360.0;
  return static_cast<int>(std::lround(a));
}

// Angles 0..4 give row 1, 357 gives row 72, and 360 wraps round to row 1.
int rangee(int angle) { return ((angle / 5) % kRangees) + 1; }

int colonne(double vitesse_vent) {
  if (!(vitesse_vent > 0.0)) return 1;
  // 12.4 knots rounds to 12 and gives column 3; 50 knots and above give column 11.
  return static_cast<int>(std::lround(std::min(vitesse_vent, 50.0)) / 5) + 1;
}

// Row 36 gets -180 and row 72 gets 0.
int cle(int k) { return 5 * k < 180 ? 5 * k : 5 * k - 360; }

bool interdite(int c) { return c >= -30 && c <= 30; }

std::string nom_colonne(int j) { return j >= kColonnes ? std::string("> 50 knts") : "< " + std::to_string(5 * j) + " knts"; }

double VitessePolaire(const Grille& g, double vitesse_vent, double direction_vent, double cap) {
  return cellule(g, rangee(angle_vent(direction_vent, cap)), colonne(vitesse_vent));
}

double VitesseCible(const Grille& g, double vitesse_vent, double direction_vent, double cap) {
  const int angle = angle_vent(direction_vent, cap);
  const int d = rangee(angle);
  const int e = colonne(vitesse_vent);
  const double a = cellule(g, d, e);
  // The lower neighbours are row d-1 and column e-1. At the first row or the first column, the
  // cell's own row or column stands in.
  const double b = d == 1 ? a : cellule(g, d - 1, e);
  double c = a, dp = b;
  if (e > 1) {
    c = cellule(g, d, e - 1);
    dp = d == 1 ? c : cellule(g, d - 1, e - 1);
  }
  const double s = vitesse_vent > 0.0 ? std::min(vitesse_vent, 1e6) : 0.0;  // false for NaN
  // At 12 knots and 47°: e is 3, d is 10, rs is 2 and ra is 2. With a 6, b 5, c 5.5 and dp 4.5, x1
  // is 4.7, x2 is 5.7 and x is 5.1.
  const double rs = static_cast<double>(std::lround(s) % 5);
  const double ra = static_cast<double>(angle % 5);
  const double x1 = dp + rs * (b - dp) / 5.0;
  const double x2 = c + rs * (a - c) / 5.0;
  const double x = x1 + ra * (x2 - x1) / 5.0;
  return std::round(x * 10.0) / 10.0;
}

int rangee_tribord(int hors_vent) { return hors_vent / 5; }
int rangee_babord(int hors_vent) { return 73 - hors_vent / 5; }

MeilleursVmg meilleurs_vmg(const Grille& g, int j) {
  MeilleursVmg m;
  struct Meilleur {
    Record& r;
    double vmg = 0.0;
  };
  Meilleur tp{m.tribord_pres}, bp{m.babord_pres}, tt{m.tribord_portant}, bt{m.babord_portant};
  for (int o = 5; o <= 180; o += 5) {
    const double pt = cellule(g, rangee_tribord(o), j);
    const double pb = cellule(g, rangee_babord(o), j);
    const double c = std::cos(rad(o));
    auto garder = [](Meilleur& b, double vmg, double angle, double p) {
      // The best starts at 0 and must be strictly beaten, so a column of zeros leaves the record
      // at {0, 0}, which existe() rejects.
      if (vmg > b.vmg) {
        b.vmg = vmg;
        b.r = Record{angle, p};
      }
    };
    // 5 to 85 count as upwind, 90 to 180 as downwind.
    const bool pres = o <= 85;
    garder(pres ? tp : tt, std::abs(c * pt), o, pt);
    // Port records keep 360 minus the off-wind angle.
    garder(pres ? bp : bt, std::abs(c * pb), 360.0 - o, pb);
  }
  return m;
}

// Exactly 0 picks band 4; a negative or NaN speed falls to band 1 through colonne.
int colonne_affichee(double vitesse_vent) { return vitesse_vent == 0.0 ? 4 : colonne(vitesse_vent); }

double angle_pres(const MeilleursVmg& m, bool babord) {
  const Record& r = babord ? m.babord_pres : m.tribord_pres;
  if (!r.existe()) return 1.0;
  return babord ? 360.0 - r.angle : r.angle;
}

double vitesse_maxi(const Grille& g, int j, bool babord) {
  double v = 0.0;
  for (int o = 5; o <= 180; o += 5) v = std::max(v, cellule(g, babord ? rangee_babord(o) : rangee_tribord(o), j));
  return v;
}

}  // namespace corvel::alvo::performance
