// The tide window's computation: the port taken or refused, the day shown
// apart from T's day, T's day recomputed whenever its date changes, the
// texts of the groups and of the magnifier.
#include <gtest/gtest.h>

#include "alvo/tides/calcul_maree.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::tides {
namespace {

namespace fs = std::filesystem;

class Calcul : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", reference_, marees::schema_reference());
  }
  TempDir dir_;
  fs::path reference_ = dir_.path() / "reference.db";
  fs::path maree_ = dir_.path() / "maree.db";
};

TEST_F(Calcul, PortTakenOnlyWhenListedAndPresent) {
  CalculMaree c(reference_, maree_, 1);
  EXPECT_FALSE(c.pret());
  EXPECT_FALSE(c.choisir_port("LORIENT"));
  EXPECT_FALSE(c.pret());
  c.montrer_jour({2015, 3, 21});
  ASSERT_TRUE(c.choisir_port("BREST"));
  const double avant = c.journee_montree().hauteurs[300];
  // A listed port without a record in the table changes nothing.
  {
    auto t = platform::Table::open(reference_);
    ASSERT_TRUE(t.locate("Nom_port", platform::Value(std::string("ROSCOFF"))));
    t.remove();
  }
  EXPECT_FALSE(c.choisir_port("ROSCOFF"));
  EXPECT_EQ(c.port(), "BREST");
  EXPECT_EQ(c.journee_montree().hauteurs[300], avant);
  ASSERT_TRUE(c.choisir_port("ST MALO"));
  EXPECT_NE(c.journee_montree().hauteurs[300], avant);
  EXPECT_EQ(platform::Table::open(maree_).record_count(), 96);
}

TEST_F(Calcul, MissingTableIsAnErrorNotACrash) {
  CalculMaree c(dir_.path() / "absent.db", maree_, 1);
  EXPECT_THROW(c.choisir_port("BREST"), platform::TableError);
  EXPECT_FALSE(c.pret());
  EXPECT_TRUE(c.calculer({{2015, 3, 21}, 600}).heure.empty());
}

TEST_F(Calcul, TextsOfTheGroupsAndOfTheMagnifier) {
  CalculMaree c(reference_, maree_, 1);
  c.montrer_jour({2015, 3, 21});
  ASSERT_TRUE(c.choisir_port("BREST"));
  const auto a = c.calculer({{2015, 3, 21}, 7 * 60 + 5});
  EXPECT_EQ(a.heure, " 7");
  EXPECT_EQ(a.minute, " 5");
  EXPECT_EQ(a.hauteur.size(), 5u);
  EXPECT_EQ(a.pm1.heure, " 5");
  EXPECT_EQ(a.pm1.minute, "25");
  EXPECT_EQ(a.pm1.hauteur, " 7,76");
  EXPECT_EQ(a.loupe_pm1.heure, a.pm1.heure);
  EXPECT_EQ(a.port, "BREST");
  // 07:05 local is 1 h 40 after the 05:25 high water.
  ASSERT_TRUE(a.decalage);
  EXPECT_EQ(*a.decalage, 100);
  EXPECT_EQ(a.texte_decalage, " + 1h 40 mn");
  // In local time the second low water falls after midnight: empty fields.
  EXPECT_EQ(a.bm2.heure, "");
  EXPECT_EQ(a.bm2.hauteur, "");
}

TEST_F(Calcul, ShownDayAndTDayAreApartAndTDayFollowsItsDate) {
  CalculMaree c(reference_, maree_, 1);
  c.montrer_jour({2015, 3, 25});
  ASSERT_TRUE(c.choisir_port("BREST"));
  auto a = c.calculer({{2015, 3, 21}, 600});
  EXPECT_EQ(c.calculs_jour_t(), 1);
  EXPECT_NE(a.pm1.minute + a.pm1.heure, a.loupe_pm1.minute + a.loupe_pm1.heure);
  c.calculer({{2015, 3, 21}, 601});
  EXPECT_EQ(c.calculs_jour_t(), 1);
  // Back to an earlier date (not only a later hour) recomputes too.
  c.calculer({{2015, 3, 20}, 1439});
  EXPECT_EQ(c.calculs_jour_t(), 2);
  c.calculer({{2015, 3, 21}, 0});
  EXPECT_EQ(c.calculs_jour_t(), 3);
  // New year: the year is part of the date.
  c.calculer({{2016, 3, 21}, 0});
  EXPECT_EQ(c.calculs_jour_t(), 4);
}

}  // namespace
}  // namespace corvel::alvo::tides
