#include "centrale/route_sentences.hpp"

#include "centrale/nmea_format.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/date_time.hpp"
#include "shared/navigation.hpp"

namespace corvel::centrale {

namespace {

// The name is UTF-8 in the record; in Windows-1252 an accented letter is one
// byte, hence one "_" in the sentence.
std::string nom(const contrats::EnregistrementVtrack& e) {
  return sentence_safe_name(contrats::utf8_to_cp1252(e.nom_wp));
}

std::string position(const shared::t_position& p) {
  return format_latitude(p.latitude) + "," + format_longitude(p.longitude);
}

std::optional<double> magnetique(double vrai, const contrats::EnregistrementVtrack& e) {
  return shared::cap_magnetique(vrai, shared::VariationMagnetique(e.variation));
}

}  // namespace

std::string phrase_wpl(const contrats::EnregistrementVtrack& e) {
  return with_checksum("$GPWPL," + position(e.wp) + "," + nom(e));
}

std::string phrase_bwc(const contrats::EnregistrementVtrack& e) {
  const double relevement = e.navire_wp.cap;
  std::string s = "$GPBWC," + format_hhmmss(shared::DateTime(e.date)) + "," + position(e.wp) + "," +
                  format_ddd_d(relevement) + ",T";
  if (const auto m = magnetique(relevement, e))
    s += "," + format_ddd_d(*m) + ",M,";
  else
    s += ",,,";
  s += format_ddd_d(e.navire_wp.distance) + ",N," + nom(e);
  return with_checksum(s);
}

std::string phrase_xte(const contrats::EnregistrementVtrack& e) {
  return with_checksum("$GPXTE,A,A," + format_xte(e.xte) + ",N");
}

std::string phrase_rmb(const contrats::EnregistrementVtrack& e) {
  const double distance = e.navire_wp.distance;
  std::string s = "$GPRMB,A," + format_xte(e.xte) + ",000," + nom(e) + "," + position(e.wp) + "," +
                  format_ddd_d(distance) + "," + format_ddd_d(e.navire_wp.cap) + "," +
                  format_ddd_d(e.vitesse_fond);
  s += distance <= 0.01 ? ",A" : ",V";
  return with_checksum(s);
}

std::string phrase_apb(const contrats::EnregistrementVtrack& e) {
  std::string s = "$GPAPB,A,A," + format_xte(e.xte) + ",N,V,V," + format_ddd_d(e.depart_wp.cap) + ",T," +
                  nom(e) + "," + format_ddd_d(e.navire_wp.cap) + ",T";
  // Heading to steer: the bearing to the waypoint, not the bearing to the
  // foot point on the leg (offset 192). That one lies 90 deg off the leg
  // whatever the boat's distance to it, so on the leg itself an autopilot
  // would turn square across it; the cross-track error already carries the
  // correction back to the leg.
  const double cap = e.navire_wp.cap;
  if (const auto m = magnetique(cap, e))
    s += "," + format_ddd_d(*m) + ",M";
  else
    s += "," + format_ddd_d(cap) + ",T";
  return with_checksum(s);
}

std::vector<std::string> phrases_route(const contrats::EnregistrementVtrack& e, const ChoixPhrases& choix) {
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
