// alvoctl geo: converts a pair of coordinates between two systems of a
// definitions text with the geodesy engine.
#include <cstdio>
#include <string>

#include "commands.hpp"
#include "geodesy/donnee.hpp"
#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::alvoctl {

namespace {

constexpr const char* kUsage =
    "usage: alvoctl geo [--defs FILE] SOURCE DEST A B [--zone N] [--zone-out N] [--format 0|1|2|3]\n";

int Erreur(const std::string& message) {
  std::fprintf(stderr, "alvoctl geo: %s\n", message.c_str());
  return 1;
}

bool Connu(const geodesy::TDonnees& d, const std::string& nom) {
  return d.TrouverDatum(nom) || d.TrouverProjection(nom) || d.TrouverMultiple(nom);
}

}  // namespace

int cmd_geo(const Args& args) {
  std::string defs = "donnees.txt";
  int zone = 0, zone_sortie = 0, format = 0;
  Args positions;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool option = a == "--defs" || a == "--zone" || a == "--zone-out" || a == "--format";
    if (!option) {
      positions.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const std::string& v = args[++i];
    try {
      if (a == "--defs") {
        defs = v;
      } else if (a == "--zone") {
        zone = geodesy::LireEntierTexte(v);
      } else if (a == "--zone-out") {
        zone_sortie = geodesy::LireEntierTexte(v);
      } else {
        format = geodesy::LireEntierTexte(v);
        if (format < 0 || format > 3) throw geodesy::EGeodesie("Format d'angle " + v + " inconnu (0, 1, 2 ou 3)");
      }
    } catch (const geodesy::EGeodesie& e) {
      return Erreur(e.what());
    }
  }
  if (positions.size() != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string &source = positions[0], &destination = positions[1];

  geodesy::TDonnees store;
  if (!store.ChargerFichier(defs)) return Erreur("Fichier de définitions " + defs + " introuvable");
  for (const std::string* nom : {&source, &destination}) {
    if (!Connu(store, *nom)) return Erreur("Système " + *nom + " inconnu dans " + defs);
  }
  std::string r1, r2;
  try {
    if (!store.Convertir(source, destination, positions[2], positions[3], zone, zone_sortie, r1, r2, format)) {
      return Erreur("Conversion de " + source + " vers " + destination + " impossible");
    }
  } catch (const geodesy::EGeodesie& e) {
    return Erreur(e.what());
  }
  if (store.TrouverMultiple(destination)) {
    std::printf("%s\t%s\t%d\n", r1.c_str(), r2.c_str(), zone_sortie);
  } else {
    std::printf("%s\t%s\n", r1.c_str(), r2.c_str());
  }
  return 0;
}

}  // namespace corvel::alvoctl
