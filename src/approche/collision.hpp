#pragma once
// The steady-bearing check of one target: at most once per check period the
// bearing and distance of the last report are compared with the reference
// kept in "ais.db", then become the new reference.
#include <optional>

#include "shared/date_time.hpp"

namespace corvel::approche {

struct ReglagesDetection {
  double ecart_relevement = 1.0;   // degrees
  double ecart_dth = 60.0 / 86400.0;  // days
};

// A target's row as the check reads and writes it.
struct Releve {
  shared::DateTime dth;               // "DTH": last report
  double dernier_relevement = 0.0;    // "Dernier_relevement"
  double derniere_distance = 0.0;     // "Derniere_distance"
  std::optional<shared::DateTime> relev_dth;  // "relev_dth": empty until the first check
  double relevement = 0.0;            // "relevement"
  double distance = 0.0;              // "Distance"
};

struct Controle {
  std::optional<bool> verdict;  // nothing: the target keeps its verdict
  bool reference_deplacee = false;  // the row's reference columns changed
};

// Runs the check on `r` and moves its reference when due (the change is made
// in `r`; the caller writes it back when reference_deplacee).
Controle controler(Releve& r, const ReglagesDetection& reglages);

}  // namespace corvel::approche
