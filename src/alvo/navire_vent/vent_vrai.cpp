/*
 * Works out the own ship's true wind, the water course that the tack commands start from, and the
 * wind that a tack fixes. vent_vrai runs once per cycle. It chooses the wind source in priority
 * order, and only when an apparent wind arrived does it dead-reckon through vent_vrai_calcule.
 * Outside simulation it then hands the ship to ownship::vecteur_courant. Every computed angle is
 * brought into [0, 360) before it is stored, either by dans_360 or by mapping 360 to 0.
 */
#include "alvo/navire_vent/vent_vrai.hpp"

#include <cmath>

#include "alvo/ownship/triangle.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::navire_vent {

namespace {

// std::fmod keeps the sign of its input, so -30 first stays -30 and is then lifted to 330. A tiny
// negative value can round up to exactly 360.0 when 360 is added, and the last test turns that
// into 0.
double dans_360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  return a == 360.0 ? 0.0 : a;
}

}  // namespace

shared::t_vecteur vent_vrai_calcule(const shared::t_position& position, const shared::t_vecteur& vent_apparent,
                                    const shared::t_vecteur& surface, const ownship::CalculDistanceCap& distance_cap) {
  const auto p1 = shared::estime(position, vent_apparent);
  // Reciprocal of the water track: 200 gives 20 and 90 gives 270, while exactly 180 gives 360
  // rather than 0.
  const double inverse = surface.direction > 180.0 ? surface.direction - 180.0 : surface.direction + 180.0;
  // Adding the reversed water-track vector to the apparent wind vector leaves the wind relative to
  // the ground, measured from `position`.
  const auto p2 = shared::estime(p1, {surface.longueur, inverse});
  const auto d = distance_cap(position, p2);
  // Rounding half to even can yield 360: a bearing of 359.5 rounds to 360, which the next line
  // turns into 0, while 358.5 rounds to 358.
  shared::t_vecteur v{shared::round_decimals(d.distance, 1), shared::round_half_even(d.cap)};
  if (v.longueur == 0.0 || v.direction == 360.0) v.direction = 0.0;
  return v;
}

void vent_vrai(ownship::t_navire& navire, const SourcesVent& sources, const ownship::CalculDistanceCap& distance_cap) {
  // This must come before the calculation so that, without water data, the apparent wind is
  // corrected by the ground track instead.
  if (!sources.donnees_surface) navire.surface = navire.fond;
  if (sources.vent_fixe.longueur != 0.0) {
    navire.vent_reel = sources.vent_fixe;
  } else if (sources.vrai_recu) {
    // The instrument's own true wind is kept: nothing computed replaces it.
  } else if (sources.apparent_recu) {
    navire.vent_reel = vent_vrai_calcule(navire.position, navire.vent_apparent, navire.surface, distance_cap);
  }
  // This repeats the normalisation because a fixed or instrument wind can also carry 360 or a zero
  // speed.
  if (navire.vent_reel.longueur == 0.0 || navire.vent_reel.direction == 360.0) navire.vent_reel.direction = 0.0;
  // The current comes from the ground and water tracks, so this step needs `surface` already
  // settled above.
  if (!sources.simulation) ownship::vecteur_courant(navire, distance_cap);
}

double cap_surface_corrige(const ownship::t_navire& navire, const ownship::CalculDistanceCap& distance_cap) {
  if (navire.courant.longueur == 0.0) return navire.fond.direction;
  const auto fin_fond = shared::estime(navire.position, navire.fond);
  // dans_360 reverses the current, so 270 becomes 90 and 300 becomes 120.
  const auto fin = shared::estime(fin_fond, {navire.courant.longueur, dans_360(navire.courant.direction + 180.0)});
  return distance_cap(navire.position, fin).cap;
}

shared::t_vecteur vent_amure(double cap_surface, double ravs, bool babord) {
  // For example, starboard with course 350 and ravs 45 gives 395, which becomes 35. Port with
  // course 10 and ravs 45 gives -35, which becomes 325.
  return {kVentAmure, dans_360(babord ? cap_surface - ravs : cap_surface + ravs)};
}

}  // namespace corvel::alvo::navire_vent
