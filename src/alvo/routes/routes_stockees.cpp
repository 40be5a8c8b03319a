/*
 * Reads and writes the stored routes table and keeps the marks table in step with it. Loading
 * filters records by route name, places each waypoint by its "index", and then resolves positions
 * through the marks table in a single open. Saving, replacing and deleting change the routes table
 * under one transaction, or through the marks store's write queue when one exists. After that,
 * marques_enregistrees clears or deletes virtual marks, and supprimer_marques_route deletes the
 * route marks that are left unused.
 */
#include "alvo/routes/routes_stockees.hpp"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "alvo/navdata/calques.hpp"
#include "alvo/routes/nom_point_route.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::routes {

namespace {

using platform::Table;
using platform::TableTransaction;
using Ensemble = std::unordered_set<std::string>;

// Mark names in status texts are cut to this many characters.
constexpr std::size_t kLongueurNomStatut = 27;

// The "index" of the current record when it is a whole number, else nothing.
std::optional<double> lire_index(const Table& t) {
  const platform::Value v = t.value("index");
  std::optional<double> x;
  // Accepts a double, an int64 or a numeric string. NaN, infinities and fractions such as 2.5 give
  // nothing, as does an unreadable string.
  if (std::holds_alternative<double>(v)) x = std::get<double>(v);
  else if (std::holds_alternative<std::int64_t>(v)) x = static_cast<double>(std::get<std::int64_t>(v));
  else if (std::holds_alternative<std::string>(v)) x = contrats::lire_nombre(std::get<std::string>(v));
  if (!x || !std::isfinite(*x) || *x != std::floor(*x)) return std::nullopt;
  return x;
}

std::string texte_index(const Table& t) {
  const platform::Value v = t.value("index");
  // Shows the raw value in status texts; an empty field reads "vide".
  if (std::holds_alternative<std::monostate>(v)) return "vide";
  if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
  if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
  return shared::format_general(std::get<double>(v));
}

// The positions of the named marks. Each name is found through the marks
// table's key on one open table: a waypoint never costs a table open or a
// scan of its own.
std::unordered_map<std::string, shared::t_position> positions_marques(const navdata::Marques& marques,
                                                                      const Ensemble& noms) {
  std::unordered_map<std::string, shared::t_position> r;
  auto t = marques.ouvrir();
  for (const auto& nom : noms) {
    t.set_filter({{"Nom_court", nom}});
    // Names with no mark are left out of the map; charger_route reports them.
    if (!t.eof()) r.emplace(nom, shared::t_position{t.as_float("Latitude"), t.as_float("Longitude")});
  }
  return r;
}

// Appends the waypoints of `c` under the route name, in waypoint order.
void ecrire_route(Table& t, const std::string& nom, const t_course& c) {
  for (int i = 0; i < c.count(); ++i) {
    t.append();
    t.set_string("nom", nom);
    t.set_string("nom_court", c.noms()[static_cast<std::size_t>(i)]);
    // Written 0-based as a float, the form lire_index reads back.
    t.set_float("index", i);
    t.post();
  }
}

// Deletes the records of the route; returns their waypoint names.
std::vector<std::string> retirer_route(Table& t, const std::string& nom) {
  std::vector<std::string> points;
  t.set_filter({{"nom", nom}});
  // remove makes the next filtered record current, so the loop advances without next(). The filter
  // is cleared so later appends and reads on t see the whole table.
  while (!t.eof()) {
    points.push_back(t.as_string("nom_court"));
    t.remove();
  }
  t.clear_filter();
  return points;
}

}  // namespace

RoutesStockees::RoutesStockees(navdata::Marques& marques) : marques_(marques) {}

std::filesystem::path RoutesStockees::fichier() const {
  return platform::resolve_path(marques_.dossier_donnees(), "bd/routes.db");
}

bool RoutesStockees::route_existe(std::string_view nom) const {
  const auto f = fichier();
  if (!std::filesystem::exists(f)) return false;
  auto t = Table::open(f);
  // The name is cut as sauver_route cuts it, so an overlong name still finds the route stored
  // under its cut form.
  return t.locate("nom", couper_caracteres(nom, kLongueurNom));
}

std::vector<std::string> RoutesStockees::liste() const {
  std::vector<std::string> noms;
  const auto f = fichier();
  if (!std::filesystem::exists(f)) return noms;
  auto t = Table::open(f);
  for (t.first(); !t.eof(); t.next()) {
    std::string nom = t.as_string("nom");
    // Only consecutive repeats are skipped. Each route's records are written together, so a route
    // normally appears once.
    if (noms.empty() || noms.back() != nom) noms.push_back(std::move(nom));
  }
  return noms;
}

bool RoutesStockees::charger_route(t_course& c, std::string_view nom, std::string& statut) const {
  c.vider();
  statut.clear();
  const auto f = fichier();
  // With no file there are no routes: the result is an empty route, true and an empty status.
  if (!std::filesystem::exists(f)) return true;
  const std::string route = couper_caracteres(nom, kLongueurNom);

  std::vector<std::optional<std::string>> places;
  {
    auto t = Table::open(f);
    t.set_filter({{"nom", route}});
    for (; !t.eof(); t.next()) {
      const auto index = lire_index(t);
      // The index must be a whole number in [0, kMaxWaypoints).
      if (!index || *index < 0 || *index >= kMaxWaypoints) {
        statut = "Route " + route + " : index de point incorrect (" + texte_index(t) + ")";
        return false;
      }
      const auto i = static_cast<std::size_t>(*index);
      // Example: indexes 0 and 2 give three places with place 1 empty, which the loop below
      // reports as "manquant (1)".
      if (places.size() <= i) places.resize(i + 1);
      if (places[i]) {
        statut = "Route " + route + " : index de point en double (" + std::to_string(i) + ")";
        return false;
      }
      places[i] = t.as_string("nom_court");
    }
  }
  std::vector<std::string> noms;
  noms.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!places[i]) {
      statut = "Route " + route + " : index de point manquant (" + std::to_string(i) + ")";
      return false;
    }
    noms.push_back(std::move(*places[i]));
  }
  // A name with no records gives an empty route with an empty status.
  if (noms.empty()) return true;

  // The set removes repeated names, so a waypoint used twice costs one lookup.
  const auto trouvees = positions_marques(marques_, Ensemble(noms.begin(), noms.end()));
  std::vector<shared::t_position> positions;
  positions.reserve(noms.size());
  for (const auto& n : noms) {
    auto it = trouvees.find(n);
    if (it == trouvees.end()) {
      // Loading goes on so that the status names the last missing mark.
      statut = "Marque " + couper_caracteres(n, kLongueurNomStatut) + " inexistante";
      continue;
    }
    positions.push_back(it->second);
  }
  // On any missing mark c stays empty, since it was cleared at the start.
  if (!statut.empty()) return false;
  c.remplacer(std::move(noms), std::move(positions));
  return true;
}

bool RoutesStockees::sauver_route(const t_course& c, std::string_view nom, std::string& statut) {
  statut.clear();
  if (c.count() == 0) {
    statut = kPasDeRouteASauver;
    return false;
  }
  const std::string route = couper_caracteres(nom, kLongueurNom);
  if (route.empty()) {
    statut = kNomIncorrect;
    return false;
  }
  {
    auto t = Table::open_or_create(fichier(), schema_routes());
    TableTransaction tx(t);
    // The check and the write share one transaction; an existing name is refused before anything
    // is written.
    if (t.locate("nom", route)) {
      statut = kRouteExistante;
      return false;
    }
    ecrire_route(t, route, c);
    tx.commit();
  }
  // Runs after the commit, so the route is fully stored before any mark changes.
  marques_enregistrees(c.noms());
  statut = kEnregistrementEffectue;
  return true;
}

bool RoutesStockees::supprimer_route(std::string_view nom, std::string& statut, const t_course& affichee) {
  statut.clear();
  const auto f = fichier();
  const std::string route = couper_caracteres(nom, kLongueurNom);
  std::vector<std::string> points;
  if (std::filesystem::exists(f)) {
    // Read first (a held table still reads), then removed through the
    // marks store's write queue when there is one.
    auto t = Table::open(f);
    t.set_filter({{"nom", route}});
    for (; !t.eof(); t.next()) points.push_back(t.as_string("nom_court"));
  }
  if (points.empty()) {
    statut = kPasDeRouteASupprimer;
    return false;
  }
  // The name is captured by value, so the lambda does not depend on this call's locals if the
  // queue runs it later.
  auto retirer = [route](Table& t) { retirer_route(t, route); };
  if (auto* file = marques_.file()) {
    file->write(f, std::move(retirer), "la suppression de la route « " + route + " »");
  } else {
    auto t = Table::open(f);
    TableTransaction tx(t);
    retirer(t);
    tx.commit();
  }
  // The displayed route's points are protected from deletion.
  supprimer_marques_route(route, points, affichee.noms());
  return true;
}

bool RoutesStockees::enregistrer_route(const t_course& c, std::string_view nom, std::string& statut) {
  statut.clear();
  const std::string route = couper_caracteres(nom, kLongueurNom);
  if (route.empty()) {
    statut = kNomIncorrect;
    return false;
  }
  if (c.count() == 0) {
    statut = kPasDeRouteASauver;
    return false;
  }
  std::vector<std::string> anciens;
  {
    auto t = Table::open_or_create(fichier(), schema_routes());
    TableTransaction tx(t);
    // Removing and rewriting in one transaction replaces the route. If anciens is empty, the name
    // was new.
    anciens = retirer_route(t, route);
    ecrire_route(t, route, c);
    tx.commit();
  }
  marques_enregistrees(c.noms());
  // Old points that the new route still uses are protected by passing c.noms() as the displayed
  // list.
  if (!anciens.empty()) supprimer_marques_route(route, anciens, c.noms());
  statut = kEnregistrementEffectue;
  return true;
}

void RoutesStockees::marques_enregistrees(const std::vector<std::string>& noms) {
  const Ensemble enregistres(noms.begin(), noms.end());
  auto t = marques_.ouvrir();
  TableTransaction tx(t);
  t.first();
  while (!t.eof()) {
    // Saved names get "Virtuel" 0. Any other mark whose "Virtuel" is exactly 1 is a route point
    // that was never saved and is removed.
    const double virtuel = t.as_float("Virtuel");
    if (enregistres.count(t.as_string("Nom_court"))) {
      if (virtuel != 0.0) {
        t.edit();
        t.set_float("Virtuel", 0);
        t.post();
      }
      t.next();
    } else if (virtuel == 1.0) {
      t.remove();  // the next record becomes current
    } else {
      t.next();
    }
  }
  tx.commit();
}

void RoutesStockees::supprimer_marques_route(const std::string& route, const std::vector<std::string>& points,
                                             const std::vector<std::string>& affichee) {
  Ensemble candidats(points.begin(), points.end());
  // Points of the displayed route are never candidates.
  for (const auto& n : affichee) candidats.erase(n);
  if (candidats.empty()) return;
  // Only route marks can go: one pass over the marks keeps the per-mark
  // checks below to the few that may.
  {
    Ensemble de_route;
    auto t = marques_.ouvrir();
    for (t.first(); !t.eof(); t.next()) {
      std::string n = t.as_string("Nom_court");
      // Only layer-10 route marks stay candidates.
      if (candidats.count(n) && t.as_float("Calques") == navdata::kCalqueRoute) de_route.insert(std::move(n));
    }
    candidats = std::move(de_route);
  }
  // supprimer_marque checks each mark again, including its use by other stored routes.
  for (const auto& n : candidats) marques_.supprimer_marque(route, n, true, affichee);
}

}  // namespace corvel::alvo::routes
