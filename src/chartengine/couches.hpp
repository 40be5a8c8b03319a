#pragma once
// The chart's layer switches and the drawing settings that go with them.
#include <array>
#include <string_view>

namespace corvel::chartengine {

enum class Couche {
  grille, limites, etiquettes_profondeur, secteurs_feux, amers, marees_courants, profondeurs,
  sondes, nature_fond, ports, zones_prudence, routes, feux, balises, noms
};
inline constexpr std::size_t kNombreCouches = 15;

struct Reglages {
  std::array<int, kNombreCouches> couches{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Safety contour in metres; -1: none chosen, 10 m is drawn.
  int profondeur_reference = -1;

  bool montre(Couche c) const { return couches[static_cast<std::size_t>(c)] > 0; }
  double contour_securite() const { return profondeur_reference < 0 ? 10.0 : profondeur_reference; }
};

// The S-57 classes each switch shows or hides; classes in no list are always
// drawn (land, depth areas' outlines, coastline, dangers).
std::string_view couche_de_classe_texte(Couche c);
// The switch that governs `classe`, if any.
bool couche_de_classe(std::string_view classe, Couche& c);

}  // namespace corvel::chartengine
