#pragma once
// The GRIB wind arrows on a view: from each grid point inside, a line to the
// point moved by -X horizontally and +Y vertically (towards where the wind
// comes from), labelled with the rounded speed.
#include <QPainter>
#include <QPoint>

#include <functional>
#include <set>
#include <optional>
#include <vector>

#include "alvo/grib/champ_grib.hpp"

namespace corvel::alvo::grib {

// The view's own conversion: the pixel of a position, nothing when outside.
using VersPixel = std::function<std::optional<QPoint>(const shared::t_position&)>;

// Where grid points lie closer on the view than this (a world map under a
// fine grid), one arrow per square of this side is drawn, the first in
// table order: the labels stay readable.
inline constexpr int kEcartFlechesPx = 28;

// Draws the arrows with the painter; returns how many were drawn.
int dessiner_fleches(QPainter& painter, const std::vector<PointGrib>& champ, const VersPixel& vers_pixel,
                     int ecart = kEcartFlechesPx);

}  // namespace corvel::alvo::grib
