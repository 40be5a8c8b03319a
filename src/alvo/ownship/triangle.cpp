#include "alvo/ownship/triangle.hpp"

#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::ownship {

namespace {

bool memes(const shared::t_position& a, const shared::t_position& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude;
}

shared::t_vecteur arrondi(const DistanceCap& d) {
  double cap = shared::round_half_even(d.cap);
  if (cap == 360.0) cap = 0.0;
  return {shared::round_decimals(d.distance, 1), cap};
}

}  // namespace

void vecteur_fond(t_navire& navire, const CalculDistanceCap& distance_cap) {
  const auto depart = navire.position;
  const auto fin = shared::estime(shared::estime(depart, navire.surface), navire.courant);
  if (memes(depart, fin))
    navire.fond = navire.surface;
  else
    navire.fond = arrondi(distance_cap(depart, fin));
}

void vecteur_courant(t_navire& navire, const CalculDistanceCap& distance_cap) {
  const auto fin_surface = shared::estime(navire.position, navire.surface);
  const auto fin_fond = shared::estime(navire.position, navire.fond);
  if (memes(fin_surface, fin_fond))
    navire.courant = {};
  else
    navire.courant = arrondi(distance_cap(fin_surface, fin_fond));
}

}  // namespace corvel::alvo::ownship
