#include "marees/journee.hpp"

#include <algorithm>
#include <utility>

namespace corvel::marees {

JourMaree calculer_journee(const Predicteur& p) {
  JourMaree j;
  for (int i = 0; i < kMinutesJour; ++i) j.hauteurs[i] = p.hauteur(i / 60.0);
  calculer_tendances(j);
  return j;
}

void calculer_tendances(JourMaree& j) {
  j.tendances[0] = Tendance::Etale;
  for (int i = 1; i < kMinutesJour; ++i) {
    const double a = j.hauteurs[i - 1], b = j.hauteurs[i];
    j.tendances[i] = b > a ? Tendance::Monte : b < a ? Tendance::Baisse : Tendance::Etale;
  }
  regler_etales(j.tendances);
}

void regler_etales(std::array<Tendance, kMinutesJour>& t) {
  int fin = kMinutesJour - 1;
  while (fin >= 0 && t[fin] == Tendance::Etale) --fin;
  if (fin < 0) return;  // a flat day keeps its level trends
  for (int i = fin + 1; i < kMinutesJour; ++i) t[i] = t[fin];
  for (int i = fin - 1; i >= 0; --i)
    if (t[i] == Tendance::Etale) t[i] = t[i + 1];
}

namespace {

// The last minute searched for a turn: an extreme at minute 1440 belongs to
// the next day.
constexpr int kDerniereMinute = kMinutesJour - 2;

// The first minute at or after `depuis` that is not of trend `sens` and
// follows a run of it; -1 when none within the day.
int fin_de_course(const std::array<Tendance, kMinutesJour>& t, Tendance sens, int depuis) {
  int i = depuis;
  while (i <= kDerniereMinute && t[i] != sens) ++i;
  if (i > kDerniereMinute) return -1;
  while (i <= kDerniereMinute && t[i] == sens) ++i;
  return i > kDerniereMinute ? -1 : i;
}

Extreme placer(const JourMaree& j, int k, RegleExtreme regle) {
  if (k < 0) return {};
  if (regle == RegleExtreme::MilieuPalier) {
    // The turn's height is held from k - 1 to the last equal minute.
    const int debut = k - 1;
    int fin = debut;
    while (fin + 1 < kMinutesJour && j.hauteurs[fin + 1] == j.hauteurs[debut]) ++fin;
    k = debut + (fin - debut) / 2;
  }
  return {k, j.hauteurs[k]};
}

}  // namespace

Extremes trouver_extremes(const JourMaree& j, RegleExtreme regle) {
  Extremes e;
  const int pm1 = fin_de_course(j.tendances, Tendance::Monte, 0);
  const int pm2 = pm1 < 0 ? -1 : fin_de_course(j.tendances, Tendance::Monte, pm1);
  const int bm1 = fin_de_course(j.tendances, Tendance::Baisse, 0);
  const int bm2 = bm1 < 0 ? -1 : fin_de_course(j.tendances, Tendance::Baisse, bm1);
  e.pm1 = placer(j, pm1, regle);
  e.pm2 = placer(j, pm2, regle);
  e.bm1 = placer(j, bm1, regle);
  e.bm2 = placer(j, bm2, regle);
  return e;
}

std::vector<ExtremeDuJour> en_ordre(const Extremes& e) {
  std::vector<ExtremeDuJour> v;
  for (const auto& [pm, x] : {std::pair{true, e.pm1}, {true, e.pm2}, {false, e.bm1}, {false, e.bm2}})
    if (x.present()) v.push_back({pm, x.minute, x.hauteur});
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.minute < b.minute; });
  return v;
}

std::optional<int> intervalle(const Extremes& e) {
  if (e.pm1.present() && e.pm2.present()) return e.pm2.minute - e.pm1.minute;
  if (e.bm1.present() && e.bm2.present()) return e.bm2.minute - e.bm1.minute;
  return std::nullopt;
}

}  // namespace corvel::marees
