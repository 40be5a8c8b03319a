// IGN grid files: both layouts, node order, edges, the real IGN file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
