#pragma once
// The chart engine's plane: a spherical Mercator on the sphere of radius
// 6378388 m, the one the chart pane uses to turn the ports' and corners'
// coordinates back into degrees, so that overlays register exactly.
namespace corvel::chartengine {

inline constexpr double kRayonSphere = 6378388.0;
// Screen pixels are 0.25 mm: 4000 of them make a metre of screen.
inline constexpr double kPixelsParMetre = 4000.0;

struct PointMercator {
  double est = 0.0;   // metres east of Greenwich
  double nord = 0.0;  // metres north of the equator
};

struct PointGeo {
  double latitude = 0.0;
  double longitude = 0.0;
};

// Latitudes are held inside +-89.5 degrees, where the plane stays finite.
PointMercator degres_vers_mercator(double latitude, double longitude);
PointGeo mercator_vers_degres(const PointMercator& p);

}  // namespace corvel::chartengine
