/*
 * Finds the minutes from the nearer high water for a minute of the day, and formats them for
 * display.
 */
#include "marees/decalage.hpp"

#include <cstdio>
#include <cstdlib>

namespace corvel::marees {

std::optional<int> decalage_pleine_mer(int m, int pm1, int pm2, int intervalle) {
  if (pm1 < 0) return std::nullopt;
  if (pm2 < 0) pm2 = pm1 + intervalle;
  if (m - pm1 < 385) m += intervalle;
  if (m - pm2 > 335) m -= intervalle;
  // With HW1 300, no HW2 and interval 745: HW2 becomes 1045, minute 600 shifts to 1345, and the
  // result is 1345 − 1045 = 300.
  return m - pm1 > 335 ? m - pm2 : m - pm1;
}

std::optional<int> decalage_pleine_mer(int m, const Extremes& e, int intervalle) {
  return decalage_pleine_mer(m, e.pm1.minute, e.pm2.minute, intervalle);
}

std::string texte_decalage(int minutes) {
  const int a = std::abs(minutes);
  char buf[32];
  std::snprintf(buf, sizeof buf, " %c%2dh %2d mn", minutes < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

}  // namespace corvel::marees
