#pragma once
// Marks and stored routes out to GPX: each mark a "wpt" (name, position,
// text as "desc", icon as "sym", layer as "type"), each route a "rte" whose
// "rtept" follow the waypoints in order.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alvo/gpx/gpx.hpp"
#include "alvo/navdata/marques.hpp"

namespace corvel::alvo::gpx {

// The marks of the layers `calque_retenu` keeps, in name order, then the
// stored routes `routes` in the order given. Throws ErreurGpx for a route that
// is not stored or cannot be loaded (a mark of it missing).
DocumentGpx document_export(navdata::Marques& marques, const std::function<bool(int)>& calque_retenu,
                            const std::vector<std::string>& routes);

// Every layer but the targets' (AIS and radar marks are of the moment).
bool hors_cibles(int calque);

// Writes the document in place of `fichier` (never half written).
void ecrire_fichier_gpx(const std::filesystem::path& fichier, const DocumentGpx& d);

}  // namespace corvel::alvo::gpx
