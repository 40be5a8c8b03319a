#pragma once
// The ten mark layers as the settings keep them: a name (1 to 5 the user's,
// 6 to 10 fixed) and two visibility switches, one for the raster pane and
// one for the vector pane, stored together as "Acalque1" … "Acalque10" =
// raster + 2 × vector.
#include <array>
#include <string>
#include <string_view>

#include "alvo/navdata/calques.hpp"

namespace corvel::platform {
class Registry;
}

namespace corvel::alvo::parametres {

inline constexpr int kNombreCalques = navdata::kDernierCalque;

struct VisibiliteCalque {
  bool raster = false;
  bool vectoriel = false;
  bool operator==(const VisibiliteCalque&) const = default;
};
using Visibilites = std::array<VisibiliteCalque, kNombreCalques>;
using NomsCalques = std::array<std::string, kNombreCalques>;

// 3 for layers 1, 2, 3, 5, 7 and 10, 0 for the others (layer numbers 1..10).
int acalque_defaut(int calque);
// The raster pane for an odd code, the vector pane for a code above 1.
// Codes outside 0..3 are not ours: the layer's default holds.
VisibiliteCalque visibilite(int code, int calque);
int code(VisibiliteCalque v);

// The name of a layer: layers 1 to 5 as given (empty → "Calque n"), 6 to 10
// fixed.
std::string nom_calque(int calque, std::string_view donne);

// Registry values "Acalque1" … "Acalque10" and "Calque1" … "Calque10".
Visibilites lire_visibilites(const platform::Registry& r);
void ecrire_visibilites(platform::Registry& r, const Visibilites& v);
NomsCalques lire_noms(const platform::Registry& r);
void ecrire_noms(platform::Registry& r, const NomsCalques& n);

}  // namespace corvel::alvo::parametres
