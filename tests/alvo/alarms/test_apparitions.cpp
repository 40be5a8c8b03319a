// A condition that lasts over several cycles is an alarm once, at its onset;
// it is an alarm again only after it has cleared.
#include <gtest/gtest.h>

#include "alvo/alarms/module_alarmes.hpp"

namespace corvel::alvo::alarms {
namespace {

TEST(Apparitions, OnlyNewConditionsAreRaisedAndAClearedOneCanComeBack) {
  Apparitions a;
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

}  // namespace
}  // namespace corvel::alvo::alarms
