#pragma once
// The time from high water that picks the stream-atlas page of the hour.
#include <optional>
#include <string>

#include "marees/journee.hpp"

namespace corvel::marees {

// Minutes from the nearer high water for minute m of the day (negative
// before it), with HW1, HW2 the day's high waters (HW2 < 0: none, taken as
// HW1 + interval) and the interval I. Nothing without a first high water.
std::optional<int> decalage_pleine_mer(int m, int pm1, int pm2, int intervalle);
std::optional<int> decalage_pleine_mer(int m, const Extremes& e, int intervalle);

// " +hh" "h " "mm" " mn": the sign, the whole hours and the minutes, each
// absolute and right-aligned in 2 characters (" + 2h 15 mn").
std::string texte_decalage(int minutes);

// A page drawn for `delat` minutes from high water covers the hour that
// starts there.
constexpr bool page_couvre(int delat, int decalage) { return delat <= decalage && decalage < delat + 60; }

// The offset used for a second search when no page covered the first one:
// moved by one interval towards zero.
constexpr int decalage_rapproche(int decalage, int intervalle) {
  return decalage < 0 ? decalage + intervalle : decalage - intervalle;
}

}  // namespace corvel::marees
