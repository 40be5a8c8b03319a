// The plane, the levels and the screen mapping.
#include <gtest/gtest.h>

#include <cmath>

#include "chartengine/mercator.hpp"
#include "chartengine/vue.hpp"
#include "moteur_commun.hpp"

namespace ce = corvel::chartengine;

TEST(Mercator, AllerRetourEtRayon) {
  // Round trips to 1e-9 degrees, including the south and a longitude near 180.
  for (const auto& [lat, lon] : {std::pair{0.0, 0.0}, {38.9418108, -76.4261103}, {-47.5, 179.9}, {60.0, -150.0}}) {
    const auto m = ce::degres_vers_mercator(lat, lon);
    const auto g = ce::mercator_vers_degres(m);
    EXPECT_NEAR(g.latitude, lat, 1e-9);
    EXPECT_NEAR(g.longitude, lon, 1e-9);
  }
  // One degree of longitude on the 6378388 m sphere.
  EXPECT_NEAR(ce::degres_vers_mercator(0, 1).est, 6378388.0 * M_PI / 180.0, 1e-6);
  // north = R ln tan(π/4 + φ/2), so 45° gives π/4 + π/8.
  EXPECT_NEAR(ce::degres_vers_mercator(45, 0).nord, 6378388.0 * std::log(std::tan(M_PI / 4 + M_PI / 8)), 1e-6);
}

TEST(Niveaux, EchellesEtSurZoom) {
  // Levels 0 to 12 have fixed scale denominators.
  const double attendues[] = {26.4e6, 13.2e6, 8.8e6, 6.6e6, 2.5e6, 800e3, 250e3, 80e3, 25e3, 8e3, 2.5e3, 800, 250};
  for (int n = 0; n <= 12; ++n) EXPECT_DOUBLE_EQ(ce::echelle_niveau(n, 0), attendues[n]) << n;
  // Level 13 with 0 as the second argument equals level 12. With 2 it is 250 / 4. With 99 it stops
  // at 250 / 16, so the second argument halves the scale at most four times.
  EXPECT_DOUBLE_EQ(ce::echelle_niveau(13, 0), 250);
  EXPECT_DOUBLE_EQ(ce::echelle_niveau(13, 2), 62.5);
  EXPECT_DOUBLE_EQ(ce::echelle_niveau(13, 99), 250 / 16.0);
}

TEST(Vue, EcranCompteDepuisLeBasEtQuartDeMillimetre) {
  ce::Vue v;
  v.dimensionner(400, 300);
  v.regler_echelle(80000);
  v.centrer(ce::degres_vers_mercator(0, 0));
  // 0.25 mm × 80 000 = 20 m per pixel.
  EXPECT_DOUBLE_EQ(v.metres_par_pixel(), 20.0);  // 0.25 mm x 80 000
  const auto c = v.vers_ecran(v.centre());
  EXPECT_NEAR(c.x(), 200, 1e-9);
  EXPECT_NEAR(c.y(), 150, 1e-9);
  const auto nord_est = v.vers_ecran({v.centre().est + 200, v.centre().nord + 100});
  // 200 m east and 100 m north are 10 px right and 5 px up, and y grows upward: 155.
  EXPECT_NEAR(nord_est.x(), 210, 1e-9);
  EXPECT_NEAR(nord_est.y(), 155, 1e-9) << "y counts upward";
  // Screen (0, 300) is the top-left corner: 200 px west and 150 px north of a centre at plane
  // origin.
  const auto retour = v.depuis_ecran({0, 300});
  EXPECT_NEAR(retour.est, -200 * 20.0, 1e-6);
  EXPECT_NEAR(retour.nord, 150 * 20.0, 1e-6);
  // The true scale holds at the centre's latitude.
  v.centrer(ce::degres_vers_mercator(60, 0));
  EXPECT_NEAR(v.metres_par_pixel(), 40.0, 1e-9);
}

TEST(Vue, PerspectiveResteInversible) {
  ce::Vue v;
  v.dimensionner(640, 480);
  v.centrer(ce::degres_vers_mercator(38.9, -76.4));
  v.regler_rotation(45);
  v.regler_perspective(true);
  const QPointF e(100, 400);
  // With rotation and perspective, screen to plane and back returns the point to 1e-6 px.
  EXPECT_NEAR(v.vers_ecran(v.depuis_ecran(e)).x(), e.x(), 1e-6);
  EXPECT_NEAR(v.vers_ecran(v.depuis_ecran(e)).y(), e.y(), 1e-6);
}

TEST(Niveaux, ChangerNiveauSauteLesNiveauxVides) {
  // US4MD81M (1:80 000) alone covers the buoy: 1:25 000 is usable, 1:8 000 is empty.
  auto m = corvel::test::moteur_sur(38.9418108, -76.4261103, 7);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->niveau_vide(8));
  EXPECT_TRUE(m->niveau_vide(9));
  // From 7, level 8 has data; level 9 is empty, so a second step up stays at 8.
  m->changer_niveau(+1);
  EXPECT_EQ(m->niveau(), 8);
  m->changer_niveau(+1);
  EXPECT_EQ(m->niveau(), 8) << "no finer level with data";
  m->changer_niveau(-1);
  EXPECT_EQ(m->niveau(), 7);
  m->regler_niveau(13);
  EXPECT_EQ(m->niveau(), 13) << "over-zoom on";
  // Turning over-zoom off brings level 13 back to 12.
  m->regler_sur_zoom(false);
  EXPECT_EQ(m->niveau(), 12);
  m->regler_niveau(0);
  // Level 0 is the floor.
  m->changer_niveau(-1);
  EXPECT_EQ(m->niveau(), 0);
  // Far from every cell, every level is empty.
  auto loin = corvel::test::moteur_sur(0, 0, 3);
  // Every level is empty here, so stepping up keeps level 3.
  loin->changer_niveau(+1);
  EXPECT_EQ(loin->niveau(), 3);
}

TEST(Moteur, InitialiserEchoueSansDossier) {
  ce::Moteur m(corvel::test::tables_s57());
  m.regler_dossier("/nonexistent/corvel/charts");
  // A missing folder makes initialiser return non-zero and leaves the engine uninitialised.
  EXPECT_NE(m.initialiser(), 0);
  EXPECT_FALSE(m.initialise());
}
