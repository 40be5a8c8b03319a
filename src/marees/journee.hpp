#pragma once
// The day table: the height of every minute 0 to 1440 of a day with its trend,
// and the day's high and low waters read from it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "marees/tsmar.hpp"

namespace corvel::marees {

inline constexpr int kMinutesJour = 1441;

enum class Tendance : std::uint8_t { Etale = 0, Baisse = 1, Monte = 2 };

struct JourMaree {
  std::array<double, kMinutesJour> hauteurs{};        // metres
  std::array<Tendance, kMinutesJour> tendances{};     // after the level runs are settled
};

// Heights at x = 0, 1/60 ... 24 h and their trends (`init_maree_du_jour`).
JourMaree calculer_journee(const Predicteur& p);
// The trends of a column of heights: each against the one before (the first
// is level), then the level runs settled (`regler_etales`).
void calculer_tendances(JourMaree& j);
// A trailing level run takes the last trend before it; then every level
// minute, from the end backwards, takes the trend of the minute after it.
void regler_etales(std::array<Tendance, kMinutesJour>& t);

// Which minute of a flat top (or bottom) is the extreme: the first minute
// that no longer rises (or falls), or the middle of the run of equal
// centimetres at the turn.
enum class RegleExtreme { PremiereMinute, MilieuPalier };

struct Extreme {
  int minute = -1;  // -1: none in the day
  double hauteur = 0;
  bool present() const { return minute >= 0; }
};

struct Extremes {
  Extreme pm1, pm2, bm1, bm2;
};

Extremes trouver_extremes(const JourMaree& j, RegleExtreme regle);

// The extremes present, in time order.
struct ExtremeDuJour {
  bool pleine_mer = false;
  int minute = 0;
  double hauteur = 0;
};
std::vector<ExtremeDuJour> en_ordre(const Extremes& e);

// Minutes between the two high waters, or else between the two low waters;
// nothing when the day has neither pair.
std::optional<int> intervalle(const Extremes& e);

}  // namespace corvel::marees
