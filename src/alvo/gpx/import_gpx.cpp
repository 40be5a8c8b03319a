/*
 * Imports a parsed GPX document into the marks table and the routes table in two phases.
 * importer_gpx first rejects names that repeat within the file. A Planificateur then walks every
 * waypoint and after them every route, checking each against the stored marks and route names. It
 * gathers into a Plan the marks to create, the stored marks reused and each route's ordered mark
 * names, while refusals and renamings go into the RapportImport. Only then does ecrire open both
 * tables under transactions, check again that the plan still holds, append the records and commit
 * the marks before the routes.
 */
#include "alvo/gpx/import_gpx.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "alvo/gpx/symboles.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/routes/course.hpp"
#include "alvo/routes/nom_point_route.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::gpx {

namespace {

using platform::Table;
using platform::TableTransaction;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Cap é" is 6 bytes but 5
// characters.
std::size_t caracteres(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Length is measured in characters, not bytes, so an accented name gets the same kLongueurNom
// limit as a plain one.
bool nom_valide(std::string_view nom) { return !nom.empty() && caracteres(nom) <= routes::kLongueurNom; }

// A coordinate that was not parsed (empty optional) is invalid; a NaN also fails, since any
// comparison with NaN is false.
bool latitude_valide(const PointGpx& p) { return p.latitude && std::fabs(*p.latitude) <= 90.0; }
bool longitude_valide(const PointGpx& p) { return p.longitude && std::fabs(*p.longitude) <= 180.0; }

// Each axis is compared on its own, so "same place" is a square of half-side kMemePosition degrees
// rather than a distance.
bool meme_position(const shared::t_position& a, const shared::t_position& b) {
  return std::fabs(a.latitude - b.latitude) <= kMemePosition && std::fabs(a.longitude - b.longitude) <= kMemePosition;
}

// What the planner knows of a name, whether it is a stored mark or one planned by this import;
// virtuel is only ever true for stored marks.
struct MarqueConnue {
  shared::t_position position;
  bool stockee = false;  // already in the table (else created by this import)
  bool virtuel = false;
};

struct RoutePrevue {
  std::string nom;
  std::vector<std::string> points;
};

// Everything the import will write, decided before the first write.
struct Plan {
  std::vector<navdata::Marque> nouvelles;
  std::set<std::string> reutilisees;  // stored marks the routes use
  std::set<std::string> a_garder;     // stored route marks now used by a stored route
  std::vector<RoutePrevue> routes;
};

// Each record of routes.db is one route point, so a route's name repeats and the set keeps it
// once; without the file there are no stored routes. std::less<> lets nom_libre's callback look up
// a string_view.
std::set<std::string, std::less<>> routes_stockees(navdata::Marques& marques) {
  std::set<std::string, std::less<>> noms;
  const auto fichier = platform::resolve_path(marques.dossier_donnees(), "bd/routes.db");
  if (!std::filesystem::exists(fichier)) return noms;
  auto t = Table::open(fichier);
  for (t.first(); !t.eof(); t.next()) noms.insert(t.as_string("nom"));
  return noms;
}

// A repeated name aborts the whole import before any table is read; unnamed entries are exempt,
// and points and routes are checked separately because vus is cleared between them.
void doublons(const DocumentGpx& d) {
  std::set<std::string> vus;
  for (const auto& p : d.points)
    if (!p.nom.empty() && !vus.insert(p.nom).second)
      throw ErreurGpx("Fichier GPX refusé : le point « " + p.nom + " » y figure deux fois");
  vus.clear();
  for (const auto& r : d.routes)
    if (!r.nom.empty() && !vus.insert(r.nom).second)
      throw ErreurGpx("Fichier GPX refusé : la route « " + r.nom + " » y figure deux fois");
}

class Planificateur {
 public:
  Planificateur(navdata::Marques& marques, RapportImport& rapport)
      : marques_(marques), rapport_(rapport), routes_(routes_stockees(marques)) {
    // Seeding with every stored mark, flagged stockee, lets one lookup check a name against both
    // stored and planned marks.
    for (auto& m : marques.toutes()) connues_[m.nom] = {m.position, true, m.virtuel};
  }

  // The checks run in order and the first one that fails gives the point's only refusal line; a
  // refused waypoint is skipped, never fatal. rang counts from 1.
  void point(const PointGpx& p, std::size_t rang) {
    if (p.nom.empty()) {
      rapport_.refus.push_back("Point n° " + std::to_string(rang) + " sans nom");
      return;
    }
    if (!nom_valide(p.nom)) {
      rapport_.refus.push_back("Marque " + p.nom + " : nom de plus de 20 caractères");
      return;
    }
    // A taken name is refused, so a stored mark is never rewritten.
    if (connues_.count(p.nom)) {
      rapport_.refus.push_back("Marque existante en base de données: " + p.nom);
      return;
    }
    if (!latitude_valide(p)) {
      rapport_.refus.push_back("Marque " + p.nom + " latitude incorrecte " + p.latitude_texte);
      return;
    }
    if (!longitude_valide(p)) {
      rapport_.refus.push_back("Marque " + p.nom + " longitude incorrecte " + p.longitude_texte);
      return;
    }
    navdata::Marque m;
    m.nom = p.nom;
    m.position = {*p.latitude, *p.longitude};
    // The layer comes from a "Calque N" type when there is one, else the marks' default; the icon
    // goes through the per-symbol cache.
    m.calque = calque_du_type(p.type).value_or(marques_.defauts().calque);
    m.icone = icone(p.symbole);
    m.informations = p.description;
    nouvelle(std::move(m));
  }

  // An empty route is only refused, but too many points or one bad position abort the whole
  // import.
  void route(const RouteGpx& r) {
    if (r.points.empty()) {
      rapport_.refus.push_back("Route " + r.nom + " sans point, non importée");
      return;
    }
    if (r.points.size() > static_cast<std::size_t>(routes::kMaxWaypoints))
      throw ErreurGpx("Fichier GPX refusé : la route « " + r.nom + " » a " + std::to_string(r.points.size()) +
                      " points, une route en compte au plus " + std::to_string(routes::kMaxWaypoints));
    RoutePrevue prevue;
    prevue.nom = r.nom;
    // An invalid or taken name gets a free "R" name, checked against stored routes and those
    // planned earlier in this file.
    if (!nom_valide(r.nom) || routes_.count(r.nom)) {
      prevue.nom = navdata::nom_libre("R", [&](std::string_view c) { return routes_.count(c) > 0; });
      rapport_.notes.push_back("Route " + (r.nom.empty() ? std::string("sans nom") : r.nom) +
                               " importée sous le nom " + prevue.nom);
    }
    // Reserved now so a later route of the same file cannot be given this name.
    routes_.insert(prevue.nom);
    // Shared by every renamed point of this route, so their generated names keep rising: "_1",
    // "_2", and so on.
    int compteur = 1;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      const auto& p = r.points[i];
      if (!latitude_valide(p) || !longitude_valide(p))
        throw ErreurGpx("Fichier GPX refusé : route « " + r.nom + " », point n° " + std::to_string(i + 1) +
                        " : position incorrecte " + p.latitude_texte + " " + p.longitude_texte);
      prevue.points.push_back(marque_de_route(p, prevue.nom, compteur));
    }
    plan_.routes.push_back(std::move(prevue));
  }

  Plan& plan() { return plan_; }

 private:
  // Looked up once per symbol: a file has thousands of points of few icons.
  const std::string& icone(const std::string& symbole) {
    auto it = icones_.find(symbole);
    if (it == icones_.end())
      it = icones_.emplace(symbole, icone_du_symbole(marques_.dossier_donnees(), symbole).value_or(marques_.defauts().icone)).first;
    return it->second;
  }

  // Recording the mark as known but not stored lets a later route point of the same name and place
  // reuse it rather than create a second.
  void nouvelle(navdata::Marque m) {
    connues_[m.nom] = {m.position, false, false};
    plan_.nouvelles.push_back(std::move(m));
    ++rapport_.marques;
  }

  // The mark a route point stands for: the known mark of its name when it is
  // at the same place, else a new route mark.
  std::string marque_de_route(const PointGpx& p, const std::string& route, int& compteur) {
    const shared::t_position position{*p.latitude, *p.longitude};
    std::string nom = p.nom;
    // An empty or overlong name goes straight to a generated name.
    if (nom_valide(nom)) {
      const auto it = connues_.find(nom);
      if (it == connues_.end()) {
        creer_marque_de_route(nom, position, p.description);
        return nom;
      }
      // A stored mark that is reused is listed so ecrire can check it still exists; a stored
      // virtual one is also kept, so that its Virtuel field is written as 0.
      if (meme_position(it->second.position, position)) {
        if (it->second.stockee) plan_.reutilisees.insert(nom);
        if (it->second.stockee && it->second.virtuel) plan_.a_garder.insert(nom);
        return nom;
      }
    }
    // No usable name, or the name is another place's: a name of the route's.
    std::string libre;
    // The route name is cut to leave room for the suffix: route "Tour" gives "Tour_1", then
    // "Tour_2" if that is taken. The suffix holds only single-byte characters, so its size in
    // bytes equals its length in characters.
    for (;; ++compteur) {
      const std::string suffixe = "_" + std::to_string(compteur);
      libre = routes::couper_caracteres(route, routes::kLongueurNom - suffixe.size()) + suffixe;
      if (!connues_.count(libre)) break;
    }
    // Moves past the number just used, so the route's next renamed point starts after it.
    ++compteur;
    rapport_.notes.push_back("Route " + route + " : point " + (p.nom.empty() ? std::string("sans nom") : p.nom) +
                             " importé sous le nom " + libre);
    creer_marque_de_route(libre, position, p.description);
    return libre;
  }

  // Route marks always go on navdata::kCalqueRoute with the fixed bitmap mark4.bmp of the data
  // directory, whatever the file's type or symbol.
  void creer_marque_de_route(const std::string& nom, const shared::t_position& position, const std::string& texte) {
    navdata::Marque m;
    m.nom = nom;
    m.position = position;
    m.calque = navdata::kCalqueRoute;
    m.icone = (marques_.dossier_donnees() / "icon" / "mark4.bmp").string();
    m.informations = texte;
    nouvelle(std::move(m));
  }

  navdata::Marques& marques_;
  RapportImport& rapport_;
  std::map<std::string, MarqueConnue, std::less<>> connues_;
  std::set<std::string, std::less<>> routes_;
  std::map<std::string, std::string> icones_;
  Plan plan_;
};

void ecrire_marque(Table& t, const navdata::Marque& m) {
  // The cursor narrowed to the new record: a post re-reads the visible
  // records, and re-reading the whole keyed table at each of thousands of
  // appends would make the import quadratic.
  t.set_filter({{"Nom_court", m.nom}});
  t.append();
  // The copy leaves the caller's plan unchanged while the record is written with no followed
  // route.
  navdata::Marque sans_route = m;
  sans_route.route_suivie = navdata::kPasDeRoute;
  navdata::poser_champs(t, sans_route);
  // Set after poser_champs, so 0 is the value posted.
  t.set_float("Virtuel", 0);
  t.post();
}

void ecrire(const Plan& plan, navdata::Marques& marques) {
  // With nothing planned, no table is opened at all.
  if (plan.nouvelles.empty() && plan.a_garder.empty() && plan.routes.empty()) return;
  try {
    auto t_marques = marques.ouvrir();
    // The routes table is opened, and created with its schema if absent, only when a route is to
    // be written.
    std::optional<Table> t_routes;
    if (!plan.routes.empty())
      t_routes.emplace(Table::open_or_create(platform::resolve_path(marques.dossier_donnees(), "bd/routes.db"),
                                             routes::schema_routes()));
    TableTransaction tx_marques(t_marques);
    std::optional<TableTransaction> tx_routes;
    if (t_routes) tx_routes.emplace(*t_routes);
    // A name taken meanwhile by another program fails on the key: the
    // transaction then drops every record of this import.
    for (const auto& m : plan.nouvelles) ecrire_marque(t_marques, m);
    // Under the locks, what was decided from the tables still holds: the
    // reused marks are there and no route took a planned name meanwhile.
    for (const auto& nom : plan.reutilisees) {
      // Each reused mark is looked up by name; an empty result means another program deleted it
      // after planning.
      t_marques.set_filter({{"Nom_court", nom}});
      if (t_marques.is_empty()) throw ErreurGpx("Importation GPX annulée : la marque " + nom + " a disparu");
      // Only stored virtual marks are edited; the other reused marks are just checked.
      if (!plan.a_garder.count(nom)) continue;
      t_marques.edit();
      t_marques.set_float("Virtuel", 0);
      t_marques.post();
    }
    // Lifts the last name filter left by the loop above.
    t_marques.clear_filter();
    if (t_routes) {
      std::set<std::string> prevues;
      for (const auto& r : plan.routes) prevues.insert(r.nom);
      // Scans every stored route point: any planned route name now present aborts the import.
      for (t_routes->first(); !t_routes->eof(); t_routes->next())
        if (const auto nom = t_routes->as_string("nom"); prevues.count(nom))
          throw ErreurGpx("Importation GPX annulée : la route " + nom + " vient d'être créée");
    }
    for (const auto& r : plan.routes) {
      for (std::size_t i = 0; i < r.points.size(); ++i) {
        t_routes->append();
        t_routes->set_string("nom", r.nom);
        t_routes->set_string("nom_court", r.points[i]);
        // The 0-based position of the mark in the route, stored as a float, gives the order of its
        // points.
        t_routes->set_float("index", static_cast<double>(i));
        t_routes->post();
      }
    }
    // Marks first: a route never names a mark that is not stored.
    tx_marques.commit();
    if (tx_routes) tx_routes->commit();
  } catch (const platform::TableError& e) {
    // Table failures reach the caller as ErreurGpx, like every other reason the import stops.
    throw ErreurGpx(std::string("Importation GPX annulée : ") + e.what());
  }
}

}  // namespace

std::string RapportImport::texte() const {
  std::ostringstream s;
  // The import counts as complete only with no refused entry and no track in the file.
  s << (complet() ? "Importation GPX effectuée" : "Importation GPX incomplète") << " : " << marques
    << " marque(s), " << routes << " route(s)";
  if (traces) s << ", " << traces << " trace(s) non importée(s)";
  s << '\n';
  for (const auto& l : refus) s << l << '\n';
  for (const auto& l : notes) s << l << '\n';
  return s.str();
}

// Waypoints are planned before routes, so a route point can reuse a waypoint of the same file.
RapportImport importer_gpx(const DocumentGpx& d, navdata::Marques& marques) {
  doublons(d);
  RapportImport rapport;
  rapport.traces = d.traces;
  Planificateur p(marques, rapport);
  for (std::size_t i = 0; i < d.points.size(); ++i) p.point(d.points[i], i + 1);
  for (const auto& r : d.routes) p.route(r);
  ecrire(p.plan(), marques);
  // Set only after ecrire returns; when writing throws, no report reaches the caller.
  rapport.routes = static_cast<int>(p.plan().routes.size());
  return rapport;
}

std::string lire_fichier(const std::filesystem::path& fichier) {
  std::error_code ec;
  // The size is read before allocating, so a file over kTailleMaxFichier is never loaded.
  const auto taille = std::filesystem::file_size(fichier, ec);
  if (ec) throw ErreurGpx("Fichier illisible : " + fichier.string());
  if (taille > kTailleMaxFichier) throw ErreurGpx("Fichier trop grand : " + fichier.string());
  std::ifstream f(fichier, std::ios::binary);
  std::string texte(static_cast<std::size_t>(taille), '\0');
  // A file that shrank after its size was taken makes the read fail, and the file is reported
  // unreadable.
  if (!f.read(texte.data(), static_cast<std::streamsize>(taille)))
    throw ErreurGpx("Fichier illisible : " + fichier.string());
  return texte;
}

RapportImport importer_fichier_gpx(const std::filesystem::path& fichier, navdata::Marques& marques) {
  return importer_gpx(lire_gpx(lire_fichier(fichier)), marques);
}

}  // namespace corvel::alvo::gpx
