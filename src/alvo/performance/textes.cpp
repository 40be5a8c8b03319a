/*
 * Turns the own ship's vectors and the polar's target speed into the strings of the performance
 * view; texte_angle gives the side and off-bow angle, textes_performance fills every field.
 */
#include "alvo/performance/textes.hpp"

#include <cmath>
#include <numbers>

#include "shared/decimal_text.hpp"

namespace corvel::alvo::performance {

namespace {

std::string g(double v) { return shared::format_general(v); }

// std::fmod keeps the sign of its first argument, so -30 gives -30 and is shifted to 330.
double dans_360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

}  // namespace

std::string texte_angle(double vitesse, double direction, double cap) {
  const double a = dans_360(direction - cap);
  // Past 180 the wind is on port: direction 300 with heading 0 gives a = 300, shown "Bab 60°".
  if (a > 180.0) return g(vitesse) + " nd Bab " + g(std::round(360.0 - a)) + "°";
  return g(vitesse) + " nd Trib " + g(a) + "°";
}

TextesPerformance textes_performance(const ownship::t_navire& n, const Grille& grille, std::optional<double> angle_wp) {
  TextesPerformance t;
  t.route_fond = g(n.fond.longueur) + " nd  au " + g(n.fond.direction) + "°";
  t.route_surface = g(n.surface.longueur) + " nd au " + g(n.surface.direction) + "°";
  t.courant = g(n.courant.longueur) + " nd au " + g(n.courant.direction) + "°";
  t.vent_reel = g(n.vent_reel.longueur) + " nd au " + g(n.vent_reel.direction) + "°";
  t.angle_vent_reel = texte_angle(n.vent_reel.longueur, n.vent_reel.direction, n.surface.direction);
  t.angle_vent_apparent = texte_angle(n.vent_apparent.longueur, n.vent_apparent.direction, n.surface.direction);
  const double cible = VitesseCible(grille, n.vent_reel.longueur, n.vent_reel.direction, n.surface.direction);
  t.cible = g(cible);
  // Left empty for a zero target, which would divide by zero; surface 6 nd against target 8 nd
  // shows "( 75% )".
  if (cible != 0.0) t.performance = "  ( " + g(std::round(n.surface.longueur / cible * 100.0)) + "% )";
  if (angle_wp && n.fond.longueur != 0.0) {
    // Rounded to hundredths: 60° off the waypoint at 6 nd gives 3, shown with "(50%)" of the speed
    // over ground.
    const double vmg = std::round(std::cos(*angle_wp * std::numbers::pi / 180.0) * n.fond.longueur * 100.0) / 100.0;
    t.vmg_wp = g(vmg) + "  (" + g(std::round(vmg / n.fond.longueur * 100.0)) + "%)";
  }
  t.profondeur = g(n.sondeur) + " m";
  return t;
}

}  // namespace corvel::alvo::performance
