#pragma once
// Bearing and distance between two positions, and the great-circle path as
// drawn on the chart by every overlay.
#include <vector>

#include "shared/types.hpp"

class QPainter;

namespace corvel::alvo::charts {

struct t_carte;

struct DistanceCap {
  double distance = 0.0;  // nautical miles
  int cap = 0;            // initial course, whole degrees
};

// Great-circle distance and initial course. Below 0.001 NM the course comes
// from the two points' pixels on `carte`.
DistanceCap distance_et_cap(const shared::t_position& a, const shared::t_position& b, const t_carte& carte);

// One vertex of a drawn path: the pen draws to it when `trait`, else moves.
struct SommetTrace {
  int x = 0;
  int y = 0;
  bool trait = true;
};

// The vertices of the great-circle path from A to B in view pixels (bounded
// to +-4000): steps of 20 NM, of 0.1 NM near the 180th meridian. A step that
// crosses the 180th meridian is a pen move, unless the chart itself spans it.
std::vector<SommetTrace> chemin_orthodromique(const t_carte& carte, const shared::t_position& a,
                                              const shared::t_position& b);

// Draws that path with the painter's current pen.
void ligne_orthodromique(const t_carte& carte, const shared::t_position& a, const shared::t_position& b,
                         QPainter& painter);

}  // namespace corvel::alvo::charts
