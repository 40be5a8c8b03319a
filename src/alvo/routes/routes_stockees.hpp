#pragma once
// The stored routes, "bd/routes.db" below the marks store's data directory:
// one record per waypoint ("nom" the route, "nom_court" the mark, "index" its
// place from 0). Reading never relies on record order; "index" places each
// waypoint. Changes to the routes table are made in one transaction; the mark
// changes that follow (saved marks no longer virtual, route marks no longer
// used) come after its commit, so a failure never leaves a route half
// written. Table failures raise platform::TableError.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alvo/navdata/marques.hpp"
#include "alvo/routes/course.hpp"

namespace corvel::alvo::routes {

// Status texts of the dialogs.
inline constexpr std::string_view kPasDeRouteASauver = "Il n'existe pas de route à sauvegarder";
inline constexpr std::string_view kRouteExistante =
    "Route éxistante. Effectuez la fonction supprimer une route en base de données";
inline constexpr std::string_view kNomIncorrect = "Nom de route incorrecte";
inline constexpr std::string_view kEnregistrementEffectue = "Enregistrement effectué";
inline constexpr std::string_view kPasDeRouteASupprimer = "Pas de route à supprimer";

class RoutesStockees {
 public:
  explicit RoutesStockees(navdata::Marques& marques);

  std::filesystem::path fichier() const;
  bool route_existe(std::string_view nom) const;
  // The route names in record order, a name equal to the one before skipped.
  std::vector<std::string> liste() const;

  // Replaces `c` by the stored route. A name without records gives an empty
  // route and an empty status. A missing mark ("Marque <name> inexistante")
  // or a broken "index" (outside 0 ... 1999, not whole, repeated, or leaving
  // a gap) refuses the load: `c` is left empty and the status says why.
  // True when the status is empty.
  bool charger_route(t_course& c, std::string_view nom, std::string& statut) const;

  // Stores `c` under a new name; false, with the status saying why, for an
  // empty route, an empty name or a name already stored.
  bool sauver_route(const t_course& c, std::string_view nom, std::string& statut);

  // Deletes the stored route and the route marks (layer 10) that neither
  // `affichee` nor another stored route uses. False and "Pas de route à
  // supprimer" when no record had that name.
  bool supprimer_route(std::string_view nom, std::string& statut, const t_course& affichee);

  // "Enregistrer la route ": sauver_route, or when the name exists, replaces
  // the stored route by `c` in one transaction, keeping the route marks both
  // versions share and deleting the old-only route marks that nothing else
  // uses. On any failure the old route stays whole.
  bool enregistrer_route(const t_course& c, std::string_view nom, std::string& statut);

 private:
  // Clears "Virtuel" on the saved waypoints' marks and deletes the route
  // marks of routes that were never saved.
  void marques_enregistrees(const std::vector<std::string>& noms);
  // Deletes, among the marks of the route's old points, the route marks that
  // neither `affichee` nor another stored route uses (the marks store's
  // own rule, checked again mark by mark).
  void supprimer_marques_route(const std::string& route, const std::vector<std::string>& points,
                               const std::vector<std::string>& affichee);

  navdata::Marques& marques_;
};

}  // namespace corvel::alvo::routes
