#include "alvo/navdata/nom_libre.hpp"

#include <set>

#include "alvo/navdata/marques.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::navdata {

namespace {

// The values of one field of a table, or none when the table does not exist.
std::set<std::string, std::less<>> valeurs(const std::filesystem::path& fichier, std::string_view champ) {
  std::set<std::string, std::less<>> v;
  if (!std::filesystem::exists(fichier)) return v;
  auto t = platform::Table::open(fichier);
  for (t.first(); !t.eof(); t.next()) v.insert(t.as_string(champ));
  return v;
}

}  // namespace

std::string nom_libre(std::string_view prefixe, const std::function<bool(std::string_view)>& existe) {
  for (long n = 1;; ++n) {
    std::string candidat = std::string(prefixe) + std::to_string(n);
    if (!existe(candidat)) return candidat;
  }
}

std::string nom_libre(std::string_view prefixe, const Marques& marques) {
  if (prefixe == "M" || prefixe == "P") {
    std::set<std::string, std::less<>> noms;
    for (auto& m : marques.toutes()) noms.insert(m.nom);
    return nom_libre(prefixe, [&](std::string_view c) { return noms.count(c) > 0; });
  }
  if (prefixe == "R" || prefixe == "L") {
    const auto noms = prefixe == "R"
                          ? valeurs(platform::resolve_path(marques.dossier_donnees(), "bd/routes.db"), "nom")
                          : valeurs(platform::resolve_path(marques.dossier_donnees(), "dessin.db"), "Nom");
    return nom_libre(prefixe, [&](std::string_view c) { return noms.count(c) > 0; });
  }
  return std::string(prefixe) + "1";
}

}  // namespace corvel::alvo::navdata
