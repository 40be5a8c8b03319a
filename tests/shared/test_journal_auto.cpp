#include "shared/journal_auto.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::shared {
namespace {

using platform::FieldDef;
using platform::FieldType;
using platform::Table;
using platform::TableError;
using platform::TableSchema;

// The fields the automatic entry reads and writes, plus two instrument
// columns that must come over from the history record. The logbook and the
// history share this layout.
TableSchema layout(FieldType date_type = FieldType::DateTime) {
  return TableSchema{{{"Identification", FieldType::Text, 20},
                      {"Date", date_type, 0},
                      {"latitude", FieldType::Float, 0},
                      {"longitude", FieldType::Float, 0},
                      {"Slatitude", FieldType::Text, 20},
                      {"Slongitude", FieldType::Text, 20},
                      {"Cap_fond", FieldType::Float, 0},
                      {"Vitesse_fond", FieldType::Float, 0},
                      {"sondeur", FieldType::Float, 0},
                      {"vent_reel_vitesse", FieldType::Float, 0},
                      {"Distance", FieldType::Float, 0},
                      {"Loch", FieldType::Float, 0},
                      {"Informations", FieldType::Text, 255}},
                     {}};
}

double great_circle_nm(double lat1, double lon1, double lat2, double lon2) {
  const double k = std::numbers::pi / 180.0;
  const double c = std::sin(lat1 * k) * std::sin(lat2 * k) +
                   std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon2 - lon1) * k);
  return std::acos(std::fmin(1.0, c)) / k * 60.0;
}

class EntreeJournalAuto : public ::testing::Test {
 protected:
  void SetUp() override {
    journal_ = dir_.path() / "bd" / "journal.db";
    historique_ = dir_.path() / "bd" / "historique.db";
    Table::create(journal_, layout());
    Table::create(historique_, layout());
  }

  void add_history(const std::string& name, double depth, double wind) {
    Table t = Table::open(historique_);
    t.append();
    t.set_string("Identification", name);
    t.set_float("sondeur", depth);
    t.set_float("vent_reel_vitesse", wind);
    t.set_float("latitude", 1.0);
    t.post();
  }

  static t_entree_journal entry(double lat, double lon) {
    t_entree_journal e;
    e.latitude = lat;
    e.longitude = lon;
    e.cap_fond = 123.5;
    e.vitesse_fond = 6.25;
    e.date = DateTime::from_civil(2024, 7, 14, 10, 30, 15, 750);
    return e;
  }

  TempDir dir_;
  std::filesystem::path journal_;
  std::filesystem::path historique_;
};

TEST_F(EntreeJournalAuto, FirstEntryOfAShipHasZeroDistanceAndLog) {
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.25));
  Table t = Table::open(journal_);
  ASSERT_EQ(t.record_count(), 1);
  t.last();
  EXPECT_EQ(t.as_string("Identification"), "Ar Vag");
  EXPECT_EQ(t.as_float("Distance"), 0.0);
  EXPECT_EQ(t.as_float("Loch"), 0.0);
  EXPECT_EQ(t.as_float("latitude"), 47.5);
  EXPECT_EQ(t.as_float("longitude"), -3.25);
  EXPECT_EQ(t.as_float("Cap_fond"), 123.5);
  EXPECT_EQ(t.as_float("Vitesse_fond"), 6.25);
  EXPECT_EQ(t.as_string("Slatitude"), " 47\u00B030.0000' N");
  EXPECT_EQ(t.as_string("Slongitude"), "  3\u00B015.0000' W");
  // Written to the second, in the table's date-time form.
  EXPECT_EQ(t.as_string("Date"), "2024-07-14 10:30:15.000");
}

TEST_F(EntreeJournalAuto, LegDistanceAndLogFollowTheShipsPreviousEntryOnly) {
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.0, -3.0));
  // Another ship's entry in between must not count as the previous one.
  entree_journal_auto("Autre", journal_, historique_, entry(10.0, 10.0));
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.0));  // 30 miles north
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -2.0));

  Table t = Table::open(journal_);
  ASSERT_EQ(t.record_count(), 4);
  t.move_to(3);
  EXPECT_NEAR(t.as_float("Distance"), 30.0, 1e-9);
  EXPECT_NEAR(t.as_float("Loch"), 30.0, 1e-9);
  t.move_to(4);
  const double leg = std::round(great_circle_nm(47.5, -3.0, 47.5, -2.0) * 100.0) / 100.0;
  EXPECT_NEAR(t.as_float("Distance"), leg, 1e-9);
  EXPECT_NEAR(t.as_float("Loch"), 30.0 + leg, 1e-9);
  t.move_to(2);
  EXPECT_EQ(t.as_float("Loch"), 0.0);
}

TEST_F(EntreeJournalAuto, TakesOverTheShipsLastHistoryRecordFieldByField) {
  add_history("Ar Vag", -12.5, 14.0);
  add_history("Ar Vag", -15.0, 18.0);
  add_history("Autre", -99.0, 99.0);  // later, but another ship's
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.25));
  Table t = Table::open(journal_);
  t.last();
  EXPECT_EQ(t.as_float("sondeur"), -15.0);
  EXPECT_EQ(t.as_float("vent_reel_vitesse"), 18.0);
  // Fields the entry sets win over the copied ones.
  EXPECT_EQ(t.as_float("latitude"), 47.5);
  EXPECT_EQ(t.as_string("Identification"), "Ar Vag");
}

TEST_F(EntreeJournalAuto, ShipWithoutHistoryLeavesInstrumentFieldsEmpty) {
  add_history("Autre", -99.0, 99.0);
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.25));
  Table t = Table::open(journal_);
  t.last();
  EXPECT_TRUE(t.is_null("sondeur"));
}

TEST_F(EntreeJournalAuto, MissingHistoryTableRaisesAndWritesNothing) {
  entree_journal_auto("Ar Vag", journal_, historique_, entry(47.0, -3.0));
  std::filesystem::remove(historique_);
  EXPECT_THROW(entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.0)),
               TableError);
  EXPECT_EQ(Table::open(journal_).record_count(), 1);
}

TEST_F(EntreeJournalAuto, MissingLogbookTableRaises) {
  std::filesystem::remove(journal_);
  EXPECT_THROW(entree_journal_auto("Ar Vag", journal_, historique_, entry(47.5, -3.0)),
               TableError);
  EXPECT_FALSE(std::filesystem::exists(journal_));
}

TEST_F(EntreeJournalAuto, TextDateFieldGetsTheFrenchShortForm) {
  const auto journal = dir_.path() / "texte" / "journal.db";
  const auto historique = dir_.path() / "texte" / "historique.db";
  Table::create(journal, layout(FieldType::Text));
  Table::create(historique, layout(FieldType::Text));
  entree_journal_auto("Ar Vag", journal, historique, entry(47.5, -3.25));
  Table t = Table::open(journal);
  t.last();
  EXPECT_EQ(t.as_string("Date"), "14/07/2024 10:30:15");
}

}  // namespace
}  // namespace corvel::shared
