#pragma once
// The Mercator plane on which scanned charts are calibrated by their four
// edges: a sphere of radius 6378388 m, with the degrees-per-radian constant
// the catalogue's edges were computed with.
namespace corvel::alvo::charts {

inline constexpr double kRayonMercator = 6378388.0;
inline constexpr double kDegresParRadian = 57.295779;

// Easting of a longitude (decimal degrees), metres.
double mercator_x(double longitude);
// Northing of a latitude (decimal degrees), metres; finite at the poles.
double mercator_y(double latitude);
double mercator_latitude(double y);
double mercator_longitude(double x);

// Easting of the 180th meridian.
double mercator_x180();

}  // namespace corvel::alvo::charts
