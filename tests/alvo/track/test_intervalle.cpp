/*
 * Checks the interval helpers of the track code: the first interval, set one day before now with
 * no end, the text shown for an open or set bound and its parsing back, and calendar steps by hour
 * and by month. Each test builds DateTime values with from_civil and compares them with the
 * helpers' results. The parsing cases run from a table, and for the readable texts the bound they
 * yield is checked too.
 */
#include <gtest/gtest.h>

#include "alvo/track/intervalle.hpp"

namespace corvel::alvo::track {
namespace {

using shared::DateTime;

TEST(Intervalle, StartsOneDayBackWithoutEnd) {
  const auto maintenant = DateTime::from_civil(2026, 3, 1, 10, 30);
  // The start is exactly one day back: 1 March 2026 at 10:30 gives 28 February at 10:30, since
  // 2026 is not a leap year.
  const auto i = intervalle_initial(maintenant);
  EXPECT_EQ(i.debut, DateTime::from_civil(2026, 2, 28, 10, 30));
  EXPECT_FALSE(i.fin);
}

TEST(Intervalle, BoundTextsBothWays) {
  const auto d = DateTime::from_civil(2026, 7, 4, 15, 0);
  EXPECT_EQ(texte_borne(std::nullopt, true), "Début");
  EXPECT_EQ(texte_borne(std::nullopt, false), "Fin");
  EXPECT_EQ(texte_borne(d, true), "04/07/2026 15:00:00");
  struct Cas {
    const char* texte;
    bool lisible;
    std::optional<DateTime> borne;
  };
  // An open bound reads back from "Début" or "Fin" alike. A full date and time, a time without
  // seconds and a date alone all parse. An impossible date, a word, empty text and the lowercase
  // unaccented "debut" are refused.
  const Cas cas[] = {
      {"Début", true, std::nullopt},
      {"Fin", true, std::nullopt},
      {"04/07/2026 15:00:00", true, d},
      {"04/07/2026 15:00", true, d},
      {"04/07/2026", true, DateTime::from_civil(2026, 7, 4)},
      {"31/02/2026 10:00", false, std::nullopt},
      {"demain", false, std::nullopt},
      {"", false, std::nullopt},
      {"debut", false, std::nullopt},
  };
  for (const auto& c : cas) {
    const auto lue = lire_borne(c.texte);
    ASSERT_EQ(lue.has_value(), c.lisible) << c.texte;
    if (lue) EXPECT_EQ(lue->borne, c.borne) << c.texte;
  }
}

TEST(Intervalle, CalendarHourAndMonthSteps) {
  EXPECT_EQ(jour_heure(2026, 5, 17, 9), DateTime::from_civil(2026, 5, 17, 9));
  // An hour past 23 is brought back to 23 rather than rolling into the next day.
  EXPECT_EQ(jour_heure(2026, 5, 17, 30), DateTime::from_civil(2026, 5, 17, 23));
  struct Cas {
    DateTime depart, precedent, suivant;
  };
  // A month step keeps the day and hour but falls back to the last day of a shorter month: 31
  // March 2024 gives 29 February in a leap year and 30 April.
  const Cas cas[] = {
      {DateTime::from_civil(2026, 5, 17, 9), DateTime::from_civil(2026, 4, 17, 9), DateTime::from_civil(2026, 6, 17, 9)},
      {DateTime::from_civil(2024, 3, 31, 8), DateTime::from_civil(2024, 2, 29, 8), DateTime::from_civil(2024, 4, 30, 8)},
      {DateTime::from_civil(2026, 1, 15), DateTime::from_civil(2025, 12, 15), DateTime::from_civil(2026, 2, 15)},
      // Not before January 2000.
      {DateTime::from_civil(2000, 1, 20, 6), DateTime::from_civil(2000, 1, 20, 6), DateTime::from_civil(2000, 2, 20, 6)},
      {DateTime::from_civil(2000, 2, 29), DateTime::from_civil(2000, 1, 29), DateTime::from_civil(2000, 3, 29)},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(mois_precedent(c.depart), c.precedent) << c.depart.to_short_text();
    EXPECT_EQ(mois_suivant(c.depart), c.suivant) << c.depart.to_short_text();
  }
}

}  // namespace
}  // namespace corvel::alvo::track
