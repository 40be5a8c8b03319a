// Routes and marks restored from a backup folder: each table checked before
// it replaces the installed one, copied whole through SQLite's backup even
// while another program has it open, the replaced file kept beside it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <fstream>

#include "launcher/restauration.hpp"
#include "platform/sqlite_handle.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel::launcher;
namespace sq = corvel::platform::sqlite;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

// A table file: `table` with the fields Nom_court and Latitude and `n` rows.
void table(const fs::path& f, const char* table, int n, const char* prefixe = "m") {
  // WAL mode leaves -wal and -shm files beside the table. This is why the damaged-table test
  // removes them by hand.
  sq::Connection c(f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 1000);
  c.exec("PRAGMA journal_mode=WAL");
  c.exec((std::string("CREATE TABLE ") + table + " (Nom_court TEXT, Latitude REAL)").c_str());
  // Rows are the prefix followed by the index: prefix "clef" with n = 2 gives clef0 and clef1,
  // each at latitude 47.5.
  for (int i = 0; i < n; ++i)
    c.exec((std::string("INSERT INTO ") + table + " VALUES ('" + prefixe + std::to_string(i) + "', 47.5)").c_str());
}

// Returns the Nom_court values in rowid order, which is insertion order here. It returns an empty
// vector when the query cannot be prepared.
std::vector<std::string> noms(const fs::path& f, const char* table) {
  sq::Connection c(f, SQLITE_OPEN_READONLY, 1000);
  sq::Statement s(c.get(), std::string("SELECT Nom_court FROM ") + table + " ORDER BY rowid");
  std::vector<std::string> r;
  while (s.ok() && s.step() == SQLITE_ROW) r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
  return r;
}

// Returns the first row of SQLite's integrity check, "ok" for a sound file, or an empty string
// when the check cannot run.
std::string integrite(const fs::path& f) {
  sq::Connection c(f, SQLITE_OPEN_READONLY, 1000);
  sq::Statement s(c.get(), "PRAGMA integrity_check");
  return s.ok() && s.step() == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)) : "";
}

// Each test starts with an installed folder holding one-row routes.db and mark.db files whose rows
// are prefixed "ancienne", and an empty backup folder that the test fills.
class Restauration : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bd());
    fs::create_directories(clef());
    table(bd() / "routes.db", "routes", 1, "ancienne");
    table(bd() / "mark.db", "mark", 1, "ancienne");
  }
  fs::path bd() const { return d_.path() / "alvo" / "bd"; }
  fs::path clef() const { return d_.path() / "clef"; }
  // Path where the replaced file is kept: its name plus `kSuffixeAncien`, in the installed folder.
  fs::path ancien(const char* nom) const { return bd() / (std::string(nom) + kSuffixeAncien); }
  TempDir d_;
};

// With only routes.db in the backup, only routes are restored. The marks are untouched, and no
// kept copy is made for them.
TEST_F(Restauration, AStickWithOnlyRoutesRestoresRoutesAndLeavesTheMarks) {
  table(clef() / "routes.db", "routes", 2, "clef");
  const auto b = restaurer_routes_marques(clef(), bd());
  EXPECT_EQ(b.restaures, std::vector<std::string>{"routes.db"});
  EXPECT_TRUE(b.refus.empty());
  EXPECT_EQ(noms(bd() / "routes.db", "routes"), (std::vector<std::string>{"clef0", "clef1"}));
  EXPECT_EQ(noms(ancien("routes.db"), "routes"), std::vector<std::string>{"ancienne0"});
  EXPECT_EQ(noms(bd() / "mark.db", "mark"), std::vector<std::string>{"ancienne0"});
  EXPECT_FALSE(fs::exists(ancien("mark.db")));
}

// mark.val travels with mark.db and is listed after it. The installed mark.val is kept under the
// suffix, as the table is.
TEST_F(Restauration, MarksComeWithTheirCompanionFilesAndTheOldOnesAreKept) {
  table(clef() / "mark.db", "mark", 3, "clef");
  std::ofstream(clef() / "mark.val") << "clef";
  std::ofstream(bd() / "mark.val") << "ancien";
  const auto b = restaurer_routes_marques(clef(), bd());
  EXPECT_EQ(b.restaures, (std::vector<std::string>{"mark.db", "mark.val"}));
  EXPECT_EQ(noms(bd() / "mark.db", "mark").size(), 3u);
  std::string val;
  std::ifstream(bd() / "mark.val") >> val;
  EXPECT_EQ(val, "clef");
  std::ifstream(ancien("mark.val")) >> val;
  EXPECT_EQ(val, "ancien");
}

// `preparer` writes a bad mark.db into the backup folder. `raison` must appear in the refusal
// message; an empty `raison` is found in any message.
struct CasRefus {
  const char* nom;
  std::function<void(const fs::path& clef)> preparer;
  const char* raison;
};

class Refus : public Restauration, public ::testing::WithParamInterface<CasRefus> {};

// A refused table must not stop routes.db from being restored. The message must start with
// "mark.db : ", and the installed marks must stay intact and pass the integrity check.
TEST_P(Refus, ABadMarksFileIsRefusedTheInstalledOneKeptAndTheRoutesStillRestored) {
  table(clef() / "routes.db", "routes", 2, "clef");
  GetParam().preparer(clef());
  std::ofstream(clef() / "mark.val") << "clef";
  const auto b = restaurer_routes_marques(clef(), bd());
  EXPECT_EQ(b.restaures, std::vector<std::string>{"routes.db"});
  ASSERT_EQ(b.refus.size(), 1u);
  EXPECT_EQ(b.refus[0].rfind("mark.db : ", 0), 0u) << b.refus[0];
  EXPECT_NE(b.refus[0].find(GetParam().raison), std::string::npos) << b.refus[0];
  EXPECT_EQ(noms(bd() / "mark.db", "mark"), std::vector<std::string>{"ancienne0"});
  EXPECT_EQ(integrite(bd() / "mark.db"), "ok");
  // mark.val is not copied when its table is refused; none was installed, so none exists.
  EXPECT_FALSE(fs::exists(bd() / "mark.val"));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Refus,
    ::testing::Values(
        CasRefus{"PasUneBase", [](const fs::path& c) { std::ofstream(c / "mark.db") << "pas une base"; }, ""},
        CasRefus{"Tronquee",
                 [](const fs::path& c) {
                   // 200 rows, then the file is cut to 1500 bytes: the header survives but most
                   // pages are lost.
                   table(c / "mark.db", "mark", 200, "clef");
                   fs::resize_file(c / "mark.db", 1500);
                 },
                 ""},
        CasRefus{"AutreTable", [](const fs::path& c) { table(c / "mark.db", "routes", 2); }, "différente"},
        CasRefus{"DeuxTables",
                 [](const fs::path& c) {
                   table(c / "mark.db", "mark", 2);
                   // A second table x in the file must be refused with "pas une table".
                   sq::Connection(c / "mark.db", SQLITE_OPEN_READWRITE, 1000).exec("CREATE TABLE x (a)");
                 },
                 "pas une table"}),
    [](const auto& i) { return i.param.nom; });

// The installed mark.db is overwritten with text, and its WAL files are removed so that only the
// damaged main file remains. The restore must still replace it.
TEST_F(Restauration, ADamagedInstalledTableIsReplacedAndKeptAsItWas) {
  std::ofstream(bd() / "mark.db", std::ios::trunc) << "abîmée";
  fs::remove(bd() / "mark.db-wal");
  fs::remove(bd() / "mark.db-shm");
  table(clef() / "mark.db", "mark", 2, "clef");
  const auto b = restaurer_routes_marques(clef(), bd());
  // When this fails, the first refusal message is printed to show why.
  EXPECT_EQ(b.restaures, std::vector<std::string>{"mark.db"}) << (b.refus.empty() ? "" : b.refus[0]);
  EXPECT_EQ(noms(bd() / "mark.db", "mark").size(), 2u);
  std::string garde;
  // The kept file holds exactly the damaged bytes, so it was set aside as it was, not repaired.
  std::getline(std::ifstream(ancien("mark.db")), garde);
  EXPECT_EQ(garde, "abîmée");
}

// Another program has the marks open, inside a read transaction, while the
// restore runs: the table stays sound and holds the backup's rows, which
// that program sees at its next transaction.
TEST_F(Restauration, WhileAnotherProcessHoldsTheMarksTheTableStaysSoundWithTheBackupsRows) {
  table(clef() / "mark.db", "mark", 3, "clef");
  QProcess autre;
  // The sqlite3 shell opens the installed marks as a second process.
  autre.start(QStringLiteral("sqlite3"), {QString::fromStdString((bd() / "mark.db").string())});
  ASSERT_TRUE(autre.waitForStarted());
  // BEGIN followed by a SELECT holds a read snapshot; the count 1 is the single "ancienne0" row.
  autre.write("BEGIN;\nSELECT count(*) FROM mark;\n");
  ASSERT_TRUE(autre.waitForReadyRead(10000));
  EXPECT_EQ(autre.readAll().trimmed(), "1");

  const auto b = restaurer_routes_marques(clef(), bd());
  EXPECT_EQ(b.restaures, std::vector<std::string>{"mark.db"}) << (b.refus.empty() ? "" : b.refus[0]);
  EXPECT_EQ(integrite(bd() / "mark.db"), "ok");
  EXPECT_EQ(noms(bd() / "mark.db", "mark"), (std::vector<std::string>{"clef0", "clef1", "clef2"}));

  // After COMMIT, the next SELECT starts a new transaction and sees the 3 restored rows.
  autre.write("COMMIT;\nSELECT count(*) FROM mark;\n.quit\n");
  ASSERT_TRUE(autre.waitForFinished(10000));
  EXPECT_EQ(autre.readAll().trimmed(), "3");
}

}  // namespace
