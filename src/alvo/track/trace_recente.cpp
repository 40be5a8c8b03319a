/*
 * Keeps a sliding list of the latest positions, capped at a length clamped to 1…1500; adding past
 * the cap drops the oldest, and rebuilding replays a table's rows through the same rule.
 */
#include "alvo/track/trace_recente.hpp"

#include <algorithm>

#include "platform/table.hpp"

namespace corvel::alvo::track {

int longueur_bornee(int longueur) { return std::clamp(longueur, kLongueurTraceMini, kLongueurTraceMaxi); }

TraceRecente::TraceRecente(int longueur) : longueur_(longueur_bornee(longueur)) {}

void TraceRecente::set_longueur(int longueur) {
  longueur_ = longueur_bornee(longueur);
  while (static_cast<int>(points_.size()) > longueur_) points_.pop_front();
}

void TraceRecente::ajouter(const shared::t_position& p) {
  if (static_cast<int>(points_.size()) >= longueur_) points_.pop_front();
  points_.push_back(p);
}

void TraceRecente::reconstruire(const std::filesystem::path& table_trace) {
  points_.clear();
  if (!std::filesystem::exists(table_trace)) return;
  auto t = platform::Table::open(table_trace);
  if (!t.has_field("latitude") || !t.has_field("longitude")) return;
  // Filling a temporary and moving it in means a table error mid-read leaves points_ empty, as
  // cleared above, never partly rebuilt.
  TraceRecente lue(longueur_);
  for (t.first(); !t.eof(); t.next()) lue.ajouter({t.as_float("latitude"), t.as_float("longitude")});
  points_ = std::move(lue.points_);
}

}  // namespace corvel::alvo::track
