#include "alvo/ownship/vtrack.hpp"

#include <cmath>

#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::ownship {

namespace {

// Angle brought into [0, 360).
double normaliser(double a) {
  double r = std::fmod(a, 360.0);
  return r < 0 ? r + 360.0 : r;
}

}  // namespace

EnregistrementVtrack calculer_vtrack(const EtatRoute& route, const shared::t_position& navire,
                                     const shared::t_vecteur& fond, double date, bool pilote_inverse,
                                     const CalculDistanceCap& distance_cap, double variation) {
  EnregistrementVtrack e;
  e.variation = variation;
  e.nom_wp = route.wp_actif;
  e.date = date;
  e.depart = route.depart;
  e.wp = route.wp;
  e.navire = navire;
  e.vitesse_fond = fond.longueur;
  e.cap_fond = fond.direction;
  e.depart_navire = distance_cap(route.depart, navire);
  e.depart_wp = distance_cap(route.depart, route.wp);
  e.navire_wp = distance_cap(navire, route.wp);

  const double a = e.depart_navire.distance;
  const double b = e.depart_wp.distance;
  const double d = e.navire_wp.distance;
  double x = 0.0;  // exact cross-track distance
  if (b != 0.0) {
    const double f = (a * a + b * b - d * d) / (2.0 * b);
    x = std::sqrt(std::fabs(a * a - f * f));
  }
  double xte = std::min(shared::round_decimals(x, 2), kXteMaxi);
  if (normaliser(e.depart_navire.cap - e.depart_wp.cap) > 180.0) xte = -xte;
  const double sens = normaliser(e.depart_navire.cap - fond.direction);
  if (sens > 90.0 && sens < 270.0) xte = -xte;
  if (pilote_inverse) xte = -xte;
  e.xte = xte == 0.0 ? 0.0 : xte;  // no negative zero in the file

  // The foot is placed with the exact cross-track distance, not the capped
  // display value, so that it stays on the leg however far off the ship is.
  e.pied = shared::estime(route.depart, {std::sqrt(std::fabs(a * a - x * x)), e.depart_wp.cap});
  e.navire_pied = distance_cap(navire, e.pied);
  return e;
}

}  // namespace corvel::alvo::ownship
