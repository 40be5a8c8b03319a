/*
 * Picks free names of the form route_n for route marks and creates those marks. nom_candidat
 * builds one candidate that fits kLongueurNom, and premier_libre tries n upward until a lookup
 * supplied by the caller reports the name unused. The two public functions differ only in that
 * lookup: nom_point_route searches the marks table's "Nom_court" key, while creer_point_route asks
 * the store's exist_marque and then writes the new mark.
 */
#include "alvo/routes/nom_point_route.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "alvo/navdata/calques.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::routes {

namespace {

std::string nom_candidat(std::string_view route, int n) {
  const std::string suffixe = "_" + std::to_string(n);
  // Example: a 19-character route with n = 12 gives suffixe "_12" (3 bytes) and place 17, so the
  // result is the route's first 17 characters plus "_12", 20 in all.
  const std::size_t place = kLongueurNom > suffixe.size() ? kLongueurNom - suffixe.size() : 0;
  return couper_caracteres(route, place) + suffixe;
}

PointRoute premier_libre(std::string_view route, int compteur, const std::function<bool(const std::string&)>& existe) {
  // A counter below 1 starts at 1. The loop has no upper bound and ends only on a free name; the
  // returned n + 1 is where the next search starts.
  for (int n = std::max(compteur, 1);; ++n) {
    std::string nom = nom_candidat(route, n);
    if (!existe(nom)) return {std::move(nom), n + 1};
  }
}

}  // namespace

std::string couper_caracteres(std::string_view texte, std::size_t caracteres) {
  std::size_t vus = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a cut always falls before a lead
    // byte. For "été" with caracteres 2 the characters start at bytes 0, 2 and 3, so the result is
    // "ét".
    if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80) {
      if (vus == caracteres) return std::string(texte.substr(0, i));
      ++vus;
    }
  }
  // Texts with no more characters than the limit are returned whole.
  return std::string(texte);
}

PointRoute nom_point_route(std::string_view route, int compteur, const navdata::Marques& marques) {
  auto t = marques.ouvrir();
  return premier_libre(route, compteur, [&](const std::string& nom) { return t.locate("Nom_court", nom); });
}

PointRoute creer_point_route(navdata::Marques& marques, std::string_view route, int compteur,
                             const shared::t_position& position) {
  // The name is chosen among the marks as the store shows them (those still
  // queued included); the write goes through the store's queue.
  PointRoute p = premier_libre(route, compteur, [&](const std::string& nom) { return marques.exist_marque(nom); });
  navdata::Marque m{p.nom, position, navdata::kCalqueRoute,
                    (marques.dossier_donnees() / "icon" / "mark4.bmp").string(), "", navdata::kPasDeRoute};
  // Virtual marks that no saved route uses are the ones marques_enregistrees deletes later.
  m.virtuel = true;
  marques.ecrire(m);
  return p;
}

}  // namespace corvel::alvo::routes
