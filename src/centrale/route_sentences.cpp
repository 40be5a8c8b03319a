#include "centrale/route_sentences.hpp"

#include "centrale/nmea_format.hpp"
#include "shared/navigation.hpp"

namespace corvel::centrale {

namespace {

std::string nom(const EtatRoute& e) { return sentence_safe_name(e.nom_wp); }

std::string position(const shared::t_position& p) {
  return format_latitude(p.latitude) + "," + format_longitude(p.longitude);
}

std::optional<double> magnetique(double vrai, const EtatRoute& e) {
  return shared::cap_magnetique(vrai, shared::VariationMagnetique(e.variation));
}

}  // namespace

std::string phrase_wpl(const EtatRoute& e) { return with_checksum("$GPWPL," + position(e.wp) + "," + nom(e)); }

std::string phrase_bwc(const EtatRoute& e) {
  const double relevement = e.navire_wp.direction;
  std::string s = "$GPBWC," + format_hhmmss(e.date) + "," + position(e.wp) + "," + format_ddd_d(relevement) + ",T";
  if (const auto m = magnetique(relevement, e))
    s += "," + format_ddd_d(*m) + ",M,";
  else
    s += ",,,";
  s += format_ddd_d(e.navire_wp.longueur) + ",N," + nom(e);
  return with_checksum(s);
}

std::string phrase_xte(const EtatRoute& e) { return with_checksum("$GPXTE,A,A," + format_xte(e.xte) + ",N"); }

std::string phrase_rmb(const EtatRoute& e) {
  const double distance = e.navire_wp.longueur;
  std::string s = "$GPRMB,A," + format_xte(e.xte) + ",000," + nom(e) + "," + position(e.wp) + "," +
                  format_ddd_d(distance) + "," + format_ddd_d(e.navire_wp.direction) + "," +
                  format_ddd_d(e.fond.longueur);
  s += distance <= 0.01 ? ",A" : ",V";
  return with_checksum(s);
}

std::string phrase_apb(const EtatRoute& e) {
  std::string s = "$GPAPB,A,A," + format_xte(e.xte) + ",N,V,V," + format_ddd_d(e.depart_wp.direction) + ",T," +
                  nom(e) + "," + format_ddd_d(e.navire_wp.direction) + ",T";
  const double cap = e.navire_pied.direction;
  if (const auto m = magnetique(cap, e))
    s += "," + format_ddd_d(*m) + ",M";
  else
    s += "," + format_ddd_d(cap) + ",T";
  return with_checksum(s);
}

std::vector<std::string> phrases_route(const EtatRoute& e, const ChoixPhrases& choix) {
  std::vector<std::string> out;
  if (!e.route_active()) return out;
  if (choix.tracking) {
    out.push_back(phrase_wpl(e));
    out.push_back(phrase_bwc(e));
    out.push_back(phrase_xte(e));
  }
  if (choix.rmb) out.push_back(phrase_rmb(e));
  if (choix.autopilot) out.push_back(phrase_apb(e));
  return out;
}

std::string phrase_wpl_marque(double latitude, double longitude, const std::string& nom_marque) {
  return with_checksum("$GPWPL," + format_latitude(latitude, true) + "," + format_longitude(longitude, true) + "," +
                       sentence_safe_name(nom_marque));
}

}  // namespace corvel::centrale
