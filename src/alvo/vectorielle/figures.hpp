#pragma once
// What the vector pane's overlays decide before drawing: the mark under the
// cursor, the approach figure around the active waypoint, the point watched
// ahead of the ship and the verdict of a depth answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "alvo/vectorielle/cartographie.hpp"

namespace corvel::alvo::vectorielle {

// A mark drawn on the pane (name at most 20 characters).
struct MarqueVue {
  std::string nom;
  QPointF point;
};

// The first mark strictly within 10 pixels of `curseur` both ways.
std::optional<std::size_t> toucher_marque(const std::vector<MarqueVue>& marques, QPointF curseur);

// Whether a drop at `arrivee` moves a mark picked at `depart`: within 10
// pixels across and 11 up or down it stays.
bool deplacement_significatif(QPointF depart, QPointF arrivee);

// The approach figure around the active waypoint, in picture pixels.
struct FigureApproche {
  QPointF navire, waypoint, point_route;  // point_route: at distance d on the course over ground
  bool cercle = false;                    // bearing and course differ by more than 1 degree
  QRectF boite_cercle;                    // circle of radius d around the ship
  double angle_depart = 0.0;              // arc from the course point to the waypoint, Qt degrees
  double angle_balayage = 0.0;            // (counter-clockwise positive, the smaller way)
};

// None when the waypoint is farther than `cercle_approche` NM.
std::optional<FigureApproche> figure_approche(const Cartographie& carto, const t_position& navire,
                                              double route_fond, const t_position& waypoint,
                                              double cercle_approche);

// The point `metres` ahead of the ship along its course over ground.
t_position point_devant(const t_position& navire, double route_fond, double metres);

// The verdict of a depth answer (9).
enum class Profondeur { Sure, Haut_fond, Inconnue };
// `depth1` the shallow bound of the depth area at the point ("" when none
// was found), `zone_listee` whether any area was listed there (land without
// a depth area), `securite` the safety depth in metres.
Profondeur juger_profondeur(std::string_view depth1, bool zone_listee, int securite);

// The scale menu: caption, letter, whether shown, in menu (level) order.
struct NiveauEchelle {
  const char* libelle;
  char lettre;
  bool visible;
};
inline constexpr NiveauEchelle kNiveauxEchelle[] = {
    {"26.400.000", 'W', true},         {"13.200.000", 'X', true},       {"8.800.000", 'Y', true},
    {"6.600.000", 'Z', true},          {"1.500.000:5.000.000", 'A', true}, {"500.000:1.500.000", 'B', true},
    {"150.000:500.000", 'C', true},    {"50.000:150.000", 'D', true},   {"15.000:50.000", 'E', true},
    {"5.000:15.000", 'F', true},       {"1.500:5.000", 'G', true},      {"500.1.500", 'H', false},
    {"150:500", 'I', false},           {"Zoom image", 'J', true}};
inline constexpr int kNombreNiveaux = 14;

// "LevelS" as a menu index; none for a text that is not 0 ... 13.
std::optional<int> niveau_echelle(std::string_view level_s);

}  // namespace corvel::alvo::vectorielle
