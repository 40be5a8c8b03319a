#include "alvo/targets/marques_cibles.hpp"

namespace corvel::alvo::targets {

void MarquesCibles::placer(const std::string& nom, const shared::t_position& position, int cap,
                           const std::string& commentaire) {
  // The mark's course line is what draws the target rotated to its course.
  marques_.ecrire_marque(nom, kIconeCible, cap, navdata::kCalqueCibles, position, commentaire);
}

void MarquesCibles::retirer(const std::string& nom) { marques_.supprimer_marque("", nom, false); }

}  // namespace corvel::alvo::targets
