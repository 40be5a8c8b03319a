#pragma once
// The harmonic prediction of one port: its constants as read (`tsmar`), the
// fixed table of 21 constituents, the astronomical arguments of a day and the
// height at an hour of that day.
#include <array>
#include <string>

namespace corvel::marees {

// The computation in progress: the port, the calendar day, the UT offset
// (whole hours, local = UT + offset) and A1 to A24 as read from the port's
// record (index 0 holds A1).
struct tsmar {
  std::string nom_port;
  int annee = 1980;
  int mois = 1;
  int jour = 1;
  int decalage_ut = 0;
  std::array<double, 24> a{};

  double A(int k) const { return a.at(static_cast<std::size_t>(k - 1)); }
};

// One row of the constituent table: the equilibrium argument is
// n*15*t + cs*s + ch*h + cp*p + cN*N + c90*90 degrees (t in hours).
struct Composante {
  const char* nom;
  int n, cs, ch, cp, cN, c90;
};

inline constexpr int kNombreComposantes = 21;
const std::array<Composante, kNombreComposantes>& table_composantes();

// Amplitude (millimetres) and phase (degrees) of each row for a port.
struct Onde {
  double amplitude = 0;
  double phase = 0;
};
std::array<Onde, kNombreComposantes> ondes_du_port(const tsmar& m);

// Days from 1 January 1980 0 h and the mean longitudes (degrees, not
// reduced) of the Moon (s), the Sun (h), the lunar perigee (p) and the
// Moon's node (N).
struct Arguments {
  double D = 0, s = 0, h = 0, p = 0, N = 0;
};
// For the calendar day Y-M-J at hour t (any real, may leave the day) with the
// day shift a23.
Arguments arguments(int annee, int mois, int jour, double t, double a23);

// The port's prediction for its calendar day.
class Predicteur {
 public:
  explicit Predicteur(tsmar m);
  const tsmar& sm() const { return m_; }
  // Height in metres above chart datum at local hour x (0 to 24) of the day,
  // rounded to the centimetre.
  double hauteur(double x) const;
  // A21 plus the harmonic sum at hour x, millimetres, unrounded.
  double somme(double x) const;

 private:
  tsmar m_;
  std::array<Onde, kNombreComposantes> ondes_;
};

}  // namespace corvel::marees
