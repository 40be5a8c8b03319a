/*
 * Reads the server's ports file record by record, four lines per port, into UTF-8 names and texts
 * with positions from the inverse Mercator, keeping at most ten ports. It stops at the first
 * incomplete or unreadable record and records an error text. It also formats the
 * distance-and-course text shown for a port.
 */
#include "alvo/vectorielle_fenetres/ports_vectoriels.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::vectorielle_fenetres {

namespace {

bool lire_ligne(std::istream& in, std::string& ligne) {
  if (!std::getline(in, ligne)) return false;
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return true;
}

// Shortest general form of a number already rounded.
std::string court(double v, char separateur) {
  char t[64];
  std::snprintf(t, sizeof t, "%.15g", v == 0.0 ? 0.0 : v);  // no "-0"
  std::string s = t;
  for (auto& c : s)
    if (c == '.') c = separateur;
  return s;
}

}  // namespace

contrats::t_position mercator_vers_position(double nord, double est) {
  constexpr double deg = 180.0 / std::numbers::pi;
  // Inverse spherical Mercator: 2·atan(exp(nord / R)) − π/2 for the value from `nord` and est / R
  // for the one from `est`, both in degrees; (0, 0) maps to (0, 0).
  return {(2.0 * std::atan(std::exp(nord / kRayonSphere)) - std::numbers::pi / 2.0) * deg, est / kRayonSphere * deg};
}

LecturePorts lire_ports(const std::filesystem::path& fichier) {
  LecturePorts r;
  // A missing file fails the first read, giving no port and no error.
  std::ifstream in(fichier, std::ios::binary);
  std::string nom, information, nord, est;
  while (static_cast<int>(r.ports.size()) < kPortsMax && lire_ligne(in, nom)) {
    // A record is four lines: a port named "7 Mile Marina" is a name, not a coordinate.
    if (!lire_ligne(in, information) || !lire_ligne(in, nord) || !lire_ligne(in, est)) {
      // An empty name at the end, such as a trailing blank line, ends the reading without an
      // error.
      if (!nom.empty()) r.erreur = "ports.txt : port « " + contrats::cp1252_to_utf8(nom) + " » incomplet";
      break;
    }
    const auto n = contrats::lire_nombre(nord);
    const auto e = contrats::lire_nombre(est);
    if (!n || !e) {
      r.erreur = "ports.txt : coordonnées illisibles pour « " + contrats::cp1252_to_utf8(nom) + " »";
      break;
    }
    r.ports.push_back({contrats::cp1252_to_utf8(nom), contrats::cp1252_to_utf8(information), mercator_vers_position(*n, *e)});
  }
  return r;
}

std::string texte_distance(double milles, double cap, char separateur) {
  // The distance is rounded to one decimal and the course to a whole number: 3.04 nm at 200.2
  // gives "3 nm au 200", since the short form drops ".0".
  return court(shared::round_decimals(milles, 1), separateur) + " nm au " + court(shared::round_half_even(cap), separateur);
}

}  // namespace corvel::alvo::vectorielle_fenetres
