// The polar on disk: the archive text checked whole before the tables are
// rewritten, the tables' keys, the update from logged records and the
// readers of a records table.
#include "alvo/performance/tables_polaire.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::performance {
namespace {

namespace fs = std::filesystem;
using platform::Table;
using shared::DateTime;

// 72 lines "angle v1 ... v11", speed = row / 10 + column, decimal comma.
std::string texte_polaire(int lignes = 72, const std::string& remplacement = {}, int ligne_remplacee = 0) {
  // Builds the archive text with CRLF line ends. lignes sets how many rows are written, and
  // ligne_remplacee, counted from 1, swaps that row for the given text.
  std::ostringstream s;
  for (int k = 1; k <= lignes; ++k) {
    if (k == ligne_remplacee) {
      s << remplacement << "\r\n";
      continue;
    }
    // The first number of each line is the angle, 5 k for row k.
    s << 5 * k;
    // All 11 values of row k are the same number, written as k / 10, a comma and k % 10, with a
    // trailing 0 on even columns; each has a space before it and a tab after it. Row 23 gives
    // "2,3" and "2,30", so the reader must accept both separators and trailing zeros.
    for (int j = 1; j <= kColonnes; ++j) s << ' ' << k / 10 << ',' << k % 10 << (j % 2 ? "" : "0") << '\t';
    s << "\r\n";
  }
  return s.str();
}

// The value row k is expected to load as: row 23 gives 2 + 0.3 = 2.3, and row 72 gives 7.2.
double attendu(int k) { return k / 10 + (k % 10) / 10.0; }

struct Commun : ::testing::Test {
  TempDir d;
  fs::path archive() const { return d.path() / "analyse" / "archive"; }
  // Each test starts with the analyse/archive folder created inside its own temporary directory.
  void SetUp() override { fs::create_directories(archive()); }
  void archiver(const std::string& nom, const std::string& texte) const {
    // Binary mode keeps the CRLF line ends exactly as built.
    std::ofstream(archive() / nom, std::ios::binary) << texte;
  }
};

using ChargerPolaireTest = Commun;

TEST_F(ChargerPolaireTest, LoadsTheCurrentOrReferencePolarIntoGridAndTables) {
  archiver("Alizé", texte_polaire());
  // The ".pol" file differs only in its first row, which is all ones, so the two files can be told
  // apart after loading.
  archiver("Alizé.pol", texte_polaire(72, "5 1 1 1 1 1 1 1 1 1 1 1", 1));
  // With true the grid comes from the file named as given; with false, below, it comes from the
  // ".pol" file.
  const Grille g = ChargerPolaire(d.path(), "Alizé", true);
  for (int k : {1, 36, 37, 72}) EXPECT_DOUBLE_EQ(g[k - 1][4], attendu(k)) << k;
  const Grille v = lire_table_polaire(d.path() / kValpol);
  const Grille old = lire_table_polaire(d.path() / kValpolOld);
  const Grille init = lire_table_polaire(d.path() / kValpolInit);
  // After the load, the current and old tables hold the loaded grid while the init table stays all
  // zero. The text copy exists and the temporary text is gone.
  EXPECT_EQ(v, g);
  EXPECT_EQ(old, g);
  EXPECT_EQ(init, Grille{});
  EXPECT_TRUE(fs::exists(d.path() / kPolairesTxt));
  EXPECT_FALSE(fs::exists(d.path() / kTmpTxt));
  // Keys in table order: -180 ... -5, 0, 5 ... 175.
  Table t = Table::open(d.path() / kValpol);
  // There is one record per row. The first record in table order has key −180 and the last has key
  // 175.
  EXPECT_EQ(t.record_count(), 72);
  t.first();
  EXPECT_EQ(t.as_integer("Vent Reel"), -180);
  t.last();
  EXPECT_EQ(t.as_integer("Vent Reel"), 175);
  // Key 0 is row 72, so its last column holds attendu(72) = 7.2.
  ASSERT_TRUE(t.locate("Vent Reel", std::int64_t{0}));
  EXPECT_DOUBLE_EQ(t.as_float("> 50 knts"), attendu(72));

  // Loading the ".pol" file rewrites the current table with that file's first row of ones.
  const Grille r = ChargerPolaire(d.path(), "Alizé", false);
  EXPECT_DOUBLE_EQ(r[0][0], 1);
  EXPECT_EQ(lire_table_polaire(d.path() / kValpol), r);
}

// An unknown name still leaves three 72-record tables and a zero grid, but no text copy.
TEST_F(ChargerPolaireTest, MissingArchiveGivesAZeroPolar) {
  const Grille g = ChargerPolaire(d.path(), "Inconnu", true);
  EXPECT_EQ(g, Grille{});
  for (const char* f : {kValpol, kValpolOld, kValpolInit}) {
    Table t = Table::open(d.path() / f);
    EXPECT_EQ(t.record_count(), 72) << f;
  }
  EXPECT_FALSE(fs::exists(d.path() / kPolairesTxt));
}

TEST_F(ChargerPolaireTest, FaultyFileOrNameChangesNothing) {
  archiver("Alizé", texte_polaire());
  const Grille avant = ChargerPolaire(d.path(), "Alizé", true);
  struct Cas {
    const char* nom;
    std::string texte;
  };
  // Each case breaks the text in one way: a row too few or too many, a word among the numbers,
  // both separators in one number, a value missing, a negative speed, or nothing at all.
  const Cas cas[] = {
      {"71 lines", texte_polaire(71)},
      {"73 lines", texte_polaire(73)},
      {"letters", texte_polaire(72, "50 1 2 3 4 cinq 6 7 8 9 10 11", 10)},
      {"comma and point in one number", texte_polaire(72, "50 1 2 3 4 1,5.2 6 7 8 9 10 11", 10)},
      {"11 numbers", texte_polaire(72, "50 1 2 3 4 5 6 7 8 9 10", 10)},
      {"negative speed", texte_polaire(72, "50 1 2 3 4 -5 6 7 8 9 10 11", 10)},
      {"empty file", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    archiver("Mauvais", c.texte);
    // Each faulty archive must throw and leave both tables holding the polar loaded before, with
    // no temporary text left behind.
    EXPECT_THROW(ChargerPolaire(d.path(), "Mauvais", true), ErreurPolaire);
    EXPECT_EQ(lire_table_polaire(d.path() / kValpol), avant);
    EXPECT_EQ(lire_table_polaire(d.path() / kValpolOld), avant);
    EXPECT_FALSE(fs::exists(d.path() / kTmpTxt));
  }
  // Names that are empty, climb to a parent, hold a slash or a backslash, or start with a dot are
  // refused.
  for (const char* nom : {"", "../Alizé", "a/b", "a\\b", ".cache"}) {
    SCOPED_TRACE(nom);
    EXPECT_THROW(ChargerPolaire(d.path(), nom, true), ErreurPolaire);
    EXPECT_FALSE(nom_fichier_valide(nom));
  }
  EXPECT_EQ(lire_table_polaire(d.path() / kValpol), avant);
  // Spaces and accented letters are allowed in a name.
  EXPECT_TRUE(nom_fichier_valide("La Rêveuse"));
}

TEST(LireTextePolaire, MixedSeparatorsAcrossNumbersAndBlankLines) {
  // Leading and trailing blank lines are skipped, and row 1 mixes a point and a comma across
  // different numbers.
  std::string t = "\n" + texte_polaire(72, "5 1.5 2,5 3 4 5 6 7 8 9 10 11", 1) + "\n\n";
  const Grille g = lire_texte_polaire(t);
  EXPECT_DOUBLE_EQ(g[0][0], 1.5);
  EXPECT_DOUBLE_EQ(g[0][1], 2.5);
  EXPECT_DOUBLE_EQ(g[71][0], attendu(72));
}

struct MiseAJour : Commun {
  fs::path releves;
  void SetUp() override {
    Commun::SetUp();
    Grille g{};
    for (auto& r : g) r.fill(5.0);
    std::ostringstream s;
    // Every row reads "5 k" followed by eleven 5s, so the loaded current polar is 5 in every cell.
    for (int k = 1; k <= kRangees; ++k) {
      s << 5 * k;
      for (int j = 0; j < kColonnes; ++j) s << " 5";
      s << '\n';
    }
    archiver("Alizé", s.str());
    // The load gives an all-5 current table and, as the first test shows, an all-zero init table.
    ChargerPolaire(d.path(), "Alizé", true);
    releves = d.path() / "releves.db";
    platform::TableSchema schema{{{"Identification", platform::FieldType::Text, 20},
                                  {"Date", platform::FieldType::DateTime, 0},
                                  {"Cap_surface", platform::FieldType::Float, 0},
                                  {"vent_reel_origine", platform::FieldType::Float, 0},
                                  {"Vitesse_surface", platform::FieldType::Float, 0},
                                  {"vent_reel_vitesse", platform::FieldType::Float, 0}},
                                 {}};
    Table::create(releves, schema);
  }
  // Opens the readings table on each call and posts one record with the ship, date, heading, true
  // wind direction, surface speed and true wind speed.
  void ajouter(const std::string& navire, DateTime date, double cap, double vent, double vitesse, double force) {
    Table t = Table::open(releves);
    t.append();
    t.set_string("Identification", navire);
    t.set_string("Date", date.to_table_text());
    t.set_float("Cap_surface", cap);
    t.set_float("vent_reel_origine", vent);
    t.set_float("Vitesse_surface", vitesse);
    t.set_float("vent_reel_vitesse", force);
    t.post();
  }
};

TEST_F(MiseAJour, KeepsTheBestSpeedAndClearsTheNoGoZone) {
  const DateTime debut = DateTime::from_civil(2026, 6, 1, 10);
  const DateTime fin = DateTime::from_civil(2026, 6, 1, 12);
  const double h = 1.0 / 24;
  ajouter("Alizé", DateTime(debut.days()), 100, 131, 7.5, 12);        // 31° off: row 7, band 3, raised
  ajouter("Alizé", DateTime(debut.days() + h), 100, 129, 6.0, 12);    // 29° off: key 30, no-go, 0
  ajouter("Alizé", DateTime(debut.days() + h), 0, 90, 4.0, 12);       // slower than the polar: kept 5
  ajouter("Alizé", DateTime(fin.days()), 10, 9.7, 8.0, 22);           // 359.7 rounds to 360: row 1 (no-go)
  ajouter("Alizé", DateTime(fin.days()), 0, 150, 9.0, 52);            // row 31, band 11
  ajouter("Autre", DateTime(debut.days()), 0, 90, 9.9, 12);           // another boat
  ajouter("Alizé", DateTime(fin.days() + h), 0, 90, 9.9, 12);         // after the end
  // Seven records, less the other boat and the one after the end, leave 5 used.
  EXPECT_EQ(MettreAJourPolaire(d.path(), releves, debut, fin), 5);
  for (const char* f : {kValpol, kValpolInit}) {
    SCOPED_TRACE(f);
    const Grille g = lire_table_polaire(d.path() / f);
    // The current table starts at 5 in every cell and the init table at 0, so a cell that is not
    // raised keeps its base.
    const double base = std::string(f) == kValpol ? 5.0 : 0.0;
    EXPECT_DOUBLE_EQ(g[6][2], 7.5);
    EXPECT_DOUBLE_EQ(g[5][2], 0.0);
    // The record 90° off at 4 kn (row 19, column 3) only raises a cell that is below 4: the init
    // table goes to 4, and the current one keeps 5.
    EXPECT_DOUBLE_EQ(g[18][2], std::max(base, 4.0));
    EXPECT_DOUBLE_EQ(g[0][4], 0.0);
    EXPECT_DOUBLE_EQ(g[30][10], 9.0);
    // Row 18, column 3 got no record and keeps its base.
    EXPECT_DOUBLE_EQ(g[17][2], base);
  }
  // valpolold keeps the loaded polar.
  EXPECT_DOUBLE_EQ(lire_table_polaire(d.path() / kValpolOld)[6][2], 5.0);
}

TEST_F(MiseAJour, ReadersGiveTheFirstAndLastRecords) {
  EXPECT_FALSE(premiere_identification(releves));
  EXPECT_FALSE(premiere_date(releves));
  const DateTime a = DateTime::from_civil(2026, 6, 1, 10, 30);
  const DateTime b = DateTime::from_civil(2026, 6, 2, 8, 15);
  ajouter("Alizé", a, 0, 90, 5, 10);
  ajouter("Alizé", b, 0, 90, 5, 10);
  EXPECT_EQ(premiere_identification(releves), "Alizé");
  // A tolerance of 1e-8 day is under a millisecond.
  EXPECT_NEAR(premiere_date(releves)->days(), a.days(), 1e-8);
  EXPECT_NEAR(derniere_date(releves)->days(), b.days(), 1e-8);
  // A missing table throws rather than giving an empty result.
  EXPECT_THROW(premiere_date(d.path() / "absent.db"), platform::TableError);
}

}  // namespace
}  // namespace corvel::alvo::performance
