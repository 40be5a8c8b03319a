#pragma once
// The wind field AlvoGrib leaves in "gribdata.db", and the wind at the grid
// point nearest to a position.
#include <filesystem>
#include <optional>
#include <vector>

#include "shared/types.hpp"

namespace corvel::alvo::grib {

struct PointGrib {
  shared::t_position position;
  double x = 0.0;        // east component of where the wind blows towards, knots
  double y = 0.0;        // north component
  double vitesse = 0.0;  // knots
};

// Every record in table order. Throws platform::TableError when the file is
// missing or is not the table.
std::vector<PointGrib> lire_gribdata(const std::filesystem::path& fichier);

// The direction the wind comes from for a vector blowing towards (x, y):
// (5, 0) gives 270, (0, 5) 180, (-5, 0) 090 and (0, -5) 360.
double direction_vent(double x, double y);

// A point farther than this many grid spacings from the position gives no
// wind: the ship is off the grid.
inline constexpr double kEspacementsMaxi = 1.5;

// The wind of the nearest record (the first in table order among equals) as
// speed and direction it comes from; nothing for an empty field or when the
// nearest record lies beyond kEspacementsMaxi local grid spacings (the
// farthest of that record's four nearest neighbours).
std::optional<shared::t_vecteur> vent_grib(const std::vector<PointGrib>& champ, const shared::t_position& p);

}  // namespace corvel::alvo::grib
