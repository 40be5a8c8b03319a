#pragma once
// The first free generated name: a prefix letter followed by 1, 2, 3 ...
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvel::alvo::navdata {

class Marques;

// prefix + n for the smallest n >= 1 for which `existe` is false.
std::string nom_libre(std::string_view prefixe, const std::function<bool(std::string_view)>& existe);

// The suite's rule: "M" and "P" are marks, "R" routes of "bd/routes.db" (field
// "nom"), "L" drawings of "dessin.db" (field "Nom"); any other prefix gives
// prefix + "1". A routes or drawings table that does not exist holds no name.
std::string nom_libre(std::string_view prefixe, const Marques& marques);

}  // namespace corvel::alvo::navdata
