// The write queue: a table another program holds, a full disk or a damaged
// file never hold the caller past its short wait; the write is kept, told,
// never half-made, and lands once, in order, when the table is back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "../support/temp_dir.hpp"
#include "platform/write_queue.hpp"
#include "verrou_table.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// The bound a write may hold the window thread when the table cannot be had.
constexpr auto kAttenteMax = std::chrono::milliseconds(500);

class WriteQueueTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path log_ = dir_.path() / "bd" / "log.db";
  fs::path mark_ = dir_.path() / "bd" / "mark.db";
  TableSchema schema_{{{"nom", FieldType::Text, 20}, {"n", FieldType::Integer, 0}, {"memo", FieldType::Memo, 0}},
                      {}};
  WriteQueue q_;
  std::vector<std::string> differes_, faits_, abandons_;

  void SetUp() override {
    Table::create(log_, schema_);
    Table::create(mark_, schema_);
    q_.on_delayed = [this](const std::string& m) { differes_.push_back(m); };
    q_.on_drained = [this](const std::string& m) { faits_.push_back(m); };
    q_.on_failed = [this](const std::string& m) { abandons_.push_back(m); };
  }

  static TableChange ajout(std::string nom) {
    return [nom](Table& t) {
      t.append();
      t.set_string("nom", nom);
      t.post();
    };
  }
  // The names in the file, in order, "-" between them.
  static std::string noms(const fs::path& f) {
    auto t = Table::open(f);
    std::string s;
    for (t.first(); !t.eof(); t.next()) s += (s.empty() ? "" : "-") + t.as_string("nom");
    return s;
  }
  static std::string octets(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void abimer(const fs::path& f) {
    std::mt19937 alea(1234);
    std::string bruit(8192, '\0');
    for (auto& c : bruit) c = static_cast<char>(alea());
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bruit;
    for (const char* s : {"-wal", "-shm"}) fs::remove(f.string() + s);
  }
};

TEST_F(WriteQueueTest, ALockedTableHoldsTheCallerOnlyBrieflyAndTheWriteLandsOnceInOrderAfterwards) {
  test::VerrouTable verrou(log_);

  const auto debut = Horloge::now();
  EXPECT_FALSE(q_.write(log_, ajout("A"), "l'alarme A"));
  EXPECT_LT(Horloge::now() - debut, kAttenteMax);
  ASSERT_EQ(differes_.size(), 1u);
  EXPECT_NE(differes_[0].find("l'alarme A"), std::string::npos) << differes_[0];
  EXPECT_NE(differes_[0].find("utilisée par un autre programme"), std::string::npos) << differes_[0];

  // A second wait while the first one lasts is not told again.
  EXPECT_FALSE(q_.write(log_, ajout("B"), "l'alarme B"));
  EXPECT_EQ(differes_.size(), 1u);
  // Another table is not held back by this one.
  EXPECT_TRUE(q_.write(mark_, ajout("M"), "la marque M"));
  EXPECT_EQ(noms(mark_), "M");

  EXPECT_EQ(q_.retry(), 0u);
  EXPECT_EQ(q_.pending_descriptions(), (std::vector<std::string>{"l'alarme A", "l'alarme B"}));
  EXPECT_EQ(noms(log_), "");
  EXPECT_TRUE(faits_.empty());

  verrou.rendre();
  // Free now: A and B land first, then C, in that order.
  EXPECT_TRUE(q_.write(log_, ajout("C"), "l'alarme C"));
  EXPECT_EQ(noms(log_), "A-B-C");
  EXPECT_EQ(q_.retry(), 0u);
  EXPECT_EQ(q_.pending(), 0u);
  ASSERT_EQ(faits_.size(), 1u);
  EXPECT_NE(faits_[0].find("l'alarme A"), std::string::npos) << faits_[0];
  // Nothing lands twice.
  EXPECT_EQ(q_.retry(), 0u);
  EXPECT_EQ(noms(log_), "A-B-C");
  EXPECT_EQ(faits_.size(), 1u);
  EXPECT_EQ(differes_.size(), 1u);
  EXPECT_TRUE(abandons_.empty());
}

TEST_F(WriteQueueTest, ANewWaitAfterTheQueueEmptiedIsToldAgain) {
  for (int fois = 1; fois <= 2; ++fois) {
    test::VerrouTable verrou(log_);
    EXPECT_FALSE(q_.write(log_, ajout("A"), "l'alarme A"));
    EXPECT_EQ(differes_.size(), static_cast<std::size_t>(fois));
    verrou.rendre();
    EXPECT_EQ(q_.retry(), 1u);
    EXPECT_EQ(faits_.size(), static_cast<std::size_t>(fois));
  }
  EXPECT_EQ(noms(log_), "A-A");
}

TEST_F(WriteQueueTest, AChangeThatFailsMidWayLeavesNothingWrittenAndIsRetriedWhole) {
  int essais = 0;
  auto deux_lignes = [&essais](Table& t) {
    ++essais;
    t.append();
    t.set_string("nom", "X1");
    t.post();
    if (essais == 1) throw TableError("disque plein", TableFault::DiskFull);
    t.append();
    t.set_string("nom", "X2");
    t.post();
  };
  EXPECT_FALSE(q_.write(log_, deux_lignes, "le relevé X"));
  EXPECT_EQ(noms(log_), "");
  EXPECT_EQ(q_.retry(), 1u);
  EXPECT_EQ(essais, 2);
  EXPECT_EQ(noms(log_), "X1-X2");
}

TEST_F(WriteQueueTest, AFailureNoWaitCuresReachesTheCallerAndQueuesNothing) {
  const TableSchema a_cle{{{"nom", FieldType::Text, 20}}, {"nom"}};
  const fs::path cles = dir_.path() / "bd" / "cles.db";
  ASSERT_TRUE(q_.write(cles, a_cle, [](Table& t) {
    t.append();
    t.set_string("nom", "MOB");
  }, "la marque MOB"));
  struct Cas {
    const char* nom;
    TableChange change;
    TableFault attendue;
  };
  const Cas cas[] = {
      {"clé en double", [](Table& t) {
         t.append();
         t.set_string("nom", "MOB");
         t.post();
       }, TableFault::Key},
      {"champ inconnu", [](Table& t) { t.field_index("absent"); }, TableFault::Other},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      q_.write(cles, c.change, "la marque MOB");
      ADD_FAILURE() << "pas d'erreur";
    } catch (const TableError& e) {
      EXPECT_EQ(e.fault(), c.attendue) << e.what();
    }
    EXPECT_EQ(q_.pending(), 0u);
  }
  EXPECT_THROW(q_.write(cles, [](Table&) { throw std::invalid_argument("nom vide"); }, "la marque"),
               std::invalid_argument);
  EXPECT_EQ(q_.pending(), 0u);
  EXPECT_TRUE(differes_.empty());
  EXPECT_EQ(Table::open(cles).record_count(), 1);
}

TEST_F(WriteQueueTest, AQueuedWriteThatCanNeverLandIsDroppedAndToldWithoutBlockingTheNextOnes) {
  {
    test::VerrouTable verrou(log_);
    EXPECT_FALSE(q_.write(log_, ajout("A"), "l'alarme A"));
    EXPECT_FALSE(q_.write(log_, [](Table& t) { t.set_string("absent", "x"); }, "l'alarme fautive"));
    EXPECT_FALSE(q_.write(log_, ajout("B"), "l'alarme B"));
  }
  EXPECT_EQ(q_.retry(), 2u);
  EXPECT_EQ(noms(log_), "A-B");
  ASSERT_EQ(abandons_.size(), 1u);
  EXPECT_NE(abandons_[0].find("l'alarme fautive"), std::string::npos) << abandons_[0];
  EXPECT_EQ(faits_.size(), 1u);
}

TEST_F(WriteQueueTest, ADamagedTableKeepsTheWriteAndIsNotWrittenInto) {
  abimer(log_);
  const std::string avant = octets(log_);
  const auto debut = Horloge::now();
  EXPECT_FALSE(q_.write(log_, ajout("A"), "l'alarme A"));
  EXPECT_LT(Horloge::now() - debut, kAttenteMax);
  ASSERT_EQ(differes_.size(), 1u);
  EXPECT_NE(differes_[0].find("endommagée"), std::string::npos) << differes_[0];
  EXPECT_EQ(q_.retry(), 0u);
  EXPECT_EQ(octets(log_), avant);
  EXPECT_FALSE(fs::exists(log_.string() + "-wal"));
  // The table is made anew (as the start does): the write lands.
  fs::remove(log_);
  Table::create(log_, schema_);
  EXPECT_EQ(q_.retry(), 1u);
  EXPECT_EQ(noms(log_), "A");
}

TEST_F(WriteQueueTest, AMissingTableIsMadeFromItsSchemaWhenGiven) {
  const fs::path neuve = dir_.path() / "bd" / "neuve.db";
  EXPECT_TRUE(q_.write(neuve, schema_, ajout("N"), "la ligne N"));
  EXPECT_EQ(noms(neuve), "N");
  const fs::path absente = dir_.path() / "bd" / "absente.db";
  EXPECT_FALSE(q_.write(absente, ajout("N"), "la ligne N"));
  ASSERT_EQ(differes_.size(), 1u);
  EXPECT_NE(differes_[0].find("introuvable"), std::string::npos) << differes_[0];
}

// A full disk, for real: in a child process whose files may not grow past
// 32 KiB (the size of the shared-memory index, so the table still opens),
// a change too big for the journal fails at commit, rows that fitted included. The child reports each
// step by its exit code, and writes the message it was told.
TEST_F(WriteQueueTest, AFullDiskKeepsTheWriteWholeUntilThereIsRoomAgain) {
  const fs::path message = dir_.path() / "message.txt";
  const std::string gros(200 * 1024, 'x');
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{};
    ::getrlimit(RLIMIT_FSIZE, &limite);
    const rlim_t dure = limite.rlim_max;
    limite.rlim_cur = 32768;
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(10);
    WriteQueue q;
    std::string dit;
    q.on_delayed = [&dit](const std::string& m) { dit = m; };
    // A small row first: it fits, and must not land without the big one.
    auto change = [&gros](Table& t) {
      t.append();
      t.set_string("nom", "petit");
      t.post();
      t.append();
      t.set_string("nom", "gros");
      t.set_string("memo", gros);
      t.post();
    };
    try {
      if (q.write(log_, change, "le gros relevé")) ::_exit(11);
    } catch (...) {
      ::_exit(12);
    }
    if (q.pending() != 1) ::_exit(13);
    if (noms(log_) != "") ::_exit(14);
    if (q.retry() != 0) ::_exit(15);
    limite.rlim_cur = dure;
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(16);
    std::ofstream(message) << dit;
    if (q.retry() != 1) ::_exit(17);
    ::_exit(0);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
  ASSERT_TRUE(WIFEXITED(statut));
  ASSERT_EQ(WEXITSTATUS(statut), 0);
  const std::string dit = octets(message);
  EXPECT_NE(dit.find("le gros relevé"), std::string::npos) << dit;
  EXPECT_NE(dit.find("disque"), std::string::npos) << dit;
  EXPECT_EQ(noms(log_), "petit-gros");
  auto t = Table::open(log_);
  t.last();
  EXPECT_EQ(t.as_string("memo").size(), gros.size());
}

}  // namespace
}  // namespace corvel::platform
