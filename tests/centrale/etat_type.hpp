#pragma once
// One route state whose sentences were worked out by hand: a waypoint
// 12.345 NM away at 45.68 deg true, 47 deg 30' S 2 deg 15' W, the boat 0.05 NM
// right of the leg (steer right), leg course 50, foot of the perpendicular at
// 358.5 deg (not sent: APB steers to the waypoint), 6.25 kn over ground,
// variation 3 deg west.
#include <string>
#include <vector>

#include "shared/contrats/vtrack.hpp"
#include "shared/date_time.hpp"
#include "shared/navigation.hpp"

namespace corvel::centrale::test {

inline contrats::EnregistrementVtrack etat_type() {
  contrats::EnregistrementVtrack e;
  e.nom_wp = "WP1";
  e.date = shared::DateTime::from_civil(2026, 12, 12, 14, 5, 9).days();
  e.wp = {-47.5, -2.25};
  e.navire_wp = {12.345, 45.68};
  e.depart_wp = {30.0, 50.0};
  e.vitesse_fond = 6.25;
  e.cap_fond = 40.0;
  e.xte = -0.05;
  e.navire_pied = {0.05, 358.5};
  e.variation = -3.0;
  return e;
}

// Its five sentences; checksums worked out apart from the code under test.
inline const std::vector<std::string>& phrases_type() {
  static const std::vector<std::string> phrases = {
      "$GPWPL,4730.00,S,00215.00,W,WP1*74",
      "$GPBWC,140509,4730.00,S,00215.00,W,045.6,T,048.6,M,012.3,N,WP1*38",
      "$GPXTE,A,A,0.05,R,N*75",
      "$GPRMB,A,0.05,R,000,WP1,4730.00,S,00215.00,W,012.3,045.6,006.2,V*21",
      "$GPAPB,A,A,0.05,R,N,V,V,050.0,T,WP1,045.6,T,048.6,M*1E",
  };
  return phrases;
}

// The boat sailing on a leg of 046 deg true, 10 NM long, 6 NM done: no
// cross-track error, and the foot of the perpendicular is the boat itself, so
// the bearing to it (offset 192) is the one the leg's normal gives, 316 deg.
// `variation` in degrees, east positive, 0 unknown.
inline constexpr double kCapBord = 46.0;

inline contrats::EnregistrementVtrack etat_sur_le_bord(double variation) {
  contrats::EnregistrementVtrack e;
  e.nom_wp = "PENMEN";
  e.date = shared::DateTime::from_civil(2026, 7, 3, 9, 41, 27).days();
  e.depart = {47.25, -3.1};
  e.wp = shared::estime(e.depart, {10.0, kCapBord});
  e.navire = shared::estime(e.depart, {6.0, kCapBord});
  e.depart_navire = {6.0, kCapBord};
  e.depart_wp = {10.0, kCapBord};
  e.navire_wp = {4.0, kCapBord};
  e.vitesse_fond = 5.8;
  e.cap_fond = 47.0;
  e.xte = 0.0;
  e.pied = e.navire;
  e.navire_pied = {0.0, 316.0};
  e.variation = variation;
  return e;
}

}  // namespace corvel::centrale::test
