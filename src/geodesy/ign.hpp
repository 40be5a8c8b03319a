#pragma once
// Formulas shared by the datums and the projection families: isometric
// latitude, great normal, geographic <-> cartesian, similarity transformation.
namespace corvel::geodesy {

inline constexpr double kPi = 3.14159265358979323846;
// Bounded iterations everywhere: a point at a singularity must not hang.
inline constexpr int kIterationsMax = 100;

// atanh through one logarithm: absolute accuracy is what the formulas need,
// and it is several times cheaper than std::atanh.
double ArgTh(double x);
// L(phi, e); with e = 0 it is L0(phi).
double LatitudeIsometrique(double phi, double e);
// Inverse of LatitudeIsometrique, iterated to 1e-11.
double LatitudeDepuisIsometrique(double l, double e);
double GrandeNormale(double phi, double a, double e);

struct Cartesien {
  double x = 0, y = 0, z = 0;
};
Cartesien GeographiqueVersCartesien(double phi, double lambda, double h, double a, double e);
// Height 0 is assumed; returns latitude and longitude.
void CartesienVersGeographique(const Cartesien& c, double a, double e, double& phi, double& lambda);

struct Similitude {
  double tx = 0, ty = 0, tz = 0;
  double rx = 0, ry = 0, rz = 0;  // arc-seconds
  double d = 0;                   // parts per million
};
// Position-vector convention, to the pivot.
Cartesien AppliquerSimilitude(const Similitude& s, const Cartesien& c);
// First-order inverse, from the pivot.
Cartesien InverserSimilitude(const Similitude& s, const Cartesien& u);

}  // namespace corvel::geodesy
