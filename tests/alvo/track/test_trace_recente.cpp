/*
 * Tests the recent track held in memory as a sliding window of positions, and its rebuilding from
 * the own-ship trace table. The first test feeds the same positions to ownship::ajouter_trace and
 * to TraceRecente::ajouter, so the window can be compared with what reconstruire reads back from
 * the file. The other tests cover how the length is clamped and what a missing, foreign or damaged
 * table gives.
 */
#include <gtest/gtest.h>

#include "alvo/ownship/historique.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/track/trace_recente.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::track {
namespace {

using shared::t_position;

// Each index gives a distinct latitude and longitude, so order can be checked on either one.
t_position position(int i) { return {47.0 + i * 0.01, -3.0 - i * 0.01}; }

TEST(TraceRecente, SlidesAtItsLengthAsTheTableKeepsOneRowMore) {
  TempDir dir;
  const auto f = dir.path() / "bd" / "trace.db";
  std::filesystem::create_directories(f.parent_path());
  TraceRecente trace(3);
  for (int i = 0; i < 5; ++i) {
    ownship::ajouter_trace(f, position(i), 3);
    trace.ajouter(position(i));
  }
  // With a length of 3, five writes leave four rows in the table. The window holds only the last
  // three, positions 2 to 4.
  EXPECT_EQ(platform::Table::open(f).record_count(), 4);
  ASSERT_EQ(trace.points().size(), 3u);
  EXPECT_DOUBLE_EQ(trace.points().front().latitude, position(2).latitude);
  EXPECT_DOUBLE_EQ(trace.points().back().latitude, position(4).latitude);

  // Rebuilt from the table's four rows: the last three, in record order.
  TraceRecente relue(3);
  relue.reconstruire(f);
  ASSERT_EQ(relue.points().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(relue.points()[i].longitude, position(i + 2).longitude) << i;
}

TEST(TraceRecente, LengthIsBroughtIntoItsBounds) {
  // Lengths below 1 become 1 and lengths above 1500 become 1500. Adding 1600 points shows the
  // window really stops at that bound.
  const std::pair<int, int> cas[] = {{0, 1}, {-5, 1}, {1, 1}, {500, 500}, {1500, 1500}, {2000, 1500}};
  for (auto [reglage, attendu] : cas) {
    EXPECT_EQ(longueur_bornee(reglage), attendu) << reglage;
    TraceRecente t(reglage);
    for (int i = 0; i < 1600; ++i) t.ajouter(position(i));
    EXPECT_EQ(static_cast<int>(t.points().size()), attendu) << reglage;
  }
  TraceRecente t(5);
  for (int i = 0; i < 5; ++i) t.ajouter(position(i));
  // Shrinking drops the oldest points: of positions 0 to 4, a length of 2 keeps 3 and 4.
  t.set_longueur(2);
  ASSERT_EQ(t.points().size(), 2u);
  EXPECT_DOUBLE_EQ(t.points().front().latitude, position(3).latitude);
}

TEST(TraceRecente, AMissingOrForeignTableGivesNoPointAndADamagedOneRaises) {
  TempDir dir;
  TraceRecente t(10);
  t.ajouter(position(1));
  // Each case first adds a point, then expects an empty window after reconstruire. This holds
  // whether the file is missing, holds an unrelated table or raises on opening.
  t.reconstruire(dir.path() / "absente.db");
  EXPECT_TRUE(t.points().empty());

  const auto autre = dir.path() / "autre.db";
  platform::Table::create(autre, {{{"x", platform::FieldType::Float, 0}}, {}});
  t.ajouter(position(1));
  t.reconstruire(autre);
  EXPECT_TRUE(t.points().empty());

  const auto abimee = dir.write("abimee.db", "ceci n'est pas une table");
  t.ajouter(position(1));
  EXPECT_THROW(t.reconstruire(abimee), platform::TableError);
  EXPECT_TRUE(t.points().empty());
}

}  // namespace
}  // namespace corvel::alvo::track
