#pragma once
// Readings-layout tables written row by row for the track tests.
#include <filesystem>
#include <string>

#include "alvo/ownship/schemas.hpp"
#include "platform/table.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::track::essai {

struct Ligne {
  std::string navire;
  double latitude = 0.0;
  double longitude = 0.0;
  shared::DateTime date;
};

// A table with the history layout (that of readings and logbook).
inline platform::Table table_releves(const std::filesystem::path& f) {
  return platform::Table::open_or_create(f, ownship::schema_historique());
}

inline void ajouter(platform::Table& t, const Ligne& l) {
  t.append();
  t.set_string("Identification", l.navire);
  t.set_float("latitude", l.latitude);
  t.set_float("longitude", l.longitude);
  t.set_string("Date", l.date.to_table_text());
  t.post();
}

inline shared::DateTime heure(int h, int mn = 0) { return shared::DateTime::from_civil(2026, 6, 14, h, mn); }

}  // namespace corvel::alvo::track::essai
