/*
 * Runs one position cycle for the own ship. It computes the route state and fills in the waypoint
 * history columns, writes the route-state file, then evaluates the six threshold alarms. Only
 * after that are the history row and track point written, either through the write queue or
 * directly with each table's TableError caught on its own. The result gathers the route state, the
 * alarm numbers, the history columns that are missing and any error texts.
 */
#include "alvo/ownship/actualiser.hpp"

#include <memory>

#include "alvo/ownship/historique.hpp"
#include "alvo/ownship/schemas.hpp"
#include "platform/table.hpp"
#include "shared/decimal_text.hpp"
#include "shared/contrats/nombre.hpp"

#include "shared/conversion.hpp"

namespace corvel::alvo::ownship {

// For example, a text of "125" divided by 10 gives 12.5, compared in the same unit as the speed.
// An unticked box, an empty text or a failed parse gives no value.
std::optional<double> valeur_seuil(const Seuil& s, double diviseur) {
  if (!s.actif || s.texte.empty()) return std::nullopt;
  auto v = contrats::lire_nombre(s.texte);
  if (!v) return std::nullopt;
  return *v / diviseur;
}

std::vector<int> alarmes_navire(const t_navire& n, const SeuilsAlarmes& s) {
  std::vector<int> a;
  // Both comparisons are strict: with a minimum of "40" (4.0), a speed of 3.9 raises alarm 4 but a
  // speed of exactly 4.0 does not.
  auto sous = [&](const Seuil& seuil, double diviseur, double x, int alarme) {
    if (auto v = valeur_seuil(seuil, diviseur); v && x < *v) a.push_back(alarme);
  };
  auto sur = [&](const Seuil& seuil, double diviseur, double x, int alarme) {
    if (auto v = valeur_seuil(seuil, diviseur); v && x > *v) a.push_back(alarme);
  };
  sous(s.mini_vitfond, 10, n.fond.longueur, 4);
  sur(s.maxi_vitfond, 10, n.fond.longueur, 8);
  sous(s.mini_vent, 10, n.vent_apparent.longueur, 5);
  sur(s.maxi_vent, 10, n.vent_apparent.longueur, 9);
  sous(s.mini_sondeur, 1, n.sondeur, 6);
  sur(s.maxi_sondeur, 1, n.sondeur, 10);
  return a;
}

ResultatCycle actualiser_navire(const t_navire& navire, const ContexteCycle& c) {
  ResultatCycle r;
  r.vtrack = calculer_vtrack(c.route, navire.position, navire.fond, c.maintenant.days(), c.pilote_inverse,
                             c.distance_cap, c.variation);
  ComplementsHistorique complements = c.complements;
  // Waypoint columns are added only when a route is active. Without an ecart_route callback the
  // deviation column is written as 0.
  if (r.vtrack.route_active()) {
    const auto t = shared::position_vers_textes(r.vtrack.wp.latitude, r.vtrack.wp.longitude);
    complements.wp = WpHistorique{r.vtrack.nom_wp, t.latitude + " " + t.longitude,
                                  c.ecart_route ? c.ecart_route(r.vtrack) : 0.0, r.vtrack.navire_wp.distance};
  }
  // What steers the autopilot and what raises the alarms first: a history or
  // track table held by another program only loses its own record.
  ecrire_vtrack(c.vtrack, r.vtrack);
  r.alarmes = alarmes_navire(navire, c.seuils);
  if (c.ecritures) {
    // Queued when held: the rows land in order once the tables are free.
    auto absentes = std::make_shared<std::vector<std::string>>();
    c.ecritures->write(
        c.fichiers.historique, schema_historique(),
        [navire, complements, date = c.maintenant, absentes](platform::Table& t) {
          *absentes = ajouter_historique(t, navire, complements, date);
        },
        "la ligne d'historique");
    // This holds the missing columns only if `write` ran the change before returning. A queued row
    // leaves the vector empty in this cycle.
    r.colonnes_absentes = *absentes;
    c.ecritures->write(
        c.fichiers.trace, schema_trace(),
        [position = navire.position, longueur = c.longueur_trace](platform::Table& t) {
          ajouter_trace(t, position, longueur);
        },
        "le point de trace");
    // On the queue path `erreurs` stays empty, because failures stay with the queue.
    return r;
  }
  // Separate try blocks mean that a history table which cannot be written still lets the track
  // point be written, and each failure adds its own message.
  try {
    r.colonnes_absentes = ajouter_historique(c.fichiers.historique, navire, complements, c.maintenant);
  } catch (const platform::TableError& e) {
    r.erreurs.emplace_back(e.what());
  }
  try {
    ajouter_trace(c.fichiers.trace, navire.position, c.longueur_trace);
  } catch (const platform::TableError& e) {
    r.erreurs.emplace_back(e.what());
  }
  return r;
}

}  // namespace corvel::alvo::ownship
