#include "approche/cpa.hpp"

#include <cmath>
#include <numbers>

#include "approche/geometrie.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::approche {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

struct Vec {
  double e = 0, n = 0;
};

Vec vitesse(const Mobile& m) { return {m.vitesse * std::sin(m.route * kRad), m.vitesse * std::cos(m.route * kRad)}; }

// Offset of p from the origin in nautical miles, east and north.
Vec decalage(const t_position& origine, const t_position& p) {
  const double lat_moy = (origine.latitude + p.latitude) / 2.0 * kRad;
  return {ecart_longitude(origine.longitude, p.longitude) * 60.0 * std::cos(lat_moy),
          (p.latitude - origine.latitude) * 60.0};
}

t_position deplacer(const t_position& p, const Vec& d) {
  t_position r;
  r.latitude = p.latitude + d.n / 60.0;
  const double c = std::cos((p.latitude + r.latitude) / 2.0 * kRad);
  double lon = p.longitude + (c > 1e-9 ? d.e / (60.0 * c) : 0.0);
  if (lon > 180.0) lon -= 360.0;
  if (lon <= -180.0) lon += 360.0;
  r.longitude = lon;
  return r;
}

}  // namespace

t_position position_apres(const Mobile& m, double minutes) {
  const Vec v = vitesse(m);
  const double h = minutes / 60.0;
  return deplacer(m.position, {v.e * h, v.n * h});
}

Cpa calculer_cpa(const Mobile& navire, const Mobile& cible) {
  const Vec r = decalage(navire.position, cible.position);
  const Vec vo = vitesse(navire), vt = vitesse(cible);
  const Vec v{vt.e - vo.e, vt.n - vo.n};
  const double v2 = v.e * v.e + v.n * v.n;
  double heures = 0.0;
  if (v2 > 1e-12) heures = -(r.e * v.e + r.n * v.n) / v2;
  Cpa c;
  c.minutes = heures * 60.0;
  c.distance = std::hypot(r.e + v.e * heures, r.n + v.n * heures);
  c.navire = position_apres(navire, c.minutes);
  c.cible = position_apres(cible, c.minutes);
  return c;
}

bool risque_cpa(const Cpa& c, double cpa_mini, double tcpa_maxi) {
  return c.distance < cpa_mini && c.minutes >= 0.0 && c.minutes <= tcpa_maxi;
}

std::string etiquette_cpa(const Cpa& c) {
  return "CPA " + shared::format_fixed(c.distance, 2) + " nm TCPA " + shared::format_fixed(c.minutes, 0) + " min";
}

bool mouvement_connu(double v, double route) {
  return std::isfinite(v) && std::isfinite(route) && v >= 0.0 && v < 102.25 && route >= 0.0 && route < 360.0;
}

}  // namespace corvel::approche
