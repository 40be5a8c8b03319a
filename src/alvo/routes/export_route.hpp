#pragma once
// The route text export: the legs of the displayed route written to
// "bd/qrroutes.db" and laid out in "Route.txt" (70 columns, Windows-1252,
// CR LF), which the window then opens.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alvo/routes/course.hpp"

namespace corvel::alvo::charts {
struct t_carte;
}

namespace corvel::alvo::routes {

// One record of "qrroutes.db": the leg from waypoint `nom` to the next one.
// The last waypoint has no leg, only the total; the first has no cumulated
// distance unless it is the only one.
struct Troncon {
  std::string nom;
  std::optional<int> cap;                 // "Cap_a_suivre", whole degrees
  std::optional<double> distance;         // "Distance", NM, two decimals
  std::optional<double> distance_cumulee; // "Distance_cumulée", NM, two decimals
};

// The legs, measured with the charts' distance_et_cap on `carte`.
std::vector<Troncon> troncons_route(const t_course& c, const charts::t_carte& carte);

// The lines of "Route.txt" in UTF-8, each ending in CR LF.
std::string texte_route(const std::vector<Troncon>& troncons);

// Rewrites "bd/qrroutes.db" below `dossier` in one transaction, then writes
// "Route.txt" in `dossier` (replaced whole, never half written). Returns the
// path of "Route.txt". Raises platform::TableError or
// contrats::ErreurEcriture on failure.
std::filesystem::path exporter_route(const t_course& c, const charts::t_carte& carte,
                                     const std::filesystem::path& dossier);

}  // namespace corvel::alvo::routes
