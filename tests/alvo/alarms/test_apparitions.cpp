// A condition that lasts over several cycles is logged once, at its onset,
// and reminded every period while it lasts; it is an onset again only after
// it has cleared.
#include <gtest/gtest.h>

#include "alvo/alarms/suivi_conditions.hpp"

namespace corvel::alvo::alarms {
namespace {

using std::chrono::seconds;
using Instant = SuiviConditions::Horloge::time_point;

TEST(SuiviConditions, OnlyNewConditionsAreRaisedAndAClearedOneCanComeBack) {
  SuiviConditions a;
  struct Cycle {
    std::set<int> presentes;
    std::set<int> attendues;
  };
  const Cycle cycles[] = {
      {{4, 6}, {4, 6}},  // two thresholds crossed together: each once
      {{4, 6}, {}},      // still crossed: nothing again
      {{6, 8}, {8}},     // 4 cleared, 8 new
      {{}, {}},
      {{4}, {4}},        // back after clearing: a new onset
  };
  int n = 0;
  for (const auto& c : cycles) EXPECT_EQ(a.nouvelles(c.presentes), c.attendues) << "cycle " << n++;
}

TEST(SuiviConditions, AConditionLastingFiveMinutesIsRaisedOnceAndRemindedEveryPeriod) {
  SuiviConditions a;
  const Instant debut{};
  int onsets = 0, rappels = 0;
  // A cycle every 3 s and a reminder check every second, for 5 minutes.
  for (int s = 0; s < 300; ++s) {
    const Instant t = debut + seconds(s);
    if (s % 3 == 0) onsets += static_cast<int>(a.nouvelles({6}, t).size());
    rappels += static_cast<int>(a.rappels_dus(t, seconds(60)).size());
  }
  EXPECT_EQ(onsets, 1);
  EXPECT_EQ(rappels, 4);  // at 60, 120, 180 and 240 s: five alerts in all
}

TEST(SuiviConditions, NoReminderWithAZeroPeriodOrOnceTheConditionCleared) {
  SuiviConditions a;
  const Instant debut{};
  a.nouvelles({7}, debut);
  EXPECT_TRUE(a.rappels_dus(debut + seconds(3600), seconds(0)).empty());
  EXPECT_EQ(a.rappels_dus(debut + seconds(3600), seconds(60)), std::set<int>{7});
  a.nouvelles({}, debut + seconds(3601));
  EXPECT_TRUE(a.rappels_dus(debut + seconds(7200), seconds(60)).empty());
  // Back again: an onset, then reminders counted from that onset.
  EXPECT_EQ(a.nouvelles({7}, debut + seconds(7300)), std::set<int>{7});
  EXPECT_TRUE(a.rappels_dus(debut + seconds(7330), seconds(60)).empty());
  EXPECT_EQ(a.rappels_dus(debut + seconds(7360), seconds(60)), std::set<int>{7});
}

}  // namespace
}  // namespace corvel::alvo::alarms
