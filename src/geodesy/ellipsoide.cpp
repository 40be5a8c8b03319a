#include "geodesy/ellipsoide.hpp"

#include <vector>

#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {

void TEllipsoide::Lire(std::istream& flux) {
  std::vector<std::string> jetons;
  Decouper(LireLigne(flux), jetons);
  if (jetons.size() != 4) {
    throw EGeodesie("Nombre incorrecte de paramètre lors de la lecture d'un ellipsoïde");
  }
  nom = jetons[0];
  description = jetons[1];
  a = LireNombre(jetons[2]);
  e = LireNombre(jetons[3]);
}

}  // namespace corvel::geodesy
