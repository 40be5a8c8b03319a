#include <gtest/gtest.h>

#include <fstream>

#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/schemas.hpp"
#include "installation.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::charts {
namespace {

void ajouter(const std::filesystem::path& dossier, const std::string& nom, int fuseau, double x0, double y0,
             double dx, double dy) {
  const auto chemin = dossier / "bd" / "cartesat.db";
  creer_table_absente(chemin, schema_cartesat());
  auto t = platform::Table::open(chemin);
  t.append();
  t.set_string("Carte", nom);
  t.set_integer("Fuseau", fuseau);
  t.set_float("X_depart", x0);
  t.set_float("Y_depart", y0);
  t.set_float("increment_x", dx);
  t.set_float("increment_y", dy);
  t.post();
}

class ConversionSatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(CORVEL_DATA_DIR) / "donnees.txt",
                               inst.dossier() / "donnees.txt");
    ajouter(inst.dossier(), "NORD", 30, 468006, 5286994, 12, -12);
    ajouter(inst.dossier(), "SUD", 40, 330006, 7700000, 10, -10);
    ASSERT_TRUE(sat.InitialiserSat(inst.dossier(), true));
  }
  test::Installation inst;
  ConversionSat sat;
};

TEST_F(ConversionSatTest, PixelToPositionToPixelIsTheSamePixel) {
  for (const auto& [nom, x, y] : {std::tuple{"NORD", 0, 0}, std::tuple{"NORD", 317, 211},
                                  std::tuple{"NORD", 639, 479}, std::tuple{"SUD", 50, 70}}) {
    const PositionSat p = sat.PixelVersGeo(nom, x, y, 2);
    ASSERT_TRUE(p.trouve);
    const PixelSat q = sat.GeoVersPixel(nom, p.position, 2);
    ASSERT_TRUE(q.trouve);
    EXPECT_EQ(q.x, x) << nom;
    EXPECT_EQ(q.y, y) << nom;
  }
}

TEST_F(ConversionSatTest, MoreNorthernPositionHasSmallerRowWhenRowsRunSouth) {
  const PixelSat a = sat.GeoVersPixel("NORD", {47.70, -3.37}, 2);
  const PixelSat b = sat.GeoVersPixel("NORD", {47.71, -3.37}, 2);
  EXPECT_LT(b.y, a.y);
  // UTM 30 near 47.7 N, 3.37 W: easting about 472 km, so some 330 columns in.
  EXPECT_NEAR(a.x, (472300 - 468006) / 12, 10);
}

TEST_F(ConversionSatTest, NeighbouringZoneIsProjectedInThePicturesOwnZone) {
  // 0.05 E lies in zone 31: pixels must keep going east continuously.
  const PixelSat ouest = sat.GeoVersPixel("NORD", {47.7, -0.05}, 2);
  const PixelSat est = sat.GeoVersPixel("NORD", {47.7, 0.05}, 2);
  EXPECT_GT(est.x, ouest.x);
  EXPECT_NEAR(est.x - ouest.x, 7500 / 12, 40);
}

TEST_F(ConversionSatTest, SouthernPictureUsesTheNorthernFalseNorthing) {
  // A zone passed as a plain positive number: northings below the equator
  // come out negative instead of being taken from the southern origin.
  const PositionSat p = sat.PixelVersGeo("SUD", 0, 0, 2);
  ASSERT_TRUE(p.trouve);
  EXPECT_GT(p.position.latitude, 60.0);
}

TEST_F(ConversionSatTest, ChartWithoutRecordIsNotFoundWithZeroResult) {
  const PixelSat a = sat.GeoVersPixel("ABSENTE", {47.7, -3.37}, 2);
  EXPECT_FALSE(a.trouve);
  EXPECT_EQ(a.x, 0);
  const PositionSat p = sat.PixelVersGeo("ABSENTE", 5, 5, 2);
  EXPECT_FALSE(p.trouve);
  EXPECT_EQ(p.position.latitude, 0.0);
}

TEST_F(ConversionSatTest, ModeWithoutSystemRaisesAConversionError) {
  EXPECT_THROW(sat.GeoVersPixel("NORD", {47.7, -3.37}, 1), ErreurConversionSat);
  EXPECT_THROW(sat.PixelVersGeo("NORD", 1, 1, 1), ErreurConversionSat);
}

TEST_F(ConversionSatTest, DeletionAsksAndOnlyYesRemovesTheRecord) {
  EXPECT_FALSE(sat.SupprimerSat("NORD", [] { return false; }));
  EXPECT_TRUE(sat.calibration("NORD").has_value());
  EXPECT_TRUE(sat.SupprimerSat("NORD", [] { return true; }));
  EXPECT_FALSE(sat.calibration("NORD").has_value());
  EXPECT_FALSE(sat.SupprimerSat("NORD", [] { return true; }));
  ConversionSat relu;
  relu.InitialiserSat(inst.dossier(), true);
  EXPECT_FALSE(relu.calibration("NORD").has_value());
}

TEST(ConversionSatSansDefinitions, MissingDefinitionsFileFailsCleanly) {
  test::Installation inst;
  ajouter(inst.dossier(), "NORD", 30, 468006, 5286994, 12, -12);
  ConversionSat sat;
  EXPECT_FALSE(sat.InitialiserSat(inst.dossier(), true));
  // Only WGS84 is known: no "UTM", so the conversion has no number to give.
  EXPECT_THROW(sat.GeoVersPixel("NORD", {47.7, -3.37}, 2), ErreurConversionSat);
}

}  // namespace
}  // namespace corvel::alvo::charts
