#include "approche/projection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "approche/geometrie.hpp"

namespace corvel::approche {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
// Latitudes beyond this have no Mercator ordinate.
constexpr double kLatitudeMaxi = 89.5;

double ordonnee(double latitude) {
  const double phi = std::clamp(latitude, -kLatitudeMaxi, kLatitudeMaxi) * kRad;
  return kRayonSphere * std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0));
}

}  // namespace

Projection::Projection(const t_position& navire, double s, int largeur, int hauteur, double cap_fond)
    : navire_(navire),
      s_(s > 0 ? s : 0.1),
      largeur_(std::max(1, largeur)),
      hauteur_(std::max(1, hauteur)),
      cap_(normaliser_relevement(cap_fond)) {
  y0_ = ordonnee(navire.latitude);
  const double sud = ordonnee(navire.latitude - s_ / 60.0);
  ky_ = hauteur_ / std::max(1e-9, y0_ - sud);
  const double est_milles = largeur_ / hauteur_ * s_;
  const double c = std::max(1e-9, std::cos(std::clamp(navire.latitude, -kLatitudeMaxi, kLatitudeMaxi) * kRad));
  const double est_metres = kRayonSphere * (est_milles / (60.0 * c)) * kRad;
  kx_ = largeur_ / est_metres;
}

Point Projection::nord_haut(const t_position& p) const {
  const double x = kRayonSphere * ecart_longitude(navire_.longitude, p.longitude) * kRad * kx_;
  const double y = (ordonnee(p.latitude) - y0_) * ky_;
  return {largeur_ / 2.0 + x, hauteur_ / 2.0 - y};
}

Point Projection::ecran(const t_position& p) const {
  const Point n = nord_haut(p);
  const Point c = centre();
  const double dx = n.x - c.x, dy = n.y - c.y;
  const double a = cap_ * kRad;
  const Point tourne{c.x + dx * std::cos(a) + dy * std::sin(a), c.y - dx * std::sin(a) + dy * std::cos(a)};
  return raccourcir(c, tourne);
}

bool Projection::dans_vue(const Point& p) const { return p.x >= 0 && p.y >= 0 && p.x <= largeur_ && p.y <= hauteur_; }

Point raccourcir(const Point& o, const Point& p, double limite) {
  const double dx = p.x - o.x, dy = p.y - o.y;
  const double m = std::max(std::fabs(dx), std::fabs(dy));
  if (!(m > limite)) return p;
  const double f = limite / m;
  return {o.x + dx * f, o.y + dy * f};
}

}  // namespace corvel::approche
