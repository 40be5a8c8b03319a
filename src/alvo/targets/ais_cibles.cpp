/*
 * Decodes AIS sentences into the targets table and the chart layer. phrase parses one sentence and
 * feeds the assembler; a completed payload goes to charge, which counts it in bilan_ as decoded,
 * ignored or rejected. A position report creates or updates the ship's row and places its symbol.
 * Static data only update an existing row. purger removes rows past an age in days.
 */
#include "alvo/targets/ais_cibles.hpp"

#include <cmath>
#include <stdexcept>

#include "alvo/intake/schemas.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::targets {

// The rule tables, the buffer and the targets' tables are the intake's.
using namespace intake;

std::string texte_tirant(double metres) {
  // A draught of exactly 0 reads as not defined.
  if (metres == 0.0) return "not defined";
  return shared::format_general(metres, shared::kVirgule) + " m";
}

std::string texte_dimension(int a, int b) { return std::to_string(a + b) + " m"; }

bool position_affichable(double latitude, double longitude) {
  return std::fabs(latitude) <= 80.0 && std::fabs(longitude) <= 180.0;
}

void CiblesAis::phrase(std::string_view texte, int position, const ContexteAis& contexte) {
  const auto p = lire_phrase_ais(texte, position);
  // An unreadable sentence and an assembler rejection both count as rejected; a message still
  // waiting for parts counts nothing.
  if (!p) {
    ++bilan_.rejetes;
    return;
  }
  auto r = assembleur_.ajouter(*p);
  if (r.etat == AssembleurAis::Etat::Rejete) ++bilan_.rejetes;
  if (r.etat != AssembleurAis::Etat::Complet) return;
  // Only payloads longer than 27 characters carry a message this program
  // uses (part A of type 24, 27 characters, is the exception).
  charge(r.charge, contexte);
}

DecodageAis CiblesAis::charge(std::string_view texte, const ContexteAis& contexte) {
  auto d = decoder_charge(texte);
  if (!d.message) {
    if (d.erreur == ErreurAis::TypeIgnore) ++bilan_.ignores;
    else ++bilan_.rejetes;
    return d;
  }
  const auto& m = *d.message;
  if (m.position) stocker_position(m, contexte);
  // Static data find no row until a position report has created one. When the same message also
  // carries a position, that was stored just above, so the row exists.
  if (m.statique && !stocker_statique(m, contexte) && !m.position) {
    ++bilan_.ignores;  // static data before any position report: dropped
    return d;
  }
  ++bilan_.decodes;
  return d;
}

ChampsAis champs_position(const MessageAis& m) {
  ChampsAis c;
  if (!m.position) return c;
  const auto& p = *m.position;
  c.emplace_back("user_id", cle_navire(m.mmsi));
  c.emplace_back("message_id", static_cast<double>(m.type));
  c.emplace_back("navigational_status", texte_statut(p.statut));
  c.emplace_back("latitude", p.latitude);
  c.emplace_back("longitude", p.longitude);
  c.emplace_back("accurance", std::string(p.precision ? "<10 m" : ">10 m"));
  c.emplace_back("cog", p.cog);
  c.emplace_back("sog", p.sog);
  c.emplace_back("true_heading", static_cast<double>(p.cap_vrai));
  return c;
}

ChampsAis champs_statiques(const MessageAis& m, int annee) {
  ChampsAis c;
  if (!m.statique) return c;
  const auto& s = *m.statique;
  if (s.imo) c.emplace_back("IMO_Number", std::to_string(*s.imo));
  if (s.indicatif) c.emplace_back("Call_Sign", *s.indicatif);
  if (s.nom) c.emplace_back("Name", *s.nom);
  if (s.type_navire) c.emplace_back("Type_of_ship", texte_type_navire(*s.type_navire));
  // Length is bow plus stern and width is port plus starboard: 50 and 20 give "70 m".
  if (s.proue && s.poupe) c.emplace_back("Length", texte_dimension(*s.proue, *s.poupe));
  if (s.babord && s.tribord) c.emplace_back("Width", texte_dimension(*s.babord, *s.tribord));
  // The ETA carries no year, so the caller's current year is used.
  if (s.eta) {
    const auto& e = *s.eta;
    // Month 0, hour 24, minute 60 mean "not available"; 30 February is no
    // date either: the ETA then stays as it was.
    if (e.mois >= 1 && e.mois <= 12 && e.jour >= 1 && e.jour <= 31 && e.heure >= 0 && e.heure <= 23 &&
        e.minute >= 0 && e.minute <= 59 && shared::is_valid_date(annee, e.mois, e.jour))
      c.emplace_back("ETA", shared::DateTime::from_civil(annee, e.mois, e.jour, e.heure, e.minute).to_table_text());
  }
  if (s.tirant_eau) c.emplace_back("Actual_draught", texte_tirant(*s.tirant_eau));
  if (s.destination) c.emplace_back("Destination", *s.destination);
  return c;
}

void CiblesAis::stocker_position(const MessageAis& m, const ContexteAis& c) {
  const auto& p = *m.position;
  const auto cle = cle_navire(m.mmsi);
  DistanceRelevement dr;
  // Without a bearing function, both stored values keep DistanceRelevement's defaults.
  if (c.relevement) dr = c.relevement(c.navire, {p.latitude, p.longitude});
  {
    auto t = ouvrir_ais(c.dossier);
    // A ship seen again has its existing row edited; a new ship gets a row appended.
    if (t.locate("user_id", cle)) {
      t.edit();
    } else {
      t.append();
    }
    for (const auto& [champ, valeur] : champs_position(m)) t.set_value(champ, valeur);
    t.set_string("DTH", c.maintenant.to_table_text());
    t.set_float("Dernier_relevement", dr.relevement);
    t.set_float("Derniere_distance", dr.distance);
    t.post();
  }
  // The course is rounded half to even for the symbol: 45.5 gives 46 and 44.5 gives 44.
  if (c.calque && position_affichable(p.latitude, p.longitude))
    c.calque->placer(cle, {p.latitude, p.longitude}, static_cast<int>(shared::round_half_even_int(p.cog)),
                     "DTH=" + c.maintenant.to_short_text());
}

bool CiblesAis::stocker_statique(const MessageAis& m, const ContexteAis& c) {
  auto t = ouvrir_ais(c.dossier);
  if (!t.locate("user_id", cle_navire(m.mmsi))) return false;
  t.edit();
  for (const auto& [champ, valeur] : champs_statiques(m, c.maintenant.to_civil().year)) t.set_value(champ, valeur);
  t.post();
  return true;
}

int CiblesAis::purger(const ContexteAis& c, double age) {
  std::vector<std::string> partis;
  {
    auto t = ouvrir_ais(c.dossier);
    t.first();
    while (!t.eof()) {
      const auto dth = shared::DateTime::from_table_text(t.as_string("DTH"));
      // A row whose time cannot be read is always removed, and an age of 0 removes every row.
      // Otherwise ages are compared in days, so 0.5 drops rows older than twelve hours.
      if (!dth || c.maintenant.days() - dth->days() > age || age == 0.0) {
        partis.push_back(t.as_string("user_id"));
        t.remove();
      } else {
        t.next();
      }
    }
  }
  // Symbols are removed after the table's scope ends, using the keys collected during the scan.
  if (c.calque)
    for (const auto& nom : partis) c.calque->retirer(nom);
  return static_cast<int>(partis.size());
}

// Empties the table without touching the layer.
void CiblesAis::vider(const std::filesystem::path& dossier) { ouvrir_ais(dossier).empty(); }

}  // namespace corvel::alvo::targets
