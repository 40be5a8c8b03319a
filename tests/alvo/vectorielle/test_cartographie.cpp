// The mapping of the server's picture: corners to pixels and back, across
// the 180th meridian, and the course read on the picture at short range.
#include <gtest/gtest.h>

#include <cmath>

#include "alvo/charts/mercator.hpp"
#include "alvo/vectorielle/cartographie.hpp"

namespace corvel::alvo::vectorielle {
namespace {

// A 800 x 600 picture over the Annapolis roads.
Cartographie annapolis(int w = 800, int h = 600) {
  Cartographie c;
  c.fixer({38.99, -76.50, 38.94, -76.41}, w, h);
  return c;
}

TEST(Cartographie, AvantLesCoinsToutVautZero) {
  const Cartographie c;
  EXPECT_FALSE(c.valide());
  const auto e = c.geo_vers_ecran({38.97, -76.45});
  EXPECT_EQ(e.p, QPointF(0, 0));
  EXPECT_FALSE(e.dedans);
  const auto g = c.ecran_vers_geo(QPointF(100, 100));
  EXPECT_EQ(g.latitude, 0.0);
  EXPECT_EQ(g.longitude, 0.0);
}

TEST(Cartographie, LesCoinsTombentSurLesBordsExactement) {
  const Cartographie c = annapolis();
  struct Cas {
    t_position pos;
    QPointF attendu;
  };
  const Cas cas[] = {
      {{38.99, -76.50}, {0, 0}},
      {{38.94, -76.41}, {800, 600}},
      {{38.99, -76.41}, {800, 0}},
      {{38.94, -76.50}, {0, 600}},
  };
  for (const auto& k : cas) {
    const auto e = c.geo_vers_ecran(k.pos);
    EXPECT_NEAR(e.p.x(), k.attendu.x(), 1e-6) << k.pos.latitude << " " << k.pos.longitude;
    EXPECT_NEAR(e.p.y(), k.attendu.y(), 1e-6) << k.pos.latitude << " " << k.pos.longitude;
    EXPECT_TRUE(e.dedans);
  }
}

TEST(Cartographie, AllerRetourAuPixelPres) {
  const Cartographie c = annapolis(1024, 768);
  for (const QPointF p : {QPointF(0, 0), QPointF(512, 384), QPointF(1023.5, 12.25), QPointF(-300, 900)}) {
    const QPointF r = c.geo_vers_ecran(c.ecran_vers_geo(p)).p;
    EXPECT_NEAR(r.x(), p.x(), 1e-6);
    EXPECT_NEAR(r.y(), p.y(), 1e-6);
  }
}

TEST(Cartographie, DedansAuxBornesInclusesSeulement) {
  const Cartographie c = annapolis();
  struct Cas {
    QPointF p;
    bool dedans;
  };
  // The corners themselves: LesCoinsTombentSurLesBordsExactement.
  const Cas cas[] = {{{0.25, 0.25}, true}, {{799.75, 599.75}, true}, {{-0.5, 10}, false},
                     {{10, 600.5}, false},   {{800.5, 10}, false},     {{400, -1}, false}};
  for (const auto& k : cas) EXPECT_EQ(c.geo_vers_ecran(c.ecran_vers_geo(k.p)).dedans, k.dedans) << k.p.x() << "," << k.p.y();
}

TEST(Cartographie, CentreDUneImageImpaire) {
  // 801 pixels: the centre is pixel 401, as for 802.
  const Cartographie c = annapolis(801, 601);
  const auto centre = c.centre_vue();
  const QPointF p = c.geo_vers_ecran(centre).p;
  EXPECT_NEAR(p.x(), 401.0, 1e-6);
  EXPECT_NEAR(p.y(), 301.0, 1e-6);
  const QPointF decale = c.geo_vers_ecran(c.centre_vue(-1, 10)).p;
  EXPECT_NEAR(decale.x(), 400.0, 1e-6);
  EXPECT_NEAR(decale.y(), 311.0, 1e-6);
}

TEST(Cartographie, VueAChevalSur180) {
  Cartographie c;
  c.fixer({10.0, 179.0, 9.0, -179.0}, 800, 400);
  EXPECT_TRUE(c.traverse_180());
  const double ouest = c.geo_vers_ecran({9.5, -179.5}).p.x();
  const double est = c.geo_vers_ecran({9.5, 179.5}).p.x();
  EXPECT_GT(ouest, est) << "179.5 W lies right of 179.5 E";
  EXPECT_NEAR(est, 200.0, 1e-6);
  EXPECT_NEAR(ouest, 600.0, 1e-6);
  EXPECT_NEAR(c.geo_vers_ecran({9.5, 180.0}).p.x(), 400.0, 1e-6);
  // And back: the right half reads west longitudes.
  EXPECT_NEAR(c.ecran_vers_geo(QPointF(600, 200)).longitude, -179.5, 1e-9);
  EXPECT_NEAR(c.ecran_vers_geo(QPointF(200, 200)).longitude, 179.5, 1e-9);
}

TEST(Cartographie, UnPointLointainNEstPasReplie) {
  // 10000 pixels to the right stays there: the painter clips the line, whose
  // direction is kept exactly.
  const Cartographie c = annapolis();
  const auto loin = c.ecran_vers_geo(QPointF(10400, 300 + 5000));
  const auto e = c.geo_vers_ecran(loin);
  EXPECT_FALSE(e.dedans);
  EXPECT_NEAR(e.p.x(), 10400.0, 1e-5);
  EXPECT_NEAR(e.p.y(), 5300.0, 1e-5);
}

TEST(Cartographie, EtenduesDegenereesDonnentZero) {
  Cartographie c;
  c.fixer({38.99, -76.50, 38.99, -76.50}, 800, 600);
  EXPECT_EQ(c.geo_vers_ecran({38.97, -76.45}).p, QPointF(0, 0));
}

TEST(DistanceEtCapVue, CapLuSurLImageAPetiteDistance) {
  // A square picture over a 0.1 x 0.1 degree area is stretched north-south;
  // the four cardinal courses still read exactly on it.
  Cartographie c;
  c.fixer({39.0, -76.5, 38.9, -76.4}, 400, 400);
  const t_position a{38.95, -76.45};
  struct Cas {
    t_position b;
    int cap;
  };
  const Cas cas[] = {
      {{38.96, -76.45}, 0}, {{38.95, -76.44}, 90}, {{38.94, -76.45}, 180}, {{38.95, -76.46}, 270}};
  for (const auto& k : cas) {
    const auto dc = distance_et_cap_vue(a, k.b, c);
    EXPECT_LE(dc.distance, 1.1);
    EXPECT_EQ(dc.cap, k.cap) << k.b.latitude << " " << k.b.longitude;
  }
}

TEST(DistanceEtCapVue, AuDelaDe11MilleLOrthodromie) {
  const Cartographie c = annapolis();
  const auto dc = distance_et_cap_vue({38.95, -76.45}, {39.95, -76.45}, c);
  EXPECT_NEAR(dc.distance, 60.0, 0.2);
  EXPECT_EQ(dc.cap, 0);
  const auto est = distance_et_cap_vue({0.0, 10.0}, {0.0, 11.0}, c);
  EXPECT_EQ(est.cap, 90);
}

}  // namespace
}  // namespace corvel::alvo::vectorielle
