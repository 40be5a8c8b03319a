// Trends, level runs and the extremes of a day, on short synthetic days.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "marees/journee.hpp"

namespace corvel::marees {
namespace {

using T = Tendance;

// A day whose first heights are `debut` (centimetres) and whose remaining
// minutes repeat the last one.
JourMaree jour_court(const std::vector<int>& debut) {
  JourMaree j;
  for (int i = 0; i < kMinutesJour; ++i)
    j.hauteurs[i] = debut[std::min<std::size_t>(i, debut.size() - 1)] / 100.0;
  calculer_tendances(j);
  return j;
}

std::string codes(const JourMaree& j, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + static_cast<int>(j.tendances[i]));
  return s;
}

TEST(Tendances, LevelMinutesTakeTheTrendAfterThemAndTheDayEndTakesTheLastOne) {
  struct Cas {
    std::vector<int> hauteurs;
    std::string attendu;  // trends of the first minutes: 2 rising, 1 falling
  };
  const Cas cas[] = {
      {{1, 2, 3, 3, 3, 2, 1}, "2221111111"},  // plateau at the top falls
      {{5, 4, 4, 5, 6}, "1122222222"},        // plateau at the bottom rises
      {{3, 3, 3, 4, 5, 5, 6}, "2222222222"},  // level start and a stall on the flank
      {{1, 2, 3}, "2222222222"},              // the level end of the day keeps rising
      {{7}, "0000000000"},                    // a flat day stays level
  };
  for (const auto& c : cas) {
    const auto j = jour_court(c.hauteurs);
    EXPECT_EQ(codes(j, 10), c.attendu) << c.attendu;
    EXPECT_EQ(j.tendances[kMinutesJour - 1], j.tendances[c.hauteurs.size()]) << c.attendu;
  }
}

// A smooth day: cos of the given period (minutes) with its top at `sommet`,
// 1 m of amplitude, rounded to the centimetre.
JourMaree jour_onde(double periode, int sommet) {
  JourMaree j;
  for (int i = 0; i < kMinutesJour; ++i)
    j.hauteurs[i] = std::round(100 * (5 + std::cos(2 * std::numbers::pi * (i - sommet) / periode))) / 100;
  calculer_tendances(j);
  return j;
}

TEST(Extremes, TwoTidesADayPlateauMiddleAndFirstMinute) {
  const auto j = jour_onde(745, 300);  // tops at 300 and 1045, bottoms at 672.5 and (1417.5)
  const auto milieu = trouver_extremes(j, RegleExtreme::MilieuPalier);
  EXPECT_EQ(milieu.pm1.minute, 300);
  EXPECT_EQ(milieu.pm2.minute, 1045);
  EXPECT_NEAR(milieu.pm1.hauteur, 6.0, 1e-9);
  EXPECT_NEAR(milieu.bm1.minute, 672, 1);
  EXPECT_NEAR(milieu.bm2.minute, 1417, 1);
  EXPECT_NEAR(milieu.bm1.hauteur, 4.0, 1e-9);
  EXPECT_EQ(intervalle(milieu), 745);
  // The plateau of 6.00 m runs for about 13 minutes each side of the top:
  // the first minute that no longer rises comes well before it.
  const auto premiere = trouver_extremes(j, RegleExtreme::PremiereMinute);
  EXPECT_LT(premiere.pm1.minute, 300 - 5);
  EXPECT_EQ(j.hauteurs[premiere.pm1.minute], j.hauteurs[premiere.pm1.minute - 1]);
  EXPECT_EQ(j.tendances[premiere.pm1.minute - 1], T::Monte);
  EXPECT_NE(j.tendances[premiere.pm1.minute], T::Monte);
}

TEST(Extremes, OneHighWaterGivesEmptySecondAndTheIntervalFromLowWaters) {
  const auto j = jour_onde(1300, 720);  // top at 720, bottoms at 70 and 1370
  const auto e = trouver_extremes(j, RegleExtreme::MilieuPalier);
  EXPECT_EQ(e.pm1.minute, 720);
  EXPECT_FALSE(e.pm2.present());
  EXPECT_EQ(e.bm1.minute, 70);
  EXPECT_EQ(e.bm2.minute, 1370);
  EXPECT_EQ(intervalle(e), 1300);
}

TEST(Extremes, NoTurnWithinTheDayGivesNone) {
  // Rising all day: no high water; a run lasting to minute 1439 ends nothing.
  JourMaree j;
  for (int i = 0; i < kMinutesJour; ++i) j.hauteurs[i] = i / 100.0;
  calculer_tendances(j);
  auto e = trouver_extremes(j, RegleExtreme::MilieuPalier);
  EXPECT_FALSE(e.pm1.present());
  EXPECT_FALSE(e.bm1.present());
  EXPECT_EQ(intervalle(e), std::nullopt);
  // A turn at minute 1440 belongs to the next day.
  j.hauteurs[1440] = j.hauteurs[1439];
  j.hauteurs[1440] -= 0.01;
  calculer_tendances(j);
  e = trouver_extremes(j, RegleExtreme::PremiereMinute);
  EXPECT_FALSE(e.pm1.present());
  // One minute earlier it is this day's.
  j.hauteurs[1439] = j.hauteurs[1438] - 0.01;
  calculer_tendances(j);
  e = trouver_extremes(j, RegleExtreme::PremiereMinute);
  EXPECT_EQ(e.pm1.minute, 1439);
  EXPECT_FALSE(e.pm2.present());
}

}  // namespace
}  // namespace corvel::marees
