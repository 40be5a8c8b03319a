// The cursor's list of records kept up to date by its own appends, edits and
// deletions (without reading the table again), checked against a cursor
// opened afresh on the file; and the index that spares a filter a full scan.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/table.hpp"
#include "platform/table_index.hpp"
#include "temp_dir.hpp"

using namespace corvel::platform;

namespace {

// A record's name and rank (either may be null) and ship; its "Ordre" is
// its place in kRows.
struct Row {
  std::optional<std::string> nom;
  std::optional<double> rang;
  std::string navire;
};

TableSchema schema(std::vector<std::string> key) {
  return {{{"Nom", FieldType::Text, 20}, {"Rang", FieldType::Float}, {"Navire", FieldType::Text, 20},
           {"Ordre", FieldType::Integer}},
          std::move(key)};
}

void add(Table& t, const Row& r, int ordre) {
  t.append();
  if (r.nom) t.set_string("Nom", *r.nom);
  if (r.rang) t.set_float("Rang", *r.rang);
  t.set_string("Navire", r.navire);
  t.set_integer("Ordre", ordre);
  t.post();
}

// The "Ordre" of every visible record, walking from the first.
std::vector<std::int64_t> walk(Table& t) {
  std::vector<std::int64_t> out;
  for (t.first(); !t.eof(); t.next()) out.push_back(t.as_integer("Ordre"));
  return out;
}

// What a cursor opened now on the file, with the same filter, shows.
std::vector<std::int64_t> fresh(const std::filesystem::path& file, const std::optional<std::string>& navire) {
  auto t = Table::open(file);
  if (navire) t.set_filter({{"Navire", std::string(*navire)}});
  return walk(t);
}

struct Case {
  const char* name;
  std::vector<std::string> key;
  std::optional<std::string> filter;  // the ship shown
};

// Names whose byte order differs from their alphabetical one, null keys and
// negative or fractional ranks: the places a search on key values could miss.
const std::vector<Row> kRows = {
    {"b", 2, "Alvo"},        {"a", 5, "Autre"},  {"É", 1, "Alvo"},    {"Z", 3, "Alvo"},   {"b", 1.5, "Alvo"},
    {"", 7, "Autre"},        {std::nullopt, 4, "Alvo"}, {"b", -1, "Autre"}, {"a", 2.5, "Alvo"}, {"c", std::nullopt, "Alvo"},
};

class TableRows : public ::testing::TestWithParam<Case> {
 protected:
  TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "t.db";

  Table open_filled(std::size_t rows) {
    Table::create(file_, schema(GetParam().key));
    auto t = Table::open(file_);
    if (GetParam().filter) t.set_filter({{"Navire", std::string(*GetParam().filter)}});
    for (std::size_t i = 0; i < rows; ++i) add(t, kRows[i], static_cast<int>(i));
    return t;
  }

  // The cursor shows what a fresh one shows and, when record `ordre` is
  // visible, stands on it at its place.
  void check_against_fresh(Table& t, std::int64_t ordre, const std::string& step) {
    const auto want = fresh(file_, GetParam().filter);
    ASSERT_EQ(t.record_count(), static_cast<int>(want.size())) << step;
    if (const auto it = std::find(want.begin(), want.end(), ordre); it != want.end()) {
      EXPECT_EQ(t.as_integer("Ordre"), ordre) << step;
      EXPECT_EQ(t.record_number(), static_cast<int>(it - want.begin()) + 1) << step;
    }
    EXPECT_EQ(walk(t), want) << step;
  }
};

TEST_P(TableRows, AppendsTakeTheirPlaceInOrderAndUnderTheFilter) {
  auto t = open_filled(0);
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    add(t, kRows[i], static_cast<int>(i));
    check_against_fresh(t, static_cast<int>(i), "ajout " + std::to_string(i));
  }
}

TEST_P(TableRows, EditsThatChangeTheKeyOrTheFilterMoveOrHideTheRecord) {
  auto t = open_filled(kRows.size());
  struct Change {
    const char* field;
    Value value;
  };
  const Change changes[] = {{"Nom", std::string("0")}, {"Rang", 99.0},  {"Nom", std::string("zz")},
                            {"Navire", std::string("Autre")}, {"Rang", -5.0}, {"Ordre", std::int64_t{42}}};
  for (const auto& c : changes) {
    t.move_to((t.record_count() + 1) / 2);
    const auto ordre = std::string_view(c.field) == "Ordre" ? std::int64_t{42} : t.as_integer("Ordre");
    t.edit();
    t.set_value(c.field, c.value);
    t.post();
    check_against_fresh(t, ordre, std::string("modification de ") + c.field);
  }
}

TEST_P(TableRows, RemovalsLeaveTheNextRecordCurrent) {
  auto t = open_filled(kRows.size());
  for (int place : {2, 1, 3}) {
    auto expected = fresh(file_, GetParam().filter);
    t.move_to(place);
    t.remove();
    expected.erase(expected.begin() + (place - 1));
    EXPECT_EQ(t.as_integer("Ordre"), expected[static_cast<std::size_t>(place - 1)]);
    EXPECT_EQ(t.record_number(), place);
    EXPECT_EQ(walk(t), expected);
    EXPECT_EQ(fresh(file_, GetParam().filter), expected);
  }
  t.last();
  t.remove();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.record_number(), t.record_count());
  EXPECT_EQ(walk(t), fresh(file_, GetParam().filter));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TableRows,
    ::testing::Values(Case{"insertion", {}, std::nullopt}, Case{"insertion_filtre", {}, "Alvo"},
                      Case{"cle", {"Nom", "Rang"}, std::nullopt}, Case{"cle_filtre", {"Nom", "Rang"}, "Alvo"},
                      Case{"cle_reelle", {"Rang"}, "Alvo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableOpening, ShowsTheRecordsThereAtTheOpeningUntilReadAgain) {
  TempDir dir;
  const auto file = dir.path() / "t.db";
  Table::create(file, schema({}));
  {
    auto w = Table::open(file);
    add(w, {"a", 1, "Alvo"}, 0);
    add(w, {"b", 2, "Autre"}, 1);
  }
  auto reader = Table::open(file);
  auto writer = Table::open(file);
  add(writer, {"c", 3, "Alvo"}, 2);
  EXPECT_EQ(reader.record_count(), 2);
  EXPECT_EQ(reader.as_integer("Ordre"), 0);
  EXPECT_TRUE(reader.bof());
  EXPECT_FALSE(reader.eof());
  // A filter reads the file anew.
  reader.set_filter({{"Navire", std::string("Alvo")}});
  EXPECT_EQ(walk(reader), (std::vector<std::int64_t>{0, 2}));
}

// The query plan of the filter's read, as SQLite gives it.
std::string plan(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN SELECT rowid FROM \"t\" WHERE \"Navire\" IS ? ORDER BY rowid", -1,
                               &st, nullptr),
            SQLITE_OK);
  std::string out;
  while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string(";");
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

int index_count(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr);
  sqlite3_step(st);
  const int n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

TEST(TableIndex, AFilteredFieldGetsOneIndexAndItsReadNoLongerScansTheTable) {
  TempDir dir;
  const auto file = dir.path() / "t.db";
  Table::create(file, schema({}));
  {
    auto t = Table::open(file);
    for (std::size_t i = 0; i < kRows.size(); ++i) add(t, kRows[i], static_cast<int>(i));
  }
  const auto before = fresh(file, "Alvo");
  EXPECT_NE(plan(file).find("SCAN"), std::string::npos);
  ensure_index(file, {"NAVIRE"});
  ensure_index(file, {"Navire"});
  EXPECT_EQ(index_count(file), 1);
  EXPECT_EQ(plan(file).find("SCAN"), std::string::npos) << plan(file);
  EXPECT_EQ(fresh(file, "Alvo"), before);
  // The table still counts as a table file of one table.
  EXPECT_EQ(Table::open(file).record_count(), static_cast<int>(kRows.size()));
}

TEST(TableIndex, BadRequestsAreRefusedAndChangeNothing) {
  TempDir dir;
  const auto file = dir.path() / "t.db";
  Table::create(file, schema({}));
  EXPECT_THROW(ensure_index(file, {"Inconnu"}), TableError);
  EXPECT_THROW(ensure_index(file, {}), TableError);
  EXPECT_THROW(ensure_index(dir.path() / "absent.db", {"Nom"}), TableError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent.db"));
  EXPECT_EQ(index_count(file), 0);
}

}  // namespace
