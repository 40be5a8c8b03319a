/*
 * Tracks the alarm conditions present and when each was last alerted.
 */
#include "alvo/alarms/suivi_conditions.hpp"

namespace corvel::alvo::alarms {

std::set<int> SuiviConditions::nouvelles(const std::set<int>& presentes, Horloge::time_point t) {
  std::set<int> n;
  std::map<int, Horloge::time_point> suivantes;
  for (int a : presentes) {
    const auto it = presentes_.find(a);
    if (it == presentes_.end()) {
      n.insert(a);
      suivantes.emplace(a, t);
    } else {
      suivantes.emplace(a, it->second);
    }
  }
  // Conditions missing from presentes are dropped, so one that comes back counts as a new onset.
  presentes_ = std::move(suivantes);
  return n;
}

std::set<int> SuiviConditions::rappels_dus(Horloge::time_point t, std::chrono::seconds periode) {
  std::set<int> dus;
  if (periode <= std::chrono::seconds::zero()) return dus;
  for (auto& [genre, derniere] : presentes_) {
    // With periode 30 s, a condition last alerted 29 s ago waits; at 30 s it is due and its time
    // becomes t.
    if (t - derniere < periode) continue;
    dus.insert(genre);
    derniere = t;
  }
  return dus;
}

}  // namespace corvel::alvo::alarms
