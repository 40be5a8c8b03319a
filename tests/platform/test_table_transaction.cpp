// Write transactions on a table file: everything or nothing, invisible to
// other connections until committed, and a cursor that follows a rollback.
#include <gtest/gtest.h>

#include "../support/temp_dir.hpp"
#include "platform/table.hpp"

namespace corvel::platform {
namespace {

// Before each test the file holds a=1, b=2 and c=3, written outside any transaction.
class TransactionTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::filesystem::path fichier_ = dir_.path() / "bd" / "t.db";
  TableSchema schema_{{{"nom", FieldType::Text, 20}, {"n", FieldType::Float, 0}}, {}};

  void SetUp() override {
    auto t = Table::open_or_create(fichier_, schema_);
    for (auto [nom, n] : {std::pair{"a", 1.0}, {"b", 2.0}, {"c", 3.0}}) {
      t.append();
      t.set_string("nom", nom);
      t.set_float("n", n);
      t.post();
    }
  }
  // Builds "nom=n;" for each record in cursor order; a float such as 1.0 reads back as "1", as the
  // expected strings show.
  static std::string contenu(Table& t) {
    std::string s;
    for (t.first(); !t.eof(); t.next()) s += t.as_string("nom") + "=" + t.as_string("n") + ";";
    return s;
  }
  // Opens a separate Table on the file, so it shows only what is committed.
  std::string contenu_sur_disque() {
    auto t = Table::open(fichier_);
    return contenu(t);
  }
  // Every kind of change: edit, delete, append, empty.
  static void tout_changer(Table& t) {
    // Afterwards the records read a=10, b=2 and d=4: c is removed and d is appended.
    t.first();
    t.edit();
    t.set_float("n", 10);
    t.post();
    t.last();
    t.remove();
    t.append();
    t.set_string("nom", "d");
    t.set_float("n", 4);
    t.post();
  }
};

TEST_F(TransactionTest, RollbackLeavesTheTableAsItWas) {
  const std::string avant = contenu_sur_disque();
  // The second pass also empties the table after the other changes, and the rollback must undo
  // that too.
  for (bool vider : {false, true}) {
    auto t = Table::open(fichier_);
    {
      // tx is destroyed at the closing brace without a commit, which rolls back every change made
      // since it began.
      TableTransaction tx(t);
      tout_changer(t);
      if (vider) t.empty();
      // Another connection still sees the committed state.
      EXPECT_EQ(contenu_sur_disque(), avant);
    }
    EXPECT_EQ(contenu_sur_disque(), avant);
    EXPECT_EQ(contenu(t), avant);  // the cursor re-read the file
  }
}

TEST_F(TransactionTest, RollbackDropsAPendingRecordAndRefreshesTheCursor) {
  auto t = Table::open(fichier_);
  {
    TableTransaction tx(t);
    t.last();
    t.remove();
    t.append();
    t.set_string("nom", "pending");
  }
  // The unposted append is dropped: the cursor returns to Browse, the removed c is back, and there
  // are three records again.
  EXPECT_EQ(t.state(), Table::State::Browse);
  EXPECT_EQ(t.record_count(), 3);
  t.last();
  EXPECT_EQ(t.as_string("nom"), "c");
}

TEST_F(TransactionTest, CommitMakesAllChangesVisibleTogether) {
  auto t = Table::open(fichier_);
  TableTransaction tx(t);
  tout_changer(t);
  t.append();
  t.set_string("nom", "e");  // still pending: commit posts it
  tx.commit();
  // "e=" shows that the commit posted the pending record with n left empty.
  EXPECT_EQ(contenu_sur_disque(), "a=10;b=2;d=4;e=;");
  // A transaction commits only once; a second commit throws.
  EXPECT_THROW(tx.commit(), TableError);
}

TEST_F(TransactionTest, OneTransactionAtATimePerTable) {
  auto t = Table::open(fichier_);
  TableTransaction tx(t);
  // A second transaction on the same table is refused while tx is alive, and tx keeps working and
  // commits afterwards.
  EXPECT_THROW(TableTransaction second(t), TableError);
  t.first();
  t.edit();
  t.set_string("nom", "z");
  t.post();
  tx.commit();
  EXPECT_EQ(contenu_sur_disque(), "z=1;b=2;c=3;");
}

}  // namespace
}  // namespace corvel::platform
