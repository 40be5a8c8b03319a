#include "alvo/ownship/historique.hpp"

#include "alvo/ownship/schemas.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::ownship {

using platform::Table;

namespace {

void rogner(Table& t, int maxi) {
  int en_trop = t.record_count() - maxi;
  if (en_trop <= 0) return;
  t.first();
  for (; en_trop > 0 && !t.eof(); --en_trop) t.remove();
}

}  // namespace

void ecrire_mesures(platform::Table& t, const shared::t_vecteur& fond, const shared::t_vecteur& surface,
                    const shared::t_vecteur& vent_apparent, const shared::t_vecteur& vent_reel, double sondeur) {
  t.set_float("vitesse_fond", fond.longueur);
  t.set_float("cap_fond", fond.direction);
  t.set_float("vitesse_surface", surface.longueur);
  t.set_float("cap_surface", surface.direction);
  t.set_float("vent_apparent_origine", vent_apparent.direction);
  t.set_float("vent_apparent_vitesse", vent_apparent.longueur);
  t.set_float("vent_reel_origine", vent_reel.direction);
  t.set_float("vent_reel_vitesse", vent_reel.longueur);
  t.set_float("sondeur", -sondeur);
}

std::vector<std::string> ajouter_historique(const std::filesystem::path& fichier, const t_navire& navire,
                                            const ComplementsHistorique& c, shared::DateTime date) {
  auto t = Table::open_or_create(fichier, schema_historique());
  return ajouter_historique(t, navire, c, date);
}

std::vector<std::string> ajouter_historique(Table& t, const t_navire& navire, const ComplementsHistorique& c,
                                            shared::DateTime date) {
  const auto textes = shared::position_vers_textes(navire.position.latitude, navire.position.longitude);
  t.append();
  t.set_string("Identification", navire.nom);
  t.set_float("latitude", navire.position.latitude);
  t.set_float("longitude", navire.position.longitude);
  t.set_string("Date", date.to_table_text());
  t.set_string("Slatitude", textes.latitude);
  t.set_string("Slongitude", textes.longitude);
  ecrire_mesures(t, navire.fond, navire.surface, navire.vent_apparent, navire.vent_reel, navire.sondeur);
  t.set_float("VMG", c.vmg);
  t.set_float("Vitesse_theorique", c.vitesse_theorique);
  t.set_float("Remonte_vent", c.remonte_vent);
  if (c.wp) {
    t.set_string("WP_position", c.wp->position);
    t.set_float("WP_route", c.wp->route);
    t.set_string("WP", c.wp->nom);
    t.set_float("WP_dist", c.wp->distance);
  }
  // A column the table lacks is left out and named to the caller: the rule
  // table names a column that does not exist, which the user must hear
  // about, but the row and every later cycle are still written.
  std::vector<std::string> absentes;
  for (const auto& [colonne, valeur] : c.instruments) {
    if (t.has_field(colonne))
      t.set_float(colonne, valeur);
    else
      absentes.push_back(colonne);
  }
  t.post();
  rogner(t, kLignesHistorique);
  return absentes;
}

void ajouter_trace(const std::filesystem::path& fichier, const shared::t_position& position,
                   int longueur_trace) {
  auto t = Table::open_or_create(fichier, schema_trace());
  ajouter_trace(t, position, longueur_trace);
}

void ajouter_trace(Table& t, const shared::t_position& position, int longueur_trace) {
  t.append();
  t.set_float("latitude", position.latitude);
  t.set_float("longitude", position.longitude);
  t.post();
  rogner(t, longueur_trace + 1);
}

}  // namespace corvel::alvo::ownship
