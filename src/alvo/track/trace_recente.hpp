#pragma once
// The recent track: the ship's last positions, at most the track length,
// sliding as new positions arrive and rebuilt from "bd/trace.db" when the
// view is redrawn whole.
#include <deque>
#include <filesystem>

#include "shared/types.hpp"

namespace corvel::alvo::track {

inline constexpr int kLongueurTraceMini = 1;
inline constexpr int kLongueurTraceMaxi = 1500;

// The setting "longueur_trace" brought into 1 ... 1500.
int longueur_bornee(int longueur);

class TraceRecente {
 public:
  explicit TraceRecente(int longueur);

  int longueur() const { return longueur_; }
  void set_longueur(int longueur);

  // A new position: added at the end; when the list is full the oldest
  // drops out first.
  void ajouter(const shared::t_position& p);
  // The list again from the table's rows in record order, sliding as above.
  // A missing table (or one without "latitude"/"longitude") gives an empty
  // list; a damaged one raises platform::TableError, the list left empty.
  void reconstruire(const std::filesystem::path& table_trace);
  void vider() { points_.clear(); }

  const std::deque<shared::t_position>& points() const { return points_; }

 private:
  int longueur_;
  std::deque<shared::t_position> points_;
};

}  // namespace corvel::alvo::track
