// The automatic logbook entry and the erase of a ship's logbook: the table
// made when missing, the history record taken over, "Distance" and "Loch"
// against GeographicLib, fleet mode, and other ships left alone.
#include "alvo/journal/journal.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../routes/geodsolve.hpp"
#include "alvo/journal/schema_journal.hpp"
#include "alvo/ownship/schemas.hpp"
#include "platform/table.hpp"
#include "shared/rounding.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::journal {
namespace {

using platform::Table;
using shared::t_position;

// Each test gets its own folder with an empty history table under "bd". Entries are written
// through entree and read back through lignes and compte.
class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    historique_ = dir_.path() / "bd" / "historique.db";
    Table::create(historique_, ownship::schema_historique());
  }
  // Every entry gets speed 6.5, course 271.4 and the same date. Only the position, the mode and
  // the readings callback change. Its result is what entree_auto returns, which is false in fleet
  // mode.
  bool entree(std::string_view nom, t_position p, Mode mode = Mode::Normal, std::function<void()> releve = {}) {
    return entree_auto(mode, dir_.path(), nom, historique_, {p.latitude, p.longitude, 6.5, 271.4, date_}, releve);
  }
  // The ship's rows of a table: (Distance, Loch) of each.
  std::vector<std::pair<double, double>> lignes(std::string_view nom) {
    auto t = Table::open(fichier_journal(dir_.path()));
    t.set_filter({{"Identification", platform::Value(std::string(nom))}});
    std::vector<std::pair<double, double>> v;
    for (t.first(); !t.eof(); t.next()) v.emplace_back(t.as_float("Distance"), t.as_float("Loch"));
    return v;
  }
  int compte(const char* table, std::string_view nom) {
    auto t = Table::open(dir_.path() / "bd" / table);
    t.set_filter({{"Identification", platform::Value(std::string(nom))}});
    return t.record_count();
  }
  // open_or_create lets repeated calls add to one event table. Each call adds an "alarme" row for
  // the ship.
  void evenement(std::string_view nom) {
    auto t = Table::open_or_create(dir_.path() / "bd" / "log.db",
                                   {{{"Identification", platform::FieldType::Text, 20},
                                     {"Evenement", platform::FieldType::Text, 40}},
                                    {}});
    t.append();
    t.set_string("Identification", nom);
    t.set_string("Evenement", "alarme");
    t.post();
  }

  TempDir dir_;
  std::filesystem::path historique_;
  shared::DateTime date_ = shared::DateTime::from_civil(2024, 7, 14, 10, 30, 15);
};

// The history table already holds a row for "Ar Vag". The first entry must create the logbook with
// the history fields in the same order, followed by Distance, Loch and a 255-character
// Informations field.
TEST_F(Journal, TheTableIsMadeWithTheHistoryLayoutAndTheThreeLogbookFields) {
  ASSERT_FALSE(std::filesystem::exists(fichier_journal(dir_.path())));
  {
    auto h = Table::open(historique_);
    h.append();
    h.set_string("Identification", "Ar Vag");
    h.set_float("Temp_eau", 17.5);
    h.set_float("vent_reel_vitesse", 12.0);
    h.post();
  }
  ASSERT_TRUE(entree("Ar Vag", {47.7, -3.35}));
  auto t = Table::open(fichier_journal(dir_.path()));
  const auto h = ownship::schema_historique();
  ASSERT_EQ(t.field_count(), static_cast<int>(h.fields.size()) + 3);
  for (std::size_t i = 0; i < h.fields.size(); ++i) EXPECT_EQ(t.fields()[i].name, h.fields[i].name);
  EXPECT_EQ(t.fields()[h.fields.size()].name, "Distance");
  EXPECT_EQ(t.fields()[h.fields.size() + 1].name, "Loch");
  EXPECT_EQ(t.fields()[h.fields.size() + 2].name, "Informations");
  EXPECT_EQ(t.fields()[h.fields.size() + 2].size, 255);
  ASSERT_EQ(t.record_count(), 1);
  // The history record came over; the entry's own values were set on it.
  EXPECT_DOUBLE_EQ(t.as_float("Temp_eau"), 17.5);
  EXPECT_DOUBLE_EQ(t.as_float("vent_reel_vitesse"), 12.0);
  EXPECT_DOUBLE_EQ(t.as_float("Vitesse_fond"), 6.5);
  EXPECT_DOUBLE_EQ(t.as_float("Cap_fond"), 271.4);
  // The stored date keeps milliseconds. The latitude 47.7 is stored as 47°42' (0.7 × 60 = 42) with
  // a decimal point, unlike the comma the reports print.
  EXPECT_EQ(t.as_string("Date"), "2024-07-14 10:30:15.000");
  EXPECT_EQ(t.as_string("Slatitude"), " 47°42.0000' N");
  // The first entry of a ship has nothing to measure from, so both Distance and Loch are 0.
  EXPECT_DOUBLE_EQ(t.as_float("Distance"), 0.0);
  EXPECT_DOUBLE_EQ(t.as_float("Loch"), 0.0);
}

TEST_F(Journal, FleetModeWritesNoEntryAndRecordsNoReading) {
  int releves = 0;
  // Fleet mode returns false, creates no logbook file and never calls the readings callback.
  // Normal mode calls it once.
  EXPECT_FALSE(entree("Ar Vag", {47.7, -3.35}, Mode::Flotte, [&] { ++releves; }));
  EXPECT_FALSE(std::filesystem::exists(fichier_journal(dir_.path())));
  EXPECT_EQ(releves, 0);
  EXPECT_TRUE(entree("Ar Vag", {47.7, -3.35}, Mode::Normal, [&] { ++releves; }));
  EXPECT_EQ(releves, 1);
}

TEST_F(Journal, DistanceAndLochFollowGeodSolveOnTheNauticalMileSphere) {
  // The route crosses the 180° meridian from 179.5 to -179.0, goes into the southern hemisphere
  // and ends on the same place twice.
  const std::vector<t_position> route = {{47.0, -3.0},  {47.2, -3.1},   {46.5, -4.7},  {52.0, 179.5},
                                         {51.5, -179.0}, {-33.9, 151.3}, {-36.8, 174.8}, {-36.8, 174.8}};
  for (const auto& p : route) {
    entree("Ar Vag", p);
    // The rows of another ship in between must not change the distances: each distance runs from
    // this ship's previous entry.
    entree("Autre", {10.0, 10.0});  // another ship between each entry
  }
  std::vector<std::pair<t_position, t_position>> paires;
  for (std::size_t i = 1; i < route.size(); ++i) paires.emplace_back(route[i - 1], route[i]);
  const auto ref = geodsolve_inverse(paires);
  const auto l = lignes("Ar Vag");
  ASSERT_EQ(l.size(), route.size());
  EXPECT_EQ(l[0], std::make_pair(0.0, 0.0));
  double loch = 0.0;
  for (std::size_t i = 1; i < l.size(); ++i) {
    // Each reference distance is rounded to two decimals before it is summed. Loch is therefore
    // compared with the sum of the rounded legs, and its tolerance grows by 0.0051 for each entry.
    const double d = shared::round_decimals(ref[i - 1].distance, 2);
    loch += d;
    EXPECT_NEAR(l[i].first, d, 0.0051) << "entry " << i;
    EXPECT_NEAR(l[i].second, loch, 0.0051 * i) << "entry " << i;
  }
  EXPECT_EQ(l.back().first, 0.0);  // the same place twice
}

TEST_F(Journal, EraseTakesTheShipsEntriesAndEventsAndLeavesOtherShips) {
  entree("Ar Vag", {47.0, -3.0});
  entree("Autre", {46.0, -3.0});
  entree("Ar Vag", {47.5, -3.0});
  evenement("Ar Vag");
  evenement("Autre");
  evenement("Ar Vag");
  // Removes the ship's rows from both journal.db and log.db, and leaves the other ship's rows in
  // both.
  raz_journal(dir_.path(), "Ar Vag");
  EXPECT_EQ(compte("journal.db", "Ar Vag"), 0);
  EXPECT_EQ(compte("log.db", "Ar Vag"), 0);
  EXPECT_EQ(compte("journal.db", "Autre"), 1);
  EXPECT_EQ(compte("log.db", "Autre"), 1);
  // Started again: one entry, nothing carried over.
  entree("Ar Vag", {48.0, -3.0});
  // After the erase, the next entry has no earlier entry to measure from, so Distance and Loch
  // start again at 0.
  EXPECT_EQ(lignes("Ar Vag"), (std::vector<std::pair<double, double>>{{0.0, 0.0}}));
}

TEST_F(Journal, EraseWithoutEventTableOrLogbookIsNoError) {
  // Neither table exists yet. After one entry only the logbook exists, and the erase still
  // succeeds without the event table.
  EXPECT_NO_THROW(raz_journal(dir_.path(), "Ar Vag"));
  entree("Ar Vag", {47.0, -3.0});
  EXPECT_NO_THROW(raz_journal(dir_.path(), "Ar Vag"));
  EXPECT_EQ(compte("journal.db", "Ar Vag"), 0);
}

}  // namespace
}  // namespace corvel::alvo::journal
