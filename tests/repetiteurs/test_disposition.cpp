// Where the strip and its gauges go on the screens the boat's computers have.
#include <gtest/gtest.h>

#include <vector>

#include "repetiteurs/disposition.hpp"

namespace corvel::repetiteurs {
namespace {

// The expected layout for a screen and a gauge count n. jauges is the list of top-left corners in
// placement order.
struct CasDisposition {
  Ecran ecran;
  int n;
  int rangees, ecart, colonnes, gauche, premier_haut;
  std::vector<Coin> jauges;
};

// Gives gtest a readable name for each case in failure messages.
void PrintTo(const CasDisposition& c, std::ostream* os) {
  *os << c.ecran.largeur << "x" << c.ecran.hauteur << " n=" << c.n;
}

class Disposer : public ::testing::TestWithParam<CasDisposition> {};

TEST_P(Disposer, PlaceLesJaugesEtDitLaLargeur) {
  const auto& c = GetParam();
  // The margin used by every case; the width checks below depend on it.
  const int marge = 5;
  const Disposition d = disposer(c.ecran, c.n, marge);
  EXPECT_EQ(d.rangees, c.rangees);
  EXPECT_EQ(d.ecart, c.ecart);
  EXPECT_EQ(d.colonnes, c.colonnes);
  EXPECT_EQ(d.gauche, c.gauche);
  EXPECT_EQ(d.premier_haut, c.premier_haut);
  EXPECT_EQ(d.jauges, c.jauges);
  // For 1024 x 768 with gauche 732 the strip is 1024 + 5 - 732 = 297 wide, and ALVO gets 732 - 5 =
  // 727.
  EXPECT_EQ(d.largeur_bandeau, c.ecran.largeur + marge - c.gauche);
  EXPECT_EQ(d.largeur_alvo, c.gauche - marge);
  // Each gauge's bottom, its top plus one row step, must stay on the screen.
  for (const Coin& j : d.jauges) EXPECT_LE(j.y + kPasHauteur, c.ecran.hauteur) << "gauge below the screen";
}

// In the cases, rows step by 242 + gap (23, 265, 507 at gap 0; 44, 307 at gap 21) and the first
// top is 23 + gap. The right column's left edge is the width minus 292; a second column adds one
// 232 to the left. Corners are listed column by column, left column first.
INSTANTIATE_TEST_SUITE_P(
    Ecrans, Disposer,
    ::testing::Values(
        // 1024 x 768: 3 rows, gap (768 - 726 - 23) / 4 = 4, so 0; 4 gauges on two columns.
        CasDisposition{{1024, 768}, 1, 3, 0, 1, 732, 23, {{732, 23}}},
        CasDisposition{{1024, 768}, 3, 3, 0, 1, 732, 23, {{732, 23}, {732, 265}, {732, 507}}},
        CasDisposition{{1024, 768}, 4, 3, 0, 2, 500, 23, {{500, 23}, {500, 265}, {500, 507}, {732, 23}}},
        CasDisposition{{1024, 768}, 6, 3, 0, 2, 500, 23,
                       {{500, 23}, {500, 265}, {500, 507}, {732, 23}, {732, 265}, {732, 507}}},
        // Beyond the maximum (6 here) nothing more is placed.
        CasDisposition{{1024, 768}, 8, 3, 0, 2, 500, 23,
                       {{500, 23}, {500, 265}, {500, 507}, {732, 23}, {732, 265}, {732, 507}}},
        // 749 high: round(2.5) = 2 rows, gap 242 / 3 - 10 = 70.
        CasDisposition{{1024, 749}, 2, 2, 70, 1, 732, 93, {{732, 93}, {732, 405}}},
        CasDisposition{{1024, 749}, 3, 2, 70, 2, 500, 93, {{500, 93}, {500, 405}, {732, 93}}},
        // 800 x 600: 2 rows, gap 31 - 10.
        CasDisposition{{800, 600}, 2, 2, 21, 1, 508, 44, {{508, 44}, {508, 307}}},
        CasDisposition{{800, 600}, 4, 2, 21, 2, 276, 44, {{276, 44}, {276, 307}, {508, 44}, {508, 307}}},
        CasDisposition{{800, 600}, 5, 2, 21, 2, 276, 44, {{276, 44}, {276, 307}, {508, 44}, {508, 307}}},
        // 1280 x 720: 2 rows; gauges 5 and 6 would fall below the screen.
        CasDisposition{{1280, 720}, 6, 2, 61, 2, 756, 84, {{756, 84}, {756, 387}, {988, 84}, {988, 387}}},
        // 1920 x 1080: 4 rows, gap 89 / 5 - 10 = 7.
        CasDisposition{{1920, 1080}, 4, 4, 7, 1, 1628, 30, {{1628, 30}, {1628, 279}, {1628, 528}, {1628, 777}}},
        CasDisposition{{1920, 1080}, 8, 4, 7, 2, 1396, 30,
                       {{1396, 30}, {1396, 279}, {1396, 528}, {1396, 777},
                        {1628, 30}, {1628, 279}, {1628, 528}, {1628, 777}}}));

// With no gauge the strip is 55 wide on every screen, and ALVO gets the width minus 60.
TEST(Disposer, SansJaugeLeBandeauNeGardeQueLesOnglets) {
  for (const Ecran e : {Ecran{1024, 768}, Ecran{800, 600}, Ecran{1920, 1080}}) {
    const Disposition d = disposer(e, 0, 5);
    EXPECT_EQ(d.largeur_bandeau, 55);
    EXPECT_EQ(d.largeur_alvo, e.largeur - 60);
    EXPECT_TRUE(d.jauges.empty());
  }
}

struct CasMaximum {
  Ecran ecran;
  int rangees;
  int maximum;
};

class Maximum : public ::testing::TestWithParam<CasMaximum> {};

// In every listed case the maximum is twice the row count. A 200-pixel-high screen fits no row, so
// it allows no gauge.
TEST_P(Maximum, BorneParLEcran) {
  EXPECT_EQ(rangees(GetParam().ecran), GetParam().rangees);
  EXPECT_EQ(maximum_jauges(GetParam().ecran), GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(Ecrans, Maximum,
                         ::testing::Values(CasMaximum{{1024, 768}, 3, 6}, CasMaximum{{1024, 749}, 2, 4},
                                           CasMaximum{{800, 600}, 2, 4}, CasMaximum{{1280, 720}, 2, 4},
                                           CasMaximum{{1024, 600}, 2, 4}, CasMaximum{{1920, 1080}, 4, 8},
                                           CasMaximum{{1280, 1024}, 4, 8}, CasMaximum{{1024, 200}, 0, 0}));

}  // namespace
}  // namespace corvel::repetiteurs
