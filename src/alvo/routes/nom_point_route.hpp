#pragma once
// Route marks: the points clicked on an empty place of the chart while a
// route is being built. Each one becomes a mark of layer 10 named after the
// route and a counter, kept virtual until a route using it is saved.
#include <cstddef>
#include <string>
#include <string_view>

#include "alvo/navdata/marques.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::routes {

inline constexpr std::size_t kLongueurNom = 20;  // names of marks and routes

// `texte` cut to at most `caracteres` UTF-8 characters, never inside one.
std::string couper_caracteres(std::string_view texte, std::size_t caracteres);

struct PointRoute {
  std::string nom;           // free, at most 20 characters
  int compteur_suivant = 1;  // where the next search starts
};

// route + "_" + n for the first n >= compteur whose name no mark holds. The
// name always fits the table's 20 characters: when route + "_" + n would not,
// the route part is shortened, never the counter, so that two counters never
// give one name and an existing mark is never taken for a free one.
PointRoute nom_point_route(std::string_view route, int compteur, const navdata::Marques& marques);

// Makes the route mark for a click at `position`: a new record (never an
// existing one rewritten) of layer 10, "Virtuel" = 1, icon "icon/mark4.bmp"
// of the data directory, with the position texts. The name is chosen and the
// record appended under one lock of the marks table.
PointRoute creer_point_route(navdata::Marques& marques, std::string_view route, int compteur,
                             const shared::t_position& position);

}  // namespace corvel::alvo::routes
