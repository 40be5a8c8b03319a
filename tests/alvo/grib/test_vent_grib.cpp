// The wind of the nearest grid point: the direction it comes from, ties, the
// grid spacing limit, and the table as AlvoGrib leaves it.
#include <gtest/gtest.h>

#include <cmath>

#include "alvo/grib/champ_grib.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::grib {
namespace {

struct CasDirection {
  double x, y, vient_de;
};

TEST(DirectionVent, VecteurVersDirectionDOu) {
  const CasDirection cas[] = {
      {5, 0, 270},  // blowing towards the east: from the west
      {0, 5, 180},
      {-5, 0, 90},
      {0, -5, 360},  // from the north, kept as 360
      {3, 3, 225},
      {3, -3, 315},
      {-3, -3, 45},
      {-3, 3, 135},
      {0, 0, 360},  // no wind: the calm reads as from the north
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_NEAR(direction_vent(c.x, c.y), c.vient_de, 1e-9);
  }
}

// A 1° grid around Brittany, each point's X = its index (to tell them apart).
std::vector<PointGrib> grille(double lat0, double lon0, int n, double pas) {
  std::vector<PointGrib> g;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      g.push_back({{lat0 + i * pas, lon0 + j * pas}, static_cast<double>(g.size() + 1), 0.0, g.size() + 1.0});
  return g;
}

TEST(VentGrib, PointLePlusProche) {
  const auto g = grille(45, -8, 5, 1.0);
  // 47.2 N 5.9 W: nearest 47 N 6 W, row 2 column 2 → the 13th point.
  const auto v = vent_grib(g, {47.2, -5.9});
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->longueur, 13);
  EXPECT_DOUBLE_EQ(v->direction, 270);
}

TEST(VentGrib, EgaliteGardeLePremier) {
  // Two points at equal distance from the ship on its meridian.
  std::vector<PointGrib> g{{{46, -4}, 1, 0, 10}, {{48, -4}, 0, 1, 20}, {{47, -2}, 0, -1, 30}};
  const auto v = vent_grib(g, {47, -4});
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->longueur, 10);
}

TEST(VentGrib, RefuseAuDelaDUnEspacementEtDemi) {
  const auto g = grille(45, -8, 5, 1.0);  // 45-49 N, 8-4 W, 60 NM between rows
  struct Cas {
    shared::t_position p;
    bool vent;
  } cas[] = {
      {{47, -6}, true},      // on a point
      {{49.9, -6}, true},    // 0.9 spacing north of the top row
      // The top row's points have one row beside them: their fourth nearest
      // neighbour is diagonal (72 NM), so the limit there is 108 NM.
      {{50.7, -6}, true},    // 102 NM north of the top row
      {{50.9, -6}, false},   // 114 NM
      {{47, -2.5}, true},    // 1.5 east-west spacings at 47° N is ~ 61 NM < 1.5 × 60 NM
      {{47, -1.0}, false},   // 3 degrees east
      {{10, -30}, false},    // thousands of miles away
      {{-47, 174}, false},   // the antipodes
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.p.latitude << ", " << c.p.longitude);
    EXPECT_EQ(vent_grib(g, c.p).has_value(), c.vent);
  }
}

TEST(VentGrib, GrilleSerreeVersLesPoles) {
  // At 75° N the east-west spacing of a 2.5° grid is a quarter of the
  // north-south one: a ship half-way between two rows still has its wind.
  const auto g = grille(70, -10, 4, 2.5);
  EXPECT_TRUE(vent_grib(g, {73.75, -5.0}).has_value());
}

TEST(VentGrib, ChampVideOuPointUnique) {
  EXPECT_FALSE(vent_grib({}, {47, -4}).has_value());
  const std::vector<PointGrib> un{{{47, -4}, 0, 5, 5}};
  const auto v = vent_grib(un, {47.1, -4});
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->direction, 180);
}

TEST(LectureGribdata, TableDAlvoGribEtTableAbsente) {
  TempDir d;
  const auto f = d.path() / "gribdata.db";
  EXPECT_THROW(lire_gribdata(f), platform::TableError);
  using platform::FieldType;
  platform::Table::create(f, {{{"Latitude", FieldType::Float},
                               {"Longitude", FieldType::Float},
                               {"X", FieldType::Float},
                               {"Y", FieldType::Float},
                               {"Vitesse", FieldType::Float}},
                              {}});
  {
    auto t = platform::Table::open(f);
    t.append();
    t.set_float("Latitude", 47.5);
    t.set_float("Longitude", -2.5);
    t.set_float("X", -3);
    t.set_float("Y", 4);
    t.set_float("Vitesse", 5);
    t.post();
  }
  const auto champ = lire_gribdata(f);
  ASSERT_EQ(champ.size(), 1u);
  EXPECT_DOUBLE_EQ(champ[0].position.latitude, 47.5);
  EXPECT_DOUBLE_EQ(champ[0].position.longitude, -2.5);
  EXPECT_DOUBLE_EQ(champ[0].x, -3);
  EXPECT_DOUBLE_EQ(champ[0].y, 4);
  EXPECT_DOUBLE_EQ(champ[0].vitesse, 5);
  // A table without the fields is refused, not read as zeros.
  const auto autre = d.path() / "autre.db";
  platform::Table::create(autre, {{{"Nom", FieldType::Text}}, {}});
  EXPECT_THROW(lire_gribdata(autre), platform::TableError);
}

}  // namespace
}  // namespace corvel::alvo::grib
