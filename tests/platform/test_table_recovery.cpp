// Damaged tables found at start: a user's table is kept aside byte for byte
// under a dated name, never overwritten, and replaced by a fresh one; a
// session table is made anew; a sound or merely locked table is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

#include "../support/temp_dir.hpp"
#include "platform/table_recovery.hpp"
#include "verrou_table.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, NUL bytes included, so a copy set aside can be compared with
// the damaged original byte for byte.
std::string octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives n pseudo-random bytes fixed by the seed: the same seed always gives the same bytes, which
// lets a test rebuild what it wrote, as bruit(4096, 2) for the second copy in the test of earlier
// copies.
std::string bruit(std::size_t n, unsigned graine) {
  std::mt19937 alea(graine);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(alea());
  return s;
}

// The stream truncates first, so writing "" leaves an empty file, which is the "fichier vide"
// damage.
void ecrire(const fs::path& f, const std::string& contenu) {
  std::ofstream(f, std::ios::binary | std::ios::trunc) << contenu;
}

// Goes through SQLite directly rather than Table, so it can make files that Table would not, such
// as two tables or a rollback journal; a failed open returns at once through ASSERT_EQ.
void executer_sql(const fs::path& f, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Each test gets its own temporary directory holding a "bd" folder; mark_ is the user table that
// the damage is laid over.
class RecoveryTest : public ::testing::Test {
 public:
  TempDir dir_;
  fs::path bd_ = dir_.path() / "bd";
  fs::path mark_ = bd_ / "mark.db";
  // Two fields and no key; verifier_neuve checks for exactly these two names.
  TableSchema schema_{{{"Nom_court", FieldType::Text, 20}, {"Latitude", FieldType::Float, 0}}, {}};

  // The damage writers, fichiers() and the tables all need "bd" to exist before anything is
  // written into it.
  void SetUp() override { fs::create_directories(bd_); }

  // Appends records "marque0", "marque1" and so on, with a Latitude equal to the index;
  // open_or_create makes the file when it is missing.
  void remplir(const fs::path& f, int lignes) {
    auto t = Table::open_or_create(f, schema_);
    for (int i = 0; i < lignes; ++i) {
      t.append();
      t.set_string("Nom_court", "marque" + std::to_string(i));
      t.set_float("Latitude", i);
      t.post();
    }
  }
  // The table is a fresh, empty one with the schema's fields.
  void verifier_neuve(const fs::path& f) {
    auto t = Table::open(f);
    EXPECT_EQ(t.record_count(), 0);
    ASSERT_EQ(t.field_count(), 2);
    EXPECT_EQ(t.fields()[0].name, "Nom_court");
    EXPECT_EQ(t.fields()[1].name, "Latitude");
  }
  // Keeps file names only and sorts them, so the list can be compared with an expected vector
  // whatever order the directory gives.
  std::vector<fs::path> fichiers() const {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(bd_)) v.push_back(e.path().filename());
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Each way a file stops being a table, laid over mark.db.
struct Degat {
  const char* nom;
  // Takes the fixture so that a damage can fill a real table with remplir before spoiling it.
  void (*faire)(RecoveryTest&, const fs::path&);
};

const Degat kDegats[] = {
    {"octets au hasard", [](RecoveryTest&, const fs::path& f) { ecrire(f, bruit(12288, 7)); }},
    {"texte", [](RecoveryTest&, const fs::path& f) { ecrire(f, "Nom;Latitude\nMOB;47,5\n"); }},
    {"fichier vide", [](RecoveryTest&, const fs::path& f) { ecrire(f, ""); }},
    {"pages abîmées sous un en-tête intact",
     [](RecoveryTest& t, const fs::path& f) {
       t.remplir(f, 3000);
       std::string contenu = octets(f);
       ASSERT_GT(contenu.size(), 4u * 4096);
       // Everything after the first 4096 bytes is replaced with noise of the same length, so the
       // file keeps its size and its leading bytes. For a 20000-byte file, 15904 noise bytes
       // overwrite offsets 4096 to 19999.
       const std::string b = bruit(contenu.size() - 4096, 11);
       contenu.replace(4096, b.size(), b);
       ecrire(f, contenu);
     }},
    {"deux tables",
     [](RecoveryTest&, const fs::path& f) {
       // The file is removed first so that sqlite3_open makes a new, sound database; it holds two
       // tables instead of one.
       fs::remove(f);
       executer_sql(f, "CREATE TABLE a (x); CREATE TABLE b (y);");
     }},
};

TEST_F(RecoveryTest, ADamagedUserTableIsKeptAsideByteForByteAndReplaced) {
  for (const auto& d : kDegats) {
    SCOPED_TRACE(d.nom);
    // Clears "bd" between damages so that the copies left by one case do not mix with the next.
    for (const auto& e : fs::directory_iterator(bd_)) fs::remove(e.path());
    d.faire(*this, mark_);
    // Taken before the repair, so the copy set aside can be checked against the damaged bytes
    // exactly.
    const std::string avant = octets(mark_);
    const auto r = repair_if_damaged(mark_, schema_, TableKind::User);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->aside.parent_path(), bd_);
    // rfind with position 0 is a prefix test: the name must start with "mark.db.endommage-".
    EXPECT_EQ(r->aside.filename().string().rfind("mark.db.endommage-", 0), 0u) << r->aside;
    EXPECT_EQ(octets(r->aside), avant);
    EXPECT_NE(r->message.find(mark_.string()), std::string::npos) << r->message;
    EXPECT_NE(r->message.find(r->aside.filename().string()), std::string::npos) << r->message;
    verifier_neuve(mark_);
    // Sound now: nothing more is done to it.
    EXPECT_FALSE(repair_if_damaged(mark_, schema_, TableKind::User).has_value());
  }
}

// A "-wal" file beside the damaged table is moved too, under the copy's name with "-wal" added,
// and keeps its bytes.
TEST_F(RecoveryTest, TheDamagedFilesJournalGoesAsideWithIt) {
  ecrire(mark_, bruit(8192, 3));
  const std::string journal = bruit(5000, 4);
  ecrire(mark_.string() + "-wal", journal);
  const auto r = repair_if_damaged(mark_, schema_, TableKind::User);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(octets(r->aside.string() + "-wal"), journal);
  verifier_neuve(mark_);
}

// For a Scratch table nothing is kept: aside is an empty path, and the folder then holds only the
// new ais.db.
TEST_F(RecoveryTest, ADamagedSessionTableIsMadeAnewWithNothingKept) {
  const fs::path ais = bd_ / "ais.db";
  ecrire(ais, bruit(8192, 5));
  const auto r = repair_if_damaged(ais, schema_, TableKind::Scratch);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->aside.empty());
  EXPECT_NE(r->message.find(ais.string()), std::string::npos);
  verifier_neuve(ais);
  EXPECT_EQ(fichiers(), std::vector<fs::path>{"ais.db"});
}

// A sound table gives no result and keeps every byte; a missing one also gives no result, yet it
// exists afterwards with the schema's fields.
TEST_F(RecoveryTest, ASoundTableIsLeftAsItIsAndAMissingOneIsMade) {
  remplir(mark_, 3);
  const std::string avant = octets(mark_);
  EXPECT_FALSE(repair_if_damaged(mark_, schema_, TableKind::User).has_value());
  EXPECT_EQ(octets(mark_), avant);
  EXPECT_EQ(Table::open(mark_).record_count(), 3);

  const fs::path routes = bd_ / "routes.db";
  EXPECT_FALSE(repair_if_damaged(routes, schema_, TableKind::User).has_value());
  verifier_neuve(routes);
}

TEST_F(RecoveryTest, ATableAnotherProgramHoldsIsNeverTakenForDamaged) {
  // A table of the suite (write-ahead log): readers pass the lock.
  remplir(mark_, 3);
  {
    test::VerrouTable verrou(mark_);
    EXPECT_FALSE(repair_if_damaged(mark_, schema_, TableKind::User).has_value());
  }
  // A file of another tool (rollback journal): the lock stops readers too.
  const fs::path autre = bd_ / "autre.db";
  executer_sql(autre, "PRAGMA journal_mode=DELETE; CREATE TABLE autre (Nom_court, Latitude);");
  test::VerrouTable verrou(autre);
  try {
    // Must throw TableError with fault Locked instead of treating the locked file as damaged.
    repair_if_damaged(autre, schema_, TableKind::User, 100);
    ADD_FAILURE() << "pas d'erreur";
  } catch (const TableError& e) {
    EXPECT_EQ(e.fault(), TableFault::Locked) << e.what();
  }
  verrou.rendre();
  // Neither held file produced a copy: damaged_copies finds none, and no file name contains
  // "endommage".
  EXPECT_TRUE(damaged_copies(bd_).empty());
  for (const auto& f : fichiers()) EXPECT_EQ(f.string().find("endommage"), std::string::npos) << f;
  EXPECT_EQ(Table::open(mark_).record_count(), 3);
  EXPECT_TRUE(fs::exists(autre));
}

TEST_F(RecoveryTest, AnEarlierCopySetAsideIsNeverOverwritten) {
  std::vector<fs::path> copies;
  for (unsigned graine : {1u, 2u, 3u}) {
    ecrire(mark_, bruit(4096, graine));
    const auto r = repair_if_damaged(mark_, schema_, TableKind::User);
    ASSERT_TRUE(r.has_value());
    copies.push_back(r->aside);
  }
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_NE(copies[1], copies[2]);
  EXPECT_NE(copies[0], copies[2]);
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(octets(copies[i]), bruit(4096, i + 1));
}

TEST_F(RecoveryTest, TheCopiesSetAsideAreListedNewestFirstWithoutTheirJournals) {
  ecrire(bd_ / "mark.db.endommage-20240101-080000", "a");
  ecrire(bd_ / "mark.db.endommage-20240101-080000-wal", "w");
  ecrire(bd_ / "routes.db.endommage-20240301-120000", "b");
  ecrire(bd_ / "routes.db.endommage-20240301-120000-2", "c");
  ecrire(bd_ / "mobile.db.endommage", "d");
  ecrire(bd_ / "mark.db", "");
  ecrire(bd_ / "mark.db.avant_restauration", "");
  const auto copies = damaged_copies(bd_);
  // Four copies: two for routes, one for mark and one without a stamp. The "-wal" journal, mark.db
  // and the "avant_restauration" file are not listed.
  ASSERT_EQ(copies.size(), 4u);
  // The copy with the "-2" suffix comes before its twin without one, and the copy without a stamp
  // comes last.
  EXPECT_EQ(copies[0].file.filename(), "routes.db.endommage-20240301-120000-2");
  EXPECT_EQ(copies[1].file.filename(), "routes.db.endommage-20240301-120000");
  EXPECT_EQ(copies[1].table, "routes.db");
  EXPECT_EQ(copies[1].stamp, "20240301-120000");
  EXPECT_EQ(copies[2].table, "mark.db");
  EXPECT_EQ(copies[3].table, "mobile.db");
  EXPECT_EQ(copies[3].stamp, "");
}

}  // namespace
}  // namespace corvel::platform
