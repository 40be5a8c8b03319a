#pragma once
// The boat's speed polar: 72 true wind angle bands of 5 degrees by 11 true
// wind speed bands of 5 knots, the target speed interpolated in it, the cell
// itself, and the best upwind and downwind VMG of each tack.
#include <array>
#include <string>

namespace corvel::alvo::performance {

inline constexpr int kRangees = 72;
inline constexpr int kColonnes = 11;

// grille[k - 1][j - 1]: row k (angle band, key 5k), column j (speed band).
using Grille = std::array<std::array<double, kColonnes>, kRangees>;

// (direction - cap) brought into [0, 360) and rounded to whole degrees; 360
// when it rounds up to it.
int angle_vent(double direction_vent, double cap);
// Row 1..72 of an angle of angle_vent: (A div 5) + 1, 360 in row 1.
int rangee(int angle);
// Column 1..11 of a true wind speed: rounded, capped at 50, (S div 5) + 1.
int colonne(double vitesse_vent);
// Signed key of row k in the tables: 5k below 180, else 5k - 360.
int cle(int k);
// The no-go rows: keys -30 to +30.
bool interdite(int cle);
// Field name of column j: "< 5 knts" ... "< 50 knts", "> 50 knts".
std::string nom_colonne(int j);

// The cell for the wind and heading, without interpolation.
double VitessePolaire(const Grille& g, double vitesse_vent, double direction_vent, double cap);
// The target speed: the cell interpolated towards the lower angle and speed
// neighbours, to 0.1 knot.
double VitesseCible(const Grille& g, double vitesse_vent, double direction_vent, double cap);

// One best-VMG record: the angle (starboard: off-wind angle; port: 360 -
// off-wind angle) and the polar speed there. Angle 0 and speed 0: none.
struct Record {
  double angle = 0.0;
  double vitesse = 0.0;
  bool existe() const { return vitesse > 0.0 && angle != 0.0; }
};

struct MeilleursVmg {
  Record tribord_pres, babord_pres, tribord_portant, babord_portant;
};

// Row of the grid standing for an off-wind angle o (5..180) on each side:
// starboard row o / 5, port row 73 - o / 5 (the mirror band).
int rangee_tribord(int hors_vent);
int rangee_babord(int hors_vent);

// The four best records for speed band `j` (1..11). Both sides are visited
// by increasing off-wind angle, and only a strictly greater VMG replaces the
// best, so a mirrored polar gives mirrored tacks.
MeilleursVmg meilleurs_vmg(const Grille& g, int j);

// Column used for the live wind: its band, band 4 (15 to 20 knots) at 0.
int colonne_affichee(double vitesse_vent);

// Best upwind off-wind angle of one side (1 when that side has none).
double angle_pres(const MeilleursVmg& m, bool babord);

// Largest speed of one side's 36 rows in band j.
double vitesse_maxi(const Grille& g, int j, bool babord);

}  // namespace corvel::alvo::performance
