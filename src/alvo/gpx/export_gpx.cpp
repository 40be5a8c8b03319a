#include "alvo/gpx/export_gpx.hpp"

#include "alvo/gpx/symboles.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::alvo::gpx {

// Builds a GPX document from the marks and the stored routes, and writes it out in one piece.
// Marks become waypoints whose icon and layer turn into symbol and type. Each requested route is
// loaded by name and its waypoints are copied with name and position only. Failures at either step
// come out as ErreurGpx.
DocumentGpx document_export(navdata::Marques& marques, const std::function<bool(int)>& calque_retenu,
                            const std::vector<std::string>& routes) {
  DocumentGpx d;
  for (const auto& m : marques.toutes()) {
    if (!calque_retenu(m.calque)) continue;
    PointGpx p;
    p.nom = m.nom;
    p.latitude = m.position.latitude;
    p.longitude = m.position.longitude;
    p.description = m.informations;
    p.symbole = symbole_de_icone(m.icone);
    p.type = type_du_calque(m.calque);
    d.points.push_back(std::move(p));
  }
  const routes::RoutesStockees stockees(marques);
  for (const auto& nom : routes) {
    // Checked before loading so that an unknown name gets its own message; the first bad route
    // stops the export and nothing partial is returned.
    if (!stockees.route_existe(nom)) throw ErreurGpx("Route inconnue : " + nom);
    routes::t_course c;
    std::string statut;
    if (!stockees.charger_route(c, nom, statut)) throw ErreurGpx("Route " + nom + " : " + statut);
    RouteGpx r;
    r.nom = nom;
    // Route points get no description, symbol or type, and their texts stay empty: the writer uses
    // only the numbers.
    for (int i = 0; i < c.count(); ++i) {
      PointGpx p;
      p.nom = c.noms()[static_cast<std::size_t>(i)];
      p.latitude = c.positions()[static_cast<std::size_t>(i)].latitude;
      p.longitude = c.positions()[static_cast<std::size_t>(i)].longitude;
      r.points.push_back(std::move(p));
    }
    d.routes.push_back(std::move(r));
  }
  return d;
}

bool hors_cibles(int calque) { return calque != navdata::kCalqueCibles; }

void ecrire_fichier_gpx(const std::filesystem::path& fichier, const DocumentGpx& d) {
  try {
    // ecrire_gpx runs before the file is touched, so its own ErreurGpx passes through here
    // uncaught and the file stays as it was.
    contrats::ecrire_fichier_atomique(fichier, ecrire_gpx(d));
  } catch (const contrats::ErreurEcriture& e) {
    throw ErreurGpx(e.what());
  }
}

}  // namespace corvel::alvo::gpx
