/*
 * Stateless helpers for the vector pane's overlays: a hit test and a drop threshold in picture
 * pixels, and the approach figure built by projecting the ship, the waypoint and dead-reckoned
 * points through a Cartographie. They also give the point a distance in metres ahead of the ship
 * and parse the depth and scale-level answers.
 */
#include "alvo/vectorielle/figures.hpp"

#include <cctype>
#include <cmath>

#include "shared/navigation.hpp"

namespace corvel::alvo::vectorielle {

namespace {

constexpr double kToucher = 10.0;          // pixels, both ways, strictly
constexpr double kDeplacementX = 10.0;     // a drop this close does not move
constexpr double kDeplacementY = 11.0;
constexpr double kEcartCercle = 1.0;       // degrees between bearing and course
constexpr double kMetresParMille = 1852.0;

}  // namespace

std::optional<std::size_t> toucher_marque(const std::vector<MarqueVue>& marques, QPointF curseur) {
  for (std::size_t i = 0; i < marques.size(); ++i) {
    const QPointF d = marques[i].point - curseur;
    // Strict on both axes: a mark exactly 10 pixels away misses, and the first hit in vector order
    // wins.
    if (std::fabs(d.x()) < kToucher && std::fabs(d.y()) < kToucher) return i;
  }
  return std::nullopt;
}

bool deplacement_significatif(QPointF depart, QPointF arrivee) {
  const QPointF d = arrivee - depart;
  // Example: a drop 10 pixels across and 11 down stays put; 10.5 across moves the mark.
  return std::fabs(d.x()) > kDeplacementX || std::fabs(d.y()) > kDeplacementY;
}

std::optional<FigureApproche> figure_approche(const Cartographie& carto, const t_position& navire,
                                              double route_fond, const t_position& waypoint,
                                              double cercle_approche) {
  const DistanceCapVue dc = distance_et_cap_vue(navire, waypoint, carto);
  if (dc.distance > cercle_approche) return std::nullopt;
  FigureApproche f;
  f.navire = carto.geo_vers_ecran(navire).p;
  f.waypoint = carto.geo_vers_ecran(waypoint).p;
  // Projected at the waypoint's distance along the course over ground, so both points lie on the
  // same circle around the ship.
  f.point_route = carto.geo_vers_ecran(shared::estime(navire, {dc.distance, route_fond})).p;
  // Brought into (-180, 180]: bearing 10 with course 350 gives fmod -340, then +360, so 20.
  double ecart = std::fmod(dc.cap - route_fond, 360.0);
  if (ecart > 180.0) ecart -= 360.0;
  if (ecart <= -180.0) ecart += 360.0;
  if (std::fabs(ecart) > kEcartCercle) {
    f.cercle = true;
    // Points d√2 away to the north-west and south-east are the corners of the square around the
    // circle of radius d.
    const double diagonale = dc.distance * std::sqrt(2.0);
    const QPointF hg = carto.geo_vers_ecran(shared::estime(navire, {diagonale, 315.0})).p;
    const QPointF bd = carto.geo_vers_ecran(shared::estime(navire, {diagonale, 135.0})).p;
    f.boite_cercle = QRectF(hg, bd).normalized();
    // Compass bearings turn clockwise from north; Qt's angles counter-clockwise from east.
    f.angle_depart = 90.0 - route_fond;
    // Negated for Qt: a waypoint 20 degrees clockwise of the course sweeps -20, from the course
    // point toward the waypoint.
    f.angle_balayage = -ecart;
  }
  return f;
}

t_position point_devant(const t_position& navire, double route_fond, double metres) {
  return shared::estime(navire, {metres / kMetresParMille, route_fond});
}

Profondeur juger_profondeur(std::string_view depth1, bool zone_listee, int securite) {
  // No bound: a listed area without depth (land) is shallow, nothing listed is unknown.
  if (depth1.empty()) return zone_listee ? Profondeur::Haut_fond : Profondeur::Inconnue;
  std::size_t i = 0;
  while (i < depth1.size() && std::isdigit(static_cast<unsigned char>(depth1[i]))) ++i;
  // A negative bound is a drying area: always too shallow.
  if (i == 0) return depth1.front() == '-' ? Profondeur::Haut_fond : Profondeur::Inconnue;
  int d = 0;
  // Only leading digits count ("12.5" reads 12), and accumulation stops once d reaches 100000.
  for (std::size_t k = 0; k < i && d < 100000; ++k) d = d * 10 + (depth1[k] - '0');
  // Equal counts as shallow: with securite 5, "5" is Haut_fond and "6" is Sure.
  return securite >= d ? Profondeur::Haut_fond : Profondeur::Sure;
}

std::optional<int> niveau_echelle(std::string_view level_s) {
  // One or two digits only: "7" and "13" give an index, while "14", "" and "007" give none.
  if (level_s.empty() || level_s.size() > 2) return std::nullopt;
  int n = 0;
  for (const char c : level_s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n < kNombreNiveaux ? std::optional<int>(n) : std::nullopt;
}

}  // namespace corvel::alvo::vectorielle
