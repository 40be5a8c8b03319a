#pragma once
// The alarm conditions of the position cycle over time: a condition is
// logged once, at its onset, and while it lasts it is called again every
// reminder period, so that a depth or an anchor drag still present after the
// crew closed the window is never silent for good.
#include <chrono>
#include <map>
#include <set>

namespace corvel::alvo::alarms {

class SuiviConditions {
 public:
  using Horloge = std::chrono::steady_clock;

  // The conditions present now; returns those that were not present at the
  // previous call (the onsets), which count as alerted at `t`.
  std::set<int> nouvelles(const std::set<int>& presentes, Horloge::time_point t = Horloge::now());

  // The conditions still present whose last alert is at least `periode` old
  // (none when `periode` is zero); they count as alerted at `t`.
  std::set<int> rappels_dus(Horloge::time_point t, std::chrono::seconds periode);

 private:
  std::map<int, Horloge::time_point> presentes_;  // each with its last alert
};

}  // namespace corvel::alvo::alarms
