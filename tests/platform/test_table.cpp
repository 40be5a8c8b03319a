// The table cursor over real SQLite files in a temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/table.hpp"
#include "temp_dir.hpp"

using namespace corvel::platform;

namespace {

TableSchema log_schema() {
  return {{{"Identification", FieldType::Text, 20},
           {"Date", FieldType::DateTime},
           {"Distance_cumulée", FieldType::Float},
           {"Actif", FieldType::Boolean},
           {"Remarques", FieldType::Memo},
           {"Rang", FieldType::Integer}},
          {}};
}

TableSchema keyed_schema() { return {{{"Nom_court", FieldType::Text, 20}, {"Latitude", FieldType::Float}}, {"Nom_court"}}; }

void add(Table& t, const std::string& name, double value) {
  t.append();
  t.set_string(t.fields()[0].name, name);
  t.set_float(t.fields()[t.has_field("Latitude") ? 1 : 2].name, value);
  t.post();
}

std::vector<std::string> names_in_order(Table& t) {
  std::vector<std::string> out;
  for (t.first(); !t.eof(); t.next()) out.push_back(t.as_string(t.fields()[0].name));
  return out;
}

std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Table, RecordsFollowInsertionOrderWithoutKeyAndKeyOrderWithOne) {
  TempDir dir;
  auto plain = Table::open_or_create(dir.path() / "bd" / "log.db", log_schema());
  for (auto n : {"c", "a", "b"}) add(plain, n, 1.0);
  EXPECT_EQ(names_in_order(plain), (std::vector<std::string>{"c", "a", "b"}));

  auto keyed = Table::open_or_create(dir.path() / "mark.db", keyed_schema());
  for (auto n : {"c", "a", "b"}) add(keyed, n, 1.0);
  EXPECT_EQ(names_in_order(keyed), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_TRUE(keyed.locate("nom_court", std::string("b")));
  EXPECT_EQ(keyed.record_number(), 2);
}

TEST(Table, NavigationSetsEofAndBofAtBothEndsAndOnEmptyTable) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "t.db", keyed_schema());
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.record_count(), 0);
  EXPECT_EQ(t.record_number(), 0);
  EXPECT_EQ(t.as_string("Nom_court"), "");  // no current record reads as empty
  add(t, "a", 1);
  add(t, "b", 2);
  t.first();
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  t.next();
  EXPECT_EQ(t.as_string("Nom_court"), "b");
  EXPECT_FALSE(t.eof());
  t.next();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.as_string("Nom_court"), "b");  // stays on the last record
  t.last();
  t.prior();
  EXPECT_EQ(t.record_number(), 1);
  t.prior();
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.record_number(), 1);
  t.move_to(2);
  EXPECT_EQ(t.as_float("Latitude"), 2.0);
  EXPECT_THROW(t.move_to(3), TableError);
}

TEST(Table, FieldNamesMatchWithoutCaseIncludingAccents) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "log.db", log_schema());
  t.append();
  t.set_float("DISTANCE_CUMULÉE", 12.5);
  t.set_string("identification", "Alvo");
  t.post();
  EXPECT_DOUBLE_EQ(t.as_float("distance_cumulée"), 12.5);
  EXPECT_EQ(t.field_index("IDENTIFICATION"), 0);
  EXPECT_THROW(t.field_index("Inconnu"), TableError);
}

TEST(Table, EachFieldTypeKeepsItsValueAcrossReopen) {
  TempDir dir;
  const auto file = dir.path() / "log.db";
  const std::string memo(5000, 'm');
  {
    auto t = Table::open_or_create(file, log_schema());
    t.append();
    t.set_string("Identification", "Un nom bien trop long pour vingt");  // cut at 20 characters
    t.set_string("Date", "2026-12-12 08:05:03");
    t.set_string("Distance_cumulée", "0,50");  // decimal comma accepted
    t.set_boolean("Actif", true);
    t.set_string("Remarques", memo);
    t.set_float("Rang", 2.5);  // an integer field rounds ties to even
    t.post();
  }
  auto t = Table::open(file);
  EXPECT_EQ(t.as_string("Identification"), "Un nom bien trop lon");
  EXPECT_EQ(t.as_string("Date"), "2026-12-12 08:05:03.000");
  EXPECT_DOUBLE_EQ(t.as_float("Distance_cumulée"), 0.5);
  EXPECT_TRUE(t.as_boolean("Actif"));
  EXPECT_EQ(t.as_string("Actif"), "True");
  EXPECT_EQ(t.as_string("Remarques"), memo);
  EXPECT_EQ(t.as_integer("Rang"), 2);
  EXPECT_EQ(t.fields()[1].type, FieldType::DateTime);
  EXPECT_EQ(t.fields()[0].size, 20);
}

TEST(Table, AccentedTextIsCutOnCharactersNotBytes) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "t.db", {{{"Nom", FieldType::Text, 3}}, {}});
  t.append();
  t.set_string("Nom", "éèàù");
  t.post();
  EXPECT_EQ(t.as_string("Nom"), "éèà");
}

TEST(Table, BadValuesAreRefusedAndLeaveTheRecordUnchanged) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "log.db", log_schema());
  add(t, "a", 1.0);
  t.edit();
  EXPECT_THROW(t.set_string("Distance_cumulée", "12a"), TableError);
  EXPECT_THROW(t.set_string("Date", "12/12/2026"), TableError);
  EXPECT_THROW(t.set_string("Actif", "peut-être"), TableError);
  t.cancel();
  EXPECT_DOUBLE_EQ(t.as_float("Distance_cumulée"), 1.0);
  EXPECT_THROW(t.set_string("Identification", "x"), TableError);  // not in edit mode
}

TEST(Table, EditPostCancelAndRemoveKeepTheCursorOnTheExpectedRecord) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "t.db", keyed_schema());
  for (auto n : {"a", "b", "c"}) add(t, n, 0);
  ASSERT_TRUE(t.locate("Nom_court", std::string("b")));
  t.edit();
  t.set_float("Latitude", 47.5);
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 47.5);  // the pending value is what reads
  t.cancel();
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 0.0);
  t.edit();
  t.set_float("Latitude", 47.5);
  t.next();  // moving away posts the pending change
  ASSERT_TRUE(t.locate("Nom_court", std::string("b")));
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 47.5);
  t.remove();
  EXPECT_EQ(t.as_string("Nom_court"), "c");
  EXPECT_EQ(t.record_count(), 2);
  t.last();
  t.remove();
  EXPECT_EQ(t.as_string("Nom_court"), "a");
  EXPECT_TRUE(t.eof());
  t.empty();
  EXPECT_TRUE(t.is_empty());
  EXPECT_THROW(t.remove(), TableError);
}

TEST(Table, FilterShowsOnlyMatchingRecordsAndCountsThem) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "log.db", log_schema());
  for (auto n : {"Alvo", "Autre", "Alvo", "Autre", "Alvo"}) add(t, n, 1.0);
  t.set_filter({{"Identification", std::string("Alvo")}});
  EXPECT_EQ(t.record_count(), 3);
  EXPECT_EQ(names_in_order(t), (std::vector<std::string>(3, "Alvo")));
  EXPECT_FALSE(t.locate("Identification", std::string("Autre")));
  t.last();
  EXPECT_EQ(t.record_number(), 3);
  t.clear_filter();
  EXPECT_EQ(t.record_count(), 5);
}

TEST(Table, KeyViolationIsReportedAndTheFileStaysIntact) {
  TempDir dir;
  auto t = Table::open_or_create(dir.path() / "mark.db", keyed_schema());
  add(t, "a", 1);
  t.append();
  t.set_string("Nom_court", "a");
  EXPECT_THROW(t.post(), TableError);
  t.cancel();
  EXPECT_EQ(t.record_count(), 1);
  auto again = Table::open(dir.path() / "mark.db");
  EXPECT_EQ(again.record_count(), 1);
}

TEST(Table, ForeignMissingAndAmbiguousFilesGiveClearErrorsAndAreNotTouched) {
  TempDir dir;
  EXPECT_THROW(Table::open(dir.path() / "absent.db"), TableError);

  const auto paradox = dir.path() / "old.db";
  const std::string bytes = std::string("\x02\x00\x00\x08 not a SQLite file at all", 29) + std::string(4000, '\x7f');
  std::ofstream(paradox, std::ios::binary) << bytes;
  try {
    Table::open(paradox);
    FAIL() << "a foreign file opened";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("n'est pas une table"), std::string::npos) << e.what();
  }
  EXPECT_EQ(file_bytes(paradox), bytes);

  const auto two = dir.path() / "two.db";
  sqlite3* db = nullptr;
  sqlite3_open(two.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE a(x); CREATE TABLE b(y);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(Table::open(two), TableError);
  EXPECT_THROW(Table::create(two, keyed_schema()), TableError);  // never overwrites
}

TEST(Table, WriterBlockedPastTheBusyTimeoutGetsAnErrorAndLosesNothingCommitted) {
  TempDir dir;
  const auto file = dir.path() / "log.db";
  auto t = Table::open_or_create(file, log_schema());
  add(t, "avant", 1.0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  t.append();
  t.set_string("Identification", "bloque");
  try {
    t.post();
    FAIL() << "post went through a held write lock";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("verrouillée"), std::string::npos) << e.what();
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  t.post();  // the pending record is still there and goes through now
  EXPECT_EQ(Table::open(file).record_count(), 2);
}

TEST(Table, TwoProcessesAppendingWhileAThirdReadsLoseNoRow) {
  TempDir dir;
  const auto file = dir.path() / "historique.db";
  Table::open_or_create(file, log_schema());
  constexpr int kRows = 300;
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        // Open, append, post, close at each use, as the programs do.
        for (int i = 0; i < kRows; ++i) {
          auto t = Table::open(file);
          t.append();
          t.set_string("Identification", "w" + std::to_string(w));
          t.set_integer("Rang", i);
          t.post();
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    writers.push_back(pid);
  }
  int last_count = 0;
  bool shrank = false;
  for (int reads = 0; reads < 200; ++reads) {
    auto t = Table::open(file);
    t.last();
    int n = t.record_count();
    shrank |= n < last_count;
    last_count = n;
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_FALSE(shrank);
  auto t = Table::open(file);
  EXPECT_EQ(t.record_count(), 2 * kRows);
  std::set<std::pair<std::string, std::int64_t>> seen;
  for (t.first(); !t.eof(); t.next()) seen.emplace(t.as_string("Identification"), t.as_integer("Rang"));
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * kRows));
}

TEST(Table, RefreshSeesRowsAnotherConnectionAppended) {
  TempDir dir;
  const auto file = dir.path() / "t.db";
  auto reader = Table::open_or_create(file, keyed_schema());
  auto writer = Table::open(file);
  add(writer, "a", 1);
  EXPECT_EQ(reader.record_count(), 0);  // a snapshot until refreshed
  reader.refresh();
  EXPECT_EQ(reader.record_count(), 1);
  add(writer, "b", 2);
  reader.last();  // first() and last() read the file anew
  EXPECT_EQ(reader.as_string("Nom_court"), "b");
}
