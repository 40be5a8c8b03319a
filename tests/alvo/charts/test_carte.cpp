#include <gtest/gtest.h>

#include <cmath>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/mercator.hpp"

namespace corvel::alvo::charts {
namespace {

FicheCarte fiche(const char* nom, double haut, double gauche, double bas, double droite, int w, int h) {
  FicheCarte f;
  f.nom = nom;
  f.haut_lat = haut;
  f.haut_long = gauche;
  f.bas_lat = bas;
  f.bas_long = droite;
  f.largeur = w;
  f.hauteur = h;
  f.fichier = ".\\CARTES\\x.bmp";
  return f;
}

t_carte chargee(const FicheCarte& f, int vue_w = 800, int vue_h = 600) {
  t_carte c;
  EXPECT_TRUE(c.charger(f));
  c.vue_largeur = vue_w;
  c.vue_hauteur = vue_h;
  return c;
}

struct CasAllerRetour {
  FicheCarte fiche;
  shared::t_position p;
  int offset_x;
  int offset_y;
};

class AllerRetour : public ::testing::TestWithParam<CasAllerRetour> {};

TEST_P(AllerRetour, PixelThenPositionStaysWithinHalfAPixel) {
  t_carte c = chargee(GetParam().fiche);
  c.offset_x = GetParam().offset_x;
  c.offset_y = GetParam().offset_y;
  const PixelVue v = c.geo_vers_pixel(GetParam().p, false);
  const shared::t_position q = c.pixel_vers_geo(v.x, v.y);
  const Echelles e = c.echelles();
  // Half a pixel expressed in degrees at this latitude.
  const double demi_lon = 0.5 * e.horizontale * kDegresParRadian / kRayonMercator;
  const double demi_lat = 0.5 * e.verticale * kDegresParRadian / kRayonMercator *
                          std::cos(GetParam().p.latitude / kDegresParRadian);
  double dlon = std::fabs(q.longitude - GetParam().p.longitude);
  if (dlon > 180.0) dlon = 360.0 - dlon;
  EXPECT_LE(dlon, demi_lon * 1.0001);
  EXPECT_LE(std::fabs(q.latitude - GetParam().p.latitude), demi_lat * 1.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cartes, AllerRetour,
    ::testing::Values(CasAllerRetour{fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600), {47.7, -3.4}, 0, 0},
                      CasAllerRetour{fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600), {47.65, -3.27}, 120, -40},
                      CasAllerRetour{fiche("Monde", 80, -180, -80, 180, 900, 698), {-33.9, 151.2}, 0, 0},
                      CasAllerRetour{fiche("FIDJI", -15, 170, -20, -170, 1000, 300), {-17.5, 179.9}, 0, 0},
                      CasAllerRetour{fiche("FIDJI", -15, 170, -20, -170, 1000, 300), {-16.2, -175.3}, 30, 10}));

TEST(GeoVersPixel, ChartAcross180KeepsPixelsIncreasingEastward) {
  const t_carte c = chargee(fiche("FIDJI", -15, 170, -20, -170, 1000, 300));
  int precedent = -1000000;
  for (double lon : {170.5, 175.0, 179.9, -179.9, -175.0, -170.5}) {
    const PixelVue v = c.geo_vers_pixel({-17.0, lon}, false);
    EXPECT_GT(v.x, precedent) << "longitude " << lon;
    precedent = v.x;
  }
  // Both edges land on their pixels.
  EXPECT_EQ(c.geo_vers_pixel({-15, 170}, false).x, 0);
  EXPECT_EQ(c.geo_vers_pixel({-15, -170}, false).x, 1000);
  EXPECT_NEAR(c.echelles().horizontale, 2 * mercator_x(10.0) / 1000, 1e-6);
}

TEST(GeoVersPixel, PolarLatitudesGiveFiniteNorthings) {
  EXPECT_TRUE(std::isfinite(mercator_y(90.0)));
  EXPECT_TRUE(std::isfinite(mercator_y(-90.0)));
  const t_carte c = chargee(fiche("Monde", 80, -180, -80, 180, 900, 698));
  const PixelVue v = c.geo_vers_pixel({-90.0, 0.0}, true);
  EXPECT_LE(std::abs(v.y), 4000);
}

TEST(GeoVersPixel, DatumCorrectionDrawsFurtherNorthAndReturnsWgs84) {
  FicheCarte f = fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600);
  const t_carte sans = chargee(f);
  f.wgs84_lat = 0.5;
  const t_carte avec = chargee(f);
  const shared::t_position p{47.70, -3.40};
  const PixelVue a = sans.geo_vers_pixel(p, false);
  const PixelVue b = avec.geo_vers_pixel(p, false);
  // Half a minute of latitude is about 41 pixels on this chart (~ 22 m per pixel).
  EXPECT_LT(b.y, a.y - 35);
  EXPECT_EQ(b.x, a.x);
  const shared::t_position q = avec.pixel_vers_geo(b.x, b.y);
  EXPECT_NEAR(q.latitude, p.latitude, 0.0003);
  EXPECT_NEAR(q.longitude, p.longitude, 0.0003);
}

TEST(GeoVersPixel, ClampHalvesFarPixelsKeepingTheirDirection) {
  const t_carte c = chargee(fiche("GAVRES", 47.72, -3.40, 47.6847, -3.33, 800, 600));
  const PixelVue loin = c.geo_vers_pixel({40.0, 10.0}, false);
  const PixelVue borne = c.geo_vers_pixel({40.0, 10.0}, true);
  EXPECT_GT(std::abs(loin.x), 4000);
  EXPECT_LE(std::abs(borne.x), 4000);
  EXPECT_LE(std::abs(borne.y), 4000);
  EXPECT_EQ(borne.x > 0, loin.x > 0);
  EXPECT_EQ(borne.y > 0, loin.y > 0);
  EXPECT_FALSE(borne.dans_vue);
}

TEST(GeoVersPixel, NarrowViewIsNeverInView) {
  t_carte c = chargee(fiche("GAVRES", 47.72, -3.40, 47.6847, -3.33, 800, 600), 16, 600);
  EXPECT_FALSE(c.geo_vers_pixel({47.72, -3.40}, false).dans_vue);
  c.vue_largeur = 17;
  EXPECT_TRUE(c.geo_vers_pixel({47.72, -3.40}, false).dans_vue);
}

TEST(Contient, PositionOnAnEdgeBelongsToTheChart) {
  EXPECT_TRUE(contient(47.76, -3.5, 47.6, -3.26, {47.76, -3.5}));
  EXPECT_TRUE(contient(47.76, -3.5, 47.6, -3.26, {47.6, -3.26}));
  EXPECT_FALSE(contient(47.76, -3.5, 47.6, -3.26, {47.7601, -3.4}));
  EXPECT_FALSE(contient(47.76, -3.5, 47.6, -3.26, {47.7, -3.2599}));
}

TEST(ChargerCarte, InvalidRecordLeavesTheChartAsItWas) {
  t_carte c = chargee(fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600));
  c.offset_x = 12;
  FicheCarte largeur_nulle = fiche("VIDE", 1, 1, 0, 2, 0, 100);
  FicheCarte nom_court = fiche("COURT", 1, 1, 0, 2, 100, 100);
  nom_court.fichier = "ab";
  for (const auto& f : {largeur_nulle, nom_court}) {
    EXPECT_FALSE(c.charger(f));
    EXPECT_EQ(c.nom, "LORIENT");
    EXPECT_EQ(c.offset_x, 12);
  }
}

TEST(ZoomVirtuel, OneStepDoublesTheScaleAndKeepsTheTopLeftCorner) {
  t_carte c = chargee(fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600));
  const double echelle = c.echelles().horizontale;
  const shared::t_position coin = c.pixel_vers_geo(0, 0);
  ASSERT_EQ(c.zoom_virtuel(true), t_carte::ResultatZoomVirtuel::Applique);
  EXPECT_EQ(c.niveau_zoom, 1);
  EXPECT_NEAR(c.echelles().horizontale, echelle / 2, 1e-9);
  EXPECT_NEAR(c.pixel_vers_geo(0, 0).longitude, coin.longitude, 1e-9);
  EXPECT_NEAR(c.pixel_vers_geo(0, 0).latitude, coin.latitude, 1e-9);
  // A second step is refused and keeps the geometry the drawing relies on.
  EXPECT_EQ(c.zoom_virtuel(true), t_carte::ResultatZoomVirtuel::DejaAuMaximum);
  EXPECT_NEAR(c.echelles().horizontale, echelle / 2, 1e-9);
}

TEST(ZoomVirtuel, NotForWorldMapsSatellitesOrWithoutTheBox) {
  t_carte monde = chargee(fiche("Monde", 80, -180, -80, 180, 900, 698));
  EXPECT_EQ(monde.zoom_virtuel(true), t_carte::ResultatZoomVirtuel::NonApplicable);
  t_carte c = chargee(fiche("LORIENT", 47.76, -3.5, 47.6388, -3.26, 800, 600));
  EXPECT_EQ(c.zoom_virtuel(false), t_carte::ResultatZoomVirtuel::NonApplicable);
  c.codage = -2;
  EXPECT_EQ(c.zoom_virtuel(true), t_carte::ResultatZoomVirtuel::NonApplicable);
  EXPECT_EQ(c.niveau_zoom, 0);
}

}  // namespace
}  // namespace corvel::alvo::charts
