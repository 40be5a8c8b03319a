// IGN grid files: both layouts, node order, edges, the real IGN file.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geodesy/erreur.hpp"
#include "geodesy/grille_ign.hpp"
#include "temp_dir.hpp"

namespace corvel::geodesy {
namespace {


// 3 columns (lon 0, 1, 2) x 2 rows (lat 40, 41); TX = 10 lon + lat offset.
const char* kNoeuds[] = {
    "00001 0,0 40,0 1 -1 100 99 x\n", "00002 0,0 41,0 2 -2 200 99 x\n", "00003 1,0 40,0 11 -11 110 99 x\n",
    "00004 1,0 41,0 12 -12 210 99 x\n", "00005 2,0 40,0 21 -21 120 99 x\n", "00006 2,0 41,0 22 -22 220 99 x\n"};

std::string TexteGrille(const std::vector<int>& ordre) {
  std::string t = " GR3D  test\n GR3D1 0,0 2,0 40,0 41,0 1,0 1,0\n GR3D2 x\n GR3D3 x\n";
  for (int i : ordre) t += kNoeuds[i];
  return t;
}

TEST(GrilleIgn, DataLinesInAnyOrderFillTheSameArrays) {
  TempDir d;
  TGrilleIgn a(d.write("a.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  TGrilleIgn b(d.write("b.txt", TexteGrille({5, 2, 0, 4, 1, 3})));
  EXPECT_EQ(a.colonnes, 3);
  EXPECT_EQ(a.lignes, 2);
  EXPECT_EQ(a.tx, b.tx);
  EXPECT_EQ(a.ty, b.ty);
  EXPECT_EQ(a.tz, b.tz);
  EXPECT_DOUBLE_EQ(a.tx[1 * 2 + 1], 12);  // column 1, row 1: latitudes run fastest
}

TEST(GrilleIgn, PositionOnANodeReturnsThatNode) {
  TempDir d;
  TGrilleIgn g(d.write("g.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  const auto t = g.Interpoler(1.0, 40.0);
  ASSERT_TRUE(t.trouve);
  EXPECT_DOUBLE_EQ(t.tx, 11);
  EXPECT_DOUBLE_EQ(t.ty, -11);
  EXPECT_DOUBLE_EQ(t.tz, 110);
}

TEST(GrilleIgn, NorthAndEastEdgesReturnEdgeValuesWithoutReadingBeyond) {
  TempDir d;
  TGrilleIgn g(d.write("g.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  const auto coin = g.Interpoler(2.0, 41.0);
  ASSERT_TRUE(coin.trouve);
  EXPECT_DOUBLE_EQ(coin.tx, 22);
  const auto est = g.Interpoler(2.0, 40.5);
  ASSERT_TRUE(est.trouve);
  EXPECT_DOUBLE_EQ(est.tx, 21.5);
  const auto nord = g.Interpoler(0.5, 41.0);
  ASSERT_TRUE(nord.trouve);
  EXPECT_DOUBLE_EQ(nord.tz, 205);
}

TEST(GrilleIgn, BilinearWeightsMixTheFourNeighbours) {
  TempDir d;
  TGrilleIgn g(d.write("g.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  const auto t = g.Interpoler(0.25, 40.5);
  ASSERT_TRUE(t.trouve);
  // (1-u)(1-v) 1 + u(1-v) 11 + (1-u) v 2 + u v 12 with u = 0.25, v = 0.5
  EXPECT_DOUBLE_EQ(t.tx, 0.375 * 1 + 0.125 * 11 + 0.375 * 2 + 0.125 * 12);
}

TEST(GrilleIgn, PositionOutsideTheRectangleIsNotFound) {
  TempDir d;
  TGrilleIgn g(d.write("g.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  EXPECT_FALSE(g.Interpoler(-0.001, 40.5).trouve);
  EXPECT_FALSE(g.Interpoler(2.001, 40.5).trouve);
  EXPECT_FALSE(g.Interpoler(1, 39.999).trouve);
  EXPECT_FALSE(g.Interpoler(1, 41.001).trouve);
  EXPECT_FALSE(g.Interpoler(std::nan(""), 40.5).trouve);
}

TEST(GrilleIgn, LowerCaseMntExtensionIsReadInTheMntLayout) {
  TempDir d;
  const std::string mnt =
      "0,0 2,0 40,0 41,0 1,0 1,0\n"
      "1 -1 100 0 2 -2 200 0 11 -11 110 0 12 -12 210 0 21 -21 120 0 22 -22 220 0 \n";
  TGrilleIgn m(d.write("grille.mnt", mnt));
  TGrilleIgn t(d.write("grille.txt", TexteGrille({0, 1, 2, 3, 4, 5})));
  EXPECT_EQ(m.tx, t.tx);
  EXPECT_EQ(m.ty, t.ty);
  EXPECT_EQ(m.tz, t.tz);
}

TEST(GrilleIgn, ShortOrBrokenFilesRaiseInsteadOfLoadingGarbage) {
  TempDir d;
  EXPECT_THROW(TGrilleIgn(d.write("a.txt", " GR3D\n")), EGeodesie);
  EXPECT_THROW(TGrilleIgn(d.write("b.txt", " GR3D\n GR3D1 0 2 40 41 0 1\n\n\n")), EGeodesie);  // zero step
  EXPECT_THROW(TGrilleIgn(d.write("c.txt", TexteGrille({0}) + "00009 1,0 40,0 5\n")), EGeodesie);
  EXPECT_THROW(TGrilleIgn(d.write("d.txt", TexteGrille({0}) + "00009 9,0 40,0 1 2 3\n")), EGeodesie);
  EXPECT_THROW(TGrilleIgn(d.write("e.mnt", "0 2 40 41 1 1\n1 2 3 4\n")), EGeodesie);
  EXPECT_THROW(TGrilleIgn(d.write("f.txt", " GR3D\n GR3D1 0 1e9 0 1e9 1e-3 1e-3\n")), EGeodesie);
}

// Headers whose node count is absurd, or more than the file could hold, are
// refused before anything is allocated for the nodes.
struct EnTete {
  const char* nom;
  const char* fichier;
  std::string contenu;
};

void PrintTo(const EnTete& e, std::ostream* os) { *os << e.nom; }

class EnTeteAbsurde : public ::testing::TestWithParam<EnTete> {};

TEST_P(EnTeteAbsurde, IsRefusedBeforeReadingTheNodes) {
  TempDir d;
  const auto chemin = d.write(GetParam().fichier, GetParam().contenu);
  try {
    TGrilleIgn g(chemin);
    FAIL() << "loaded " << g.colonnes << " x " << g.lignes << " nodes";
  } catch (const EGeodesie& e) {
    EXPECT_STREQ(e.what(), "En-tête de grille incorrect");
  }
}

INSTANTIATE_TEST_SUITE_P(
    GrilleIgn, EnTeteAbsurde,
    ::testing::Values(
        // 3163 x 3163 = 10 million nodes, 240 MB of translations, for a file of one line.
        EnTete{"TenMillionNodesText", "a.txt", " GR3D\n GR3D1 0 3162 0 3162 1 1\n\n\n00001 0 0 1 2 3\n"},
        EnTete{"TenMillionNodesMnt", "b.mnt", "0 3162 0 3162 1 1\n1 2 3 0\n"},
        // 101 x 101 nodes need at least 8 bytes each (four tokens and blanks).
        EnTete{"MoreNodesThanTheMntFileHolds", "c.mnt", "0 100 0 100 1 1\n" + std::string(200, '1') + "\n"},
        EnTete{"OverflowingNodeCount", "d.txt", " GR3D\n GR3D1 0 1e300 40 41 1e-300 1\n\n\n"},
        EnTete{"NegativeStep", "f.mnt", "0 2 40 41 -1 1\n1 2 3 0 1 2 3 0 1 2 3 0 1 2 3 0 1 2 3 0 1 2 3 0\n"},
        EnTete{"MaximumBelowMinimum", "g.txt", " GR3D\n GR3D1 2 1,8 40 41 1 1\n\n\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A grid whose extent is not a whole multiple of its step: a position between
// the last node and the rectangle's edge, or next to a node the file does not
// give, takes its values from the nodes that exist only (their weights scaled
// to sum to one), never from a missing node read as zero.
struct Bord {
  const char* nom;
  const char* rectangle;  // lon min, lon max, lat min, lat max
  std::vector<int> noeuds;
  std::string en_plus;  // further data lines
  double lon, lat;
  bool trouve;
  double tx, tz;  // expected
};

void PrintTo(const Bord& b, std::ostream* os) { *os << b.nom; }

class BordIncomplet : public ::testing::TestWithParam<Bord> {};

TEST_P(BordIncomplet, InterpolatesFromTheNodesThatExist) {
  const Bord& b = GetParam();
  TempDir d;
  std::string t = std::string(" GR3D  test\n GR3D1 ") + b.rectangle + " 1,0 1,0\n GR3D2 x\n GR3D3 x\n";
  for (int i : b.noeuds) t += kNoeuds[i];
  t += b.en_plus;
  TGrilleIgn g(d.write("g.txt", t));
  const auto r = g.Interpoler(b.lon, b.lat);
  ASSERT_EQ(r.trouve, b.trouve);
  if (!b.trouve) return;
  EXPECT_NEAR(r.tx, b.tx, 1e-12);
  EXPECT_NEAR(r.ty, -b.tx, 1e-12);
  EXPECT_NEAR(r.tz, b.tz, 1e-12);
}

const std::vector<int> kTous = {0, 1, 2, 3, 4, 5};

// Nodes: (0,40) 1/100, (0,41) 2/200, (1,40) 11/110, (1,41) 12/210, (2,40) 21/120, (2,41) 22/220 (TX/TZ).
INSTANTIATE_TEST_SUITE_P(
    GrilleIgn, BordIncomplet,
    ::testing::Values(
        // Extent 2.4: 3 columns (0, 1, 2); beyond lon 2 only column 2 exists and
        // carries the whole weight.
        Bord{"ShortEastEdgeOnTheSouthRow", "0,0 2,4 40,0 41,0", kTous, "", 2.2, 40.0, true, 21, 120},
        Bord{"ShortEastEdgeAtTheCorner", "0,0 2,4 40,0 41,0", kTous, "", 2.4, 40.5, true, 21.5, 170},
        Bord{"ShortEastEdgeLeavesTheInteriorAlone", "0,0 2,4 40,0 41,0", kTous, "", 1.5, 40.5, true, 16.5, 165},
        // Extent 1.3 in latitude: 2 rows (40, 41); beyond lat 41 only row 41.
        Bord{"ShortNorthEdge", "0,0 2,0 40,0 41,3", kTous, "", 1.0, 41.2, true, 12, 210},
        Bord{"ShortNorthEdgeBetweenColumns", "0,0 2,0 40,0 41,3", kTous, "", 0.25, 41.3, true, 4.5, 202.5},
        Bord{"BothEdgesShort", "0,0 2,4 40,0 41,3", kTous, "", 2.3, 41.1, true, 22, 220},
        // Extent 2.6: 4 columns, the last (lon 3) beyond the edge and not in the
        // file: it carries no weight.
        Bord{"UnlistedColumnBeyondTheEdge", "0,0 2,6 40,0 41,0", kTous, "", 2.5, 40.0, true, 21, 120},
        // The same column given by the file is used: 0.5 * 21 + 0.5 * 31.
        Bord{"ListedColumnBeyondTheEdge", "0,0 2,6 40,0 41,0", kTous,
             "00007 3,0 40,0 31 -31 130 99 x\n00008 3,0 41,0 32 -32 230 99 x\n", 2.5, 40.0, true, 26, 125},
        // Node (1, 41) missing: a cell around it uses the three others,
        // (0.25 * 1 + 0.25 * 11 + 0.25 * 2) / 0.75; on the node itself nothing is found.
        Bord{"MissingInteriorNode", "0,0 2,0 40,0 41,0", {0, 1, 2, 4, 5}, "", 0.5, 40.5, true, 14.0 / 3, 410.0 / 3},
        Bord{"OnAMissingNode", "0,0 2,0 40,0 41,0", {0, 1, 2, 4, 5}, "", 1.0, 41.0, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(GrilleIgn, RealIgnFileWithDecimalPointsLoads) {
  TGrilleIgn g(CORVEL_SHARED_DATA "/geodesy/gr3df97a.txt");
  EXPECT_EQ(g.colonnes, 156);
  EXPECT_EQ(g.lignes, 111);
  // First data line of the file: -5.5, 41.0 -> -165.027 -67.100 315.813.
  const auto t = g.Interpoler(-5.5, 41.0);
  ASSERT_TRUE(t.trouve);
  EXPECT_DOUBLE_EQ(t.tx, -165.027);
  EXPECT_DOUBLE_EQ(t.ty, -67.100);
  EXPECT_DOUBLE_EQ(t.tz, 315.813);
}

}  // namespace
}  // namespace corvel::geodesy
