#include "alvo/navdata/wp_actif.hpp"

#include <cmath>
#include <stdexcept>

namespace corvel::alvo::navdata {

namespace {

// Characters, not bytes: the names are UTF-8 and the limit is the marks'.
std::size_t caracteres(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool valide(const shared::t_position& p) {
  return std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::fabs(p.latitude) <= 90.0 &&
         std::fabs(p.longitude) <= 180.0;
}

}  // namespace

void t_wp::activer(std::string_view nom, const shared::t_position& position, const shared::t_position& navire) {
  if (nom.empty()) throw std::invalid_argument("nom de WP vide");
  if (caracteres(nom) > kLongueurNomWp) throw std::invalid_argument("nom de WP trop long : " + std::string(nom));
  if (!valide(position) || !valide(navire)) throw std::invalid_argument("position hors limites : " + std::string(nom));
  nom_actif_ = std::string(nom);
  position_ = position;
  depart_ = navire;
}

void t_wp::liberer() {
  nom_actif_.clear();
  position_ = {};
  depart_ = {};
}

}  // namespace corvel::alvo::navdata
