#include "alvo/vectorielle/orthodromie_vue.hpp"

#include <cmath>

#include "shared/navigation.hpp"

namespace corvel::alvo::vectorielle {

namespace {

constexpr double kPasLong = 20.0;  // NM
constexpr double kPasCourt = 0.1;  // NM, on either side of the 180th meridian
constexpr int kPasMaxi = 100000;   // a path that would not converge stops

// Opposite signs across the 180th meridian; Greenwich is crossed as any meridian.
bool signes_opposes(double l1, double l2) { return (l1 < 0.0) != (l2 < 0.0) && std::fabs(l1 - l2) > 180.0; }

}  // namespace

QPainterPath chemin_orthodromique_vue(const Cartographie& carto, const t_position& a, const t_position& b) {
  QPainterPath chemin(carto.geo_vers_ecran(a).p);
  DistanceCapVue dc = distance_et_cap_vue(a, b, carto);
  t_position courant = a;
  double pas = signes_opposes(a.longitude, b.longitude) ? kPasCourt : kPasLong;
  for (int n = 0; 2.0 * pas < dc.distance && n < kPasMaxi; ++n) {
    const t_position suivant = shared::estime(courant, {pas, static_cast<double>(dc.cap)});
    const QPointF p = carto.geo_vers_ecran(suivant).p;
    // Across the 180th meridian of a view that does not span it the pen lifts.
    if (signes_opposes(courant.longitude, suivant.longitude) && !carto.traverse_180())
      chemin.moveTo(p);
    else
      chemin.lineTo(p);
    courant = suivant;
    dc = distance_et_cap_vue(courant, b, carto);
    pas = signes_opposes(courant.longitude, b.longitude) ? kPasCourt : kPasLong;
  }
  chemin.lineTo(carto.geo_vers_ecran(b).p);
  return chemin;
}

}  // namespace corvel::alvo::vectorielle
