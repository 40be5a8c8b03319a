#pragma once
// The pictures of the ten tabs, drawn here: boats, configuration, alarm box,
// logs, weather, engines, energy, route, fold beside the approach display,
// fold.
#include <QIcon>

namespace corvel::repetiteurs {

inline constexpr int kNombreOnglets = 10;
QIcon icone_onglet(int onglet, int cote = 32);
// The alert picture shown beside the boat name (Image3).
QPixmap image_alerte(int cote = 20);

}  // namespace corvel::repetiteurs
