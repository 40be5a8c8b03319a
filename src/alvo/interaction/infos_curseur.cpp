#include "alvo/interaction/infos_curseur.hpp"

#include <cmath>
#include <cstdio>

#include "alvo/charts/orthodromie.hpp"
#include "shared/conversion.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::interaction {

std::string duree_texte(double distance, double vitesse) {
  if (!(vitesse > 0.0) || !std::isfinite(distance)) return kDureeIndeterminee;
  const auto dm = shared::decimal_vers_deg_min(distance / vitesse);
  const auto t = shared::deg_min_vers_texte(dm, shared::kLatitude);
  return t.degres + "h " + t.minutes + "'";
}

Relevement relevement(const shared::t_position& depuis, shared::t_vecteur fond, const shared::t_position& vers,
                      const charts::t_carte& carte) {
  shared::controle_vitesse_cap(fond);
  const auto dc = charts::distance_et_cap(depuis, vers, carte);
  Relevement r;
  r.cap = ((dc.cap % 360) + 360) % 360;  // due north reads 0, not 360
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10.2f", dc.distance);
  r.distance = buf;
  // Folded both ways: a bearing of 10 with a course of 350 is 20 to starboard.
  r.gisement = shared::ecart_angle(dc.cap, fond.direction);
  r.duree = duree_texte(dc.distance, fond.longueur);
  return r;
}

InfosCurseur infos_curseur(const shared::t_position& cible, const shared::t_position& navire,
                           const shared::t_vecteur& fond, const charts::t_carte& carte) {
  InfosCurseur i;
  const auto t = shared::position_vers_textes(cible.latitude, cible.longitude);
  i.latitude = t.latitude;
  i.longitude = t.longitude;
  i.navire = relevement(navire, fond, cible, carte);
  const auto c = shared::position_vers_textes(cible.latitude + carte.corr_lat, cible.longitude + carte.corr_long);
  i.position_carte = c.latitude + " " + c.longitude;
  return i;
}

InfosDistance infos_distance(const shared::t_position& marque, const shared::t_position& cible,
                             const shared::t_position& navire, const shared::t_vecteur& fond,
                             const charts::t_carte& carte) {
  return {relevement(marque, {}, cible, carte), relevement(navire, fond, cible, carte),
          relevement(navire, fond, marque, carte)};
}

}  // namespace corvel::alvo::interaction
