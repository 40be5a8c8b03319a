#pragma once
// The great-circle path between two positions on the vector pane: 20 NM
// steps, 0.1 NM near the 180th meridian, the pen lifted where the path
// crosses it. Vertices are exact pixels; the painter clips far ones.
#include <QPainterPath>

#include "alvo/vectorielle/cartographie.hpp"

namespace corvel::alvo::vectorielle {

QPainterPath chemin_orthodromique_vue(const Cartographie& carto, const t_position& a, const t_position& b);

}  // namespace corvel::alvo::vectorielle
