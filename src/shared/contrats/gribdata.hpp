#pragma once
// The wind field the GRIB viewer leaves for alvo_exe: one table in the data
// directory itself, one record per grid point.
#include <string_view>

namespace corvel::contrats::gribdata {

inline constexpr std::string_view kFichier = "gribdata.db";
inline constexpr std::string_view kLatitude = "Latitude";    // degrees, north positive
inline constexpr std::string_view kLongitude = "Longitude";  // degrees in [-180, 180], east positive
inline constexpr std::string_view kX = "X";                  // knots towards the east (where the wind blows)
inline constexpr std::string_view kY = "Y";                  // knots towards the north
inline constexpr std::string_view kVitesse = "Vitesse";      // knots

}  // namespace corvel::contrats::gribdata
