// One ship's entries browsed as the logbook window does: record numbers of
// the whole table (what the repeaters are told), moves, the typed
// "Informations", and rows of other programs read again.
#include "alvo/journal/journal.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "alvo/journal/schema_journal.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::journal {
namespace {

using platform::Table;

class Curseur : public ::testing::Test {
 protected:
  void SetUp() override {
    fichier_ = fichier_journal(dir_.path());
    Table::create(fichier_, schema_journal());
    // Records 1..6: A, B, A, B, B, A.
    for (const char* n : {"A", "B", "A", "B", "B", "A"}) ajouter(n);
  }
  void ajouter(const char* nom) {
    auto t = Table::open(fichier_);
    t.append();
    t.set_string("Identification", nom);
    t.set_float("Loch", ++loch_);
    t.set_string("Date", "2024-07-14 10:30:15");
    t.post();
  }
  std::vector<int> parcours(CurseurJournal& c) {
    std::vector<int> v;
    c.premier();
    v.push_back(c.numero());
    for (int i = 0; i < c.compte(); ++i) {
      c.suivant();
      v.push_back(c.numero());
    }
    return v;
  }
  TempDir dir_;
  std::filesystem::path fichier_;
  double loch_ = 0.0;
};

TEST_F(Curseur, EntriesAreNumberedInTheWholeTableAndOpenOnTheLast) {
  CurseurJournal a(fichier_, "A");
  EXPECT_EQ(a.compte(), 3);
  EXPECT_EQ(a.numero(), 6);
  EXPECT_EQ(a.indice(), 2);
  EXPECT_EQ(parcours(a), (std::vector<int>{1, 3, 6, 6}));  // next at the end stays
  CurseurJournal b(fichier_, "B");
  EXPECT_EQ(parcours(b), (std::vector<int>{2, 4, 5, 5}));
  b.premier();
  b.precedent();  // prior at the start stays
  EXPECT_EQ(b.numero(), 2);
  EXPECT_EQ(b.entree().loch, "2");
  EXPECT_EQ(b.entree().date, "14/07/2024 10:30:15");
}

TEST_F(Curseur, GoingToARecordOfAnotherShipDoesNotMove) {
  CurseurJournal a(fichier_, "A");
  EXPECT_TRUE(a.aller_a(3));
  EXPECT_EQ(a.entree().loch, "3");
  for (int n : {0, 2, 4, 7, -1}) {
    EXPECT_FALSE(a.aller_a(n)) << n;
    EXPECT_EQ(a.numero(), 3) << n;
  }
}

TEST_F(Curseur, AShipWithoutEntriesShowsNothing) {
  CurseurJournal c(fichier_, "Sans nom");
  EXPECT_TRUE(c.vide());
  EXPECT_EQ(c.numero(), 0);
  EXPECT_EQ(c.indice(), -1);
  c.suivant();
  c.premier();
  EXPECT_EQ(c.numero(), 0);
  EXPECT_EQ(c.entree().date, "");
  EXPECT_NO_THROW(c.ecrire_informations("rien"));
}

TEST_F(Curseur, InformationsGoToTheShownEntryOnly) {
  CurseurJournal a(fichier_, "A");
  a.aller_a(3);
  a.ecrire_informations("Ris pris, vent 25 nœuds");
  auto t = Table::open(fichier_);
  for (int n = 1; n <= 6; ++n) {
    t.move_to(n);
    EXPECT_EQ(t.as_string("Informations"), n == 3 ? "Ris pris, vent 25 nœuds" : "") << n;
  }
  EXPECT_EQ(a.entree().informations, "Ris pris, vent 25 nœuds");
  // The field holds 255 characters.
  a.ecrire_informations(std::string(300, 'x'));
  EXPECT_EQ(a.entree().informations, std::string(255, 'x'));
}

TEST_F(Curseur, ReadingAgainSeesOtherProgramsRowsAndStaysOnTheEntry) {
  CurseurJournal a(fichier_, "A");
  a.aller_a(3);
  ajouter("A");
  ajouter("B");
  a.relire();
  EXPECT_EQ(a.compte(), 4);
  EXPECT_EQ(a.numero(), 3);
  a.dernier();
  EXPECT_EQ(a.numero(), 7);
  // The shown entry deleted elsewhere: the last one is shown.
  {
    auto t = Table::open(fichier_);
    t.move_to(7);
    t.remove();
  }
  a.relire();
  EXPECT_EQ(a.compte(), 3);
  EXPECT_EQ(a.numero(), 6);
}

TEST_F(Curseur, AMissingTableIsCreatedEmpty) {
  std::filesystem::remove(fichier_);
  CurseurJournal c(fichier_, "A");
  EXPECT_TRUE(c.vide());
  EXPECT_TRUE(std::filesystem::exists(fichier_));
}

}  // namespace
}  // namespace corvel::alvo::journal
