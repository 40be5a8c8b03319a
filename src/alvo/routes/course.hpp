#pragma once
// The displayed route: the ordered waypoints the user builds on the chart,
// each a mark's name and the mark's position copied when it was added or
// loaded. The route's name is kept by the dialogs, not here.
#include <string>
#include <string_view>
#include <vector>

#include "alvo/navdata/marques.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::routes {

inline constexpr int kMaxWaypoints = 2000;

class t_course {
 public:
  int count() const { return static_cast<int>(noms_.size()); }
  const std::vector<std::string>& noms() const { return noms_; }
  const std::vector<shared::t_position>& positions() const { return positions_; }

  // Appends the mark `nom` at its stored position. False, with nothing
  // changed, when the mark is missing or the route is full.
  bool ajouter_wp(const navdata::Marques& m, std::string_view nom);
  // Inserts the mark after the k-th waypoint (k = 1 ... count; k = count
  // appends). False, with nothing changed, when the mark is missing, the
  // route is full or k is outside 1 ... count.
  bool inserer_wp(const navdata::Marques& m, std::string_view nom, int k);
  // Removes the first waypoint of that name; false when there is none.
  bool retirer_wp(std::string_view nom);
  // Moves the first waypoint of that name (its mark was dragged); false when
  // there is none.
  bool deplacer_wp(std::string_view nom, const shared::t_position& p);
  bool route_contient(std::string_view nom) const;
  void vider();

  // Takes a whole route at once (a stored route being loaded). Throws
  // std::invalid_argument, with nothing changed, when the two lists differ in
  // length or hold more than kMaxWaypoints waypoints.
  void remplacer(std::vector<std::string> noms, std::vector<shared::t_position> positions);

 private:
  bool placer(const navdata::Marques& m, std::string_view nom, int index);

  std::vector<std::string> noms_;
  std::vector<shared::t_position> positions_;
};

}  // namespace corvel::alvo::routes
