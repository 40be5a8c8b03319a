#include "alvo/parametres/calques.hpp"

#include "platform/registry.hpp"

namespace corvel::alvo::parametres {

namespace {

using platform::kKeyCorvel;
using platform::kSectionAlvo;

std::string nom_valeur(const char* prefixe, int calque) { return prefixe + std::to_string(calque); }

}  // namespace

int acalque_defaut(int calque) {
  switch (calque) {
    case 1: case 2: case 3: case 5: case 7: case 10:
      return 3;
    default:
      return 0;
  }
}

VisibiliteCalque visibilite(int c, int calque) {
  if (c < 0 || c > 3) c = acalque_defaut(calque);
  return {c % 2 == 1, c > 1};
}

int code(VisibiliteCalque v) { return (v.raster ? 1 : 0) + (v.vectoriel ? 2 : 0); }

std::string nom_calque(int calque, std::string_view donne) {
  if (calque < navdata::kPremierCalque || calque > kNombreCalques) return {};
  if (calque > navdata::kCalquesUtilisateur || donne.empty())
    return std::string(navdata::kNomsCalques[static_cast<std::size_t>(calque - 1)]);
  return std::string(donne);
}

Visibilites lire_visibilites(const platform::Registry& r) {
  Visibilites v;
  for (int c = 1; c <= kNombreCalques; ++c)
    v[static_cast<std::size_t>(c - 1)] =
        visibilite(r.read_integer(kKeyCorvel, kSectionAlvo, nom_valeur("Acalque", c), acalque_defaut(c)), c);
  return v;
}

void ecrire_visibilites(platform::Registry& r, const Visibilites& v) {
  for (int c = 1; c <= kNombreCalques; ++c)
    r.write_integer(kKeyCorvel, kSectionAlvo, nom_valeur("Acalque", c), code(v[static_cast<std::size_t>(c - 1)]));
}

NomsCalques lire_noms(const platform::Registry& r) {
  NomsCalques n;
  for (int c = 1; c <= kNombreCalques; ++c) {
    const std::string lu = c <= navdata::kCalquesUtilisateur
                               ? r.read_string(kKeyCorvel, kSectionAlvo, nom_valeur("Calque", c), "")
                               : std::string();
    n[static_cast<std::size_t>(c - 1)] = nom_calque(c, lu);
  }
  return n;
}

void ecrire_noms(platform::Registry& r, const NomsCalques& n) {
  for (int c = 1; c <= kNombreCalques; ++c)
    r.write_string(kKeyCorvel, kSectionAlvo, nom_valeur("Calque", c),
                   nom_calque(c, n[static_cast<std::size_t>(c - 1)]));
}

}  // namespace corvel::alvo::parametres
