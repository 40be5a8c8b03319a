#pragma once
// Drawing the cells into a picture: no-data grey, then each cell clipped to
// its coverage, coarsest first, then the graticule.
#include <QPainter>
#include <memory>
#include <vector>

#include "chartengine/cellule.hpp"
#include "chartengine/couches.hpp"
#include "chartengine/vue.hpp"

namespace corvel::chartengine {

// Beyond this many times its compilation scale a cell shows only its coverage.
inline constexpr double kFacteurGeneralisation = 32.0;

void dessiner_carte(QPainter& p, const Vue& vue, const Reglages& reglages,
                    const std::vector<std::shared_ptr<const Cellule>>& cellules);

}  // namespace corvel::chartengine
