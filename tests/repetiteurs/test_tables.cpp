// The strip's own tables: its session log and the gauge choice per boat.
#include <gtest/gtest.h>

#include "platform/table.hpp"
#include "repetiteurs/capteurs.hpp"
#include "repetiteurs/connexion.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs {
namespace {

using shared::DateTime;

// Fixed start instant that every time in these tests is an offset from, so an expected end time
// can be rebuilt exactly with plus() and compared as table text.
const DateTime kT0 = DateTime::from_civil(2026, 6, 1, 8, 0, 0);

// Turns minutes into a fraction of a day (1440 minutes per day) and adds it to kT0's day count:
// plus(5) is kT0 plus 5/1440 of a day, that is 08:05.
DateTime plus(int minutes) { return DateTime(kT0.days() + minutes / 1440.0); }

TEST(JournalConnexion, DeuxCentsLignesAuPlus) {
  TempDir d;
  const auto f = d.path() / "connexion.db";
  {
    auto t = platform::Table::open_or_create(f, schema_connexion());
    // Fills the log to exactly kMaxConnexions rows named ancien0 and upward before the journal
    // opens, so the next session must push out the oldest row to stay at the cap.
    for (int i = 0; i < kMaxConnexions; ++i) {
      t.append();
      t.set_string("Utilisateur", "ancien" + std::to_string(i));
      t.post();
    }
  }
  JournalConnexion j(f);
  j.ouvrir("Aurore", plus(0));
  auto t = platform::Table::open(f);
  // The count is unchanged, ancien0 is gone so ancien1 is now first, and the new session is the
  // last row.
  EXPECT_EQ(t.record_count(), kMaxConnexions);
  t.first();
  EXPECT_EQ(t.as_string("Utilisateur"), "ancien1");
  t.last();
  EXPECT_EQ(t.as_string("Utilisateur"), "Aurore");
}

TEST(JournalConnexion, LaFinVaDansLaLigneDeCetteSession) {
  TempDir d;
  const auto f = d.path() / "connexion.db";
  JournalConnexion j(f);
  j.ouvrir("Aurore", plus(0));
  {
    // Another strip (fleet station) appends its own row meanwhile.
    auto t = platform::Table::open(f);
    // After this row is posted, Aurore's row is no longer the last one, so closing must find the
    // session's own row rather than the table's last.
    t.append();
    t.set_string("Utilisateur", "Borée");
    t.set_string("Début", plus(1).to_table_text());
    t.post();
  }
  j.fermer(plus(5));
  auto t = platform::Table::open(f);
  ASSERT_TRUE(t.locate("Utilisateur", "Aurore"));
  EXPECT_EQ(t.as_string("Fin"), plus(5).to_table_text());
  ASSERT_TRUE(t.locate("Utilisateur", std::string("Borée")));
  // The other strip's row is left with no end time.
  EXPECT_TRUE(t.is_null("Fin"));
}

TEST(JournalConnexion, ChangerDeNavireFermeLaSessionOuverte) {
  TempDir d;
  const auto f = d.path() / "connexion.db";
  JournalConnexion j(f);
  j.ouvrir("Aurore", plus(0));
  // Opening a second boat while a session is open closes the first one at the switch time.
  j.ouvrir("Borée", plus(10));
  j.fermer(plus(20));
  auto t = platform::Table::open(f);
  ASSERT_EQ(t.record_count(), 2);
  t.first();
  // The first row ends at minute 10 (the switch) and the second at minute 20 (the explicit close).
  EXPECT_EQ(t.as_string("Fin"), plus(10).to_table_text());
  t.next();
  EXPECT_EQ(t.as_string("Fin"), plus(20).to_table_text());
}

TEST(JournalConnexion, SansNomRienNEstEcrit) {
  TempDir d;
  const auto f = d.path() / "connexion.db";
  JournalConnexion j(f);
  // An empty name opens no session and does not even create the table file.
  j.ouvrir("", plus(0));
  EXPECT_FALSE(j.ouverte());
  EXPECT_FALSE(std::filesystem::exists(f));
}

TEST(JournalConnexion, LigneEffaceeEntreTemps) {
  TempDir d;
  const auto f = d.path() / "connexion.db";
  JournalConnexion j(f);
  j.ouvrir("Aurore", plus(0));
  {
    auto t = platform::Table::open(f);
    // Clears every row, including the one the journal opened.
    t.empty();  // the boat was deleted meanwhile
  }
  // Closing with its row gone must not throw and must not write a row back.
  EXPECT_NO_THROW(j.fermer(plus(3)));
  EXPECT_EQ(platform::Table::open(f).record_count(), 0);
}

// One capteurs row for Aurore at screen width 1024, with two boxes checked and moteur_1 unchecked,
// shared by the lire_choix tests.
class Choix : public ::testing::Test {
 protected:
  void SetUp() override {
    f_ = d_.path() / "capteurs.db";
    auto t = platform::Table::open_or_create(f_, schema_capteurs());
    t.append();
    t.set_string("Identification", "Aurore");
    t.set_float("Ecran", 1024);
    t.set_boolean("Sondeur", true);
    t.set_boolean("Cap_fond", true);
    t.set_boolean("moteur_1", false);
    t.post();
  }
  TempDir d_;
  std::filesystem::path f_;
};

TEST_F(Choix, LesCasesCocheesPourCetEcran) {
  // Only the checked boxes come back, as lowercase keys in the set's sorted order; the unchecked
  // moteur_1 is left out.
  EXPECT_EQ(lire_choix(f_, "Aurore", 1024), (std::set<std::string>{"cap_fond", "sondeur"}));
}

// The same boat at another screen width matches no row, so its choice starts empty.
TEST_F(Choix, UnAutreEcranRepartDeZero) { EXPECT_TRUE(lire_choix(f_, "Aurore", 1280).empty()); }

TEST_F(Choix, NavireInconnuOuSansNom) {
  EXPECT_TRUE(lire_choix(f_, "Borée", 1024).empty());
  EXPECT_TRUE(lire_choix(f_, "", 1024).empty());
  // An unknown boat, an empty name and a missing file all give an empty set rather than an error.
  EXPECT_TRUE(lire_choix(d_.path() / "absent.db", "Aurore", 1024).empty());
}

}  // namespace
}  // namespace corvel::repetiteurs
