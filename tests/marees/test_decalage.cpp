// The offset from high water and the atlas page it picks.
#include <gtest/gtest.h>

#include "marees/decalage.hpp"

namespace corvel::marees {
namespace {

TEST(DecalagePleineMer, NearerHighWaterOfTheDayOrTheNext) {
  struct Cas {
    int m, pm1, pm2, i, attendu;
  };
  const Cas cas[] = {
      {300, 270, 1015, 745, 30},     // just after the first high water
      {100, 270, 1015, 745, -170},   // before it
      {600, 270, 1015, 745, 330},    // five and a half hours after
      {700, 270, 1015, 745, -315},   // nearer the second one
      {1400, 270, 1015, 745, -360},  // before the next day's first
      {1015, 270, 1015, 745, 0},     // at the second
      {1100, 270, -1, 745, 85},      // no second high water: first + interval
      {0, 700, -1, 745, 45},         // a late single high water: 45 min after the one before
  };
  for (const auto& c : cas) EXPECT_EQ(decalage_pleine_mer(c.m, c.pm1, c.pm2, c.i), c.attendu) << c.m;
  EXPECT_EQ(decalage_pleine_mer(600, -1, 1015, 745), std::nullopt);
}

TEST(DecalagePleineMer, LabelText) {
  struct Cas {
    int minutes;
    const char* texte;
  };
  const Cas cas[] = {{135, " + 2h 15 mn"}, {-75, " - 1h 15 mn"}, {0, " + 0h  0 mn"}, {-360, " - 6h  0 mn"},
                     {725, " +12h  5 mn"}};
  for (const auto& c : cas) EXPECT_EQ(texte_decalage(c.minutes), c.texte);
}

TEST(DecalagePleineMer, PageCoversItsWholeHour) {
  struct Cas {
    int delat, decalage;
    bool couvre;
  };
  const Cas cas[] = {{60, 60, true},   {60, 119, true},   {60, 120, false}, {60, 59, false},
                     {-60, -1, true},  {-60, -60, true},  {-60, 0, false},  {-360, -301, true},
                     {360, 419, true}, {0, 59, true}};
  for (const auto& c : cas) EXPECT_EQ(page_couvre(c.delat, c.decalage), c.couvre) << c.delat << " " << c.decalage;
  EXPECT_EQ(decalage_rapproche(-400, 745), 345);
  EXPECT_EQ(decalage_rapproche(400, 745), -345);
  EXPECT_EQ(decalage_rapproche(0, 745), -745);
}

}  // namespace
}  // namespace corvel::marees
