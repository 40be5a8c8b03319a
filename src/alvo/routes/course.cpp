/*
 * Keeps the displayed route as two parallel vectors, names and positions, where index i of one
 * always belongs with index i of the other. Appending and inserting both go through placer, which
 * checks the waypoint cap and looks the mark up in the marks store before touching either vector.
 * Removing and moving search names linearly and act on the first match only. remplacer takes a
 * whole loaded route after checking it.
 */
#include "alvo/routes/course.hpp"

#include <algorithm>
#include <stdexcept>

namespace corvel::alvo::routes {

namespace {

// Returns the index of the first match, or -1. A mark used twice in the route is only ever reached
// at its first place.
std::ptrdiff_t premier(const std::vector<std::string>& noms, std::string_view nom) {
  auto it = std::find(noms.begin(), noms.end(), nom);
  return it == noms.end() ? -1 : it - noms.begin();
}

}  // namespace

bool t_course::ajouter_wp(const navdata::Marques& m, std::string_view nom) {
  // Index count() is the end, so this appends.
  return placer(m, nom, count());
}

bool t_course::inserer_wp(const navdata::Marques& m, std::string_view nom, int k) {
  // k is 1-based and is used directly as the insert index. With 3 waypoints, k = 1 inserts at
  // index 1 (after the first waypoint) and k = 3 inserts at the end. k = 0 is refused, so nothing
  // can go before the first waypoint this way.
  if (k < 1 || k > count()) return false;
  return placer(m, nom, k);
}

bool t_course::placer(const navdata::Marques& m, std::string_view nom, int index) {
  // The cap is checked before the lookup, so a full route refuses even a mark that exists.
  if (count() >= kMaxWaypoints) return false;
  auto marque = m.lire(nom);
  if (!marque) return false;
  // The stored name: a longer name given here only matched its cut form.
  noms_.insert(noms_.begin() + index, marque->nom);
  // Both vectors are changed at the same index, which keeps each name paired with its position.
  positions_.insert(positions_.begin() + index, marque->position);
  return true;
}

bool t_course::retirer_wp(std::string_view nom) {
  const auto i = premier(noms_, nom);
  if (i < 0) return false;
  noms_.erase(noms_.begin() + i);
  positions_.erase(positions_.begin() + i);
  return true;
}

bool t_course::deplacer_wp(std::string_view nom, const shared::t_position& p) {
  const auto i = premier(noms_, nom);
  if (i < 0) return false;
  positions_[static_cast<std::size_t>(i)] = p;
  return true;
}

bool t_course::route_contient(std::string_view nom) const { return premier(noms_, nom) >= 0; }

void t_course::vider() {
  noms_.clear();
  positions_.clear();
}

void t_course::remplacer(std::vector<std::string> noms, std::vector<shared::t_position> positions) {
  // Both checks run before any assignment, so a throw leaves the current route as it was.
  if (noms.size() != positions.size()) throw std::invalid_argument("route : noms et positions en nombres différents");
  if (noms.size() > static_cast<std::size_t>(kMaxWaypoints))
    throw std::invalid_argument("route de plus de " + std::to_string(kMaxWaypoints) + " points");
  noms_ = std::move(noms);
  positions_ = std::move(positions);
}

}  // namespace corvel::alvo::routes
