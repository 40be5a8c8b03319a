// Every row of "gribdata.db" against ecCodes' own listing of the file:
// position, east and north components in knots, speed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixtures_grib.hpp"
#include "grib/gribdata.hpp"
#include "grib/rotation_grille.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

// One row of gribdata.db as read back: position, east (X) and north (Y) components, and speed.
struct Ligne {
  double lat, lon, x, y, vitesse;
};

// Walks the table from first to eof and reads the five columns as floats in stored order, so that
// row i can be set against point i of the grib_get_data listing.
std::vector<Ligne> lignes(const std::filesystem::path& db) {
  auto t = platform::Table::open(db);
  std::vector<Ligne> v;
  for (t.first(); !t.eof(); t.next())
    v.push_back({t.as_float("Latitude"), t.as_float("Longitude"), t.as_float("X"), t.as_float("Y"), t.as_float("Vitesse")});
  return v;
}

// Folds longitudes above 180 onto the west side, e.g. 357.5 → -2.5, while 180 itself stays. The
// listing's longitudes can then be compared with the table's, which must lie in [-180, 180].
double longitude_180(double l) { return l > 180 ? l - 360 : l; }

// One import case. nom becomes the suffix of the test name, and the remaining fields give the
// point count and edition expected for every case, plus the grid type string that importer_grib
// must report.
struct CasGrille {
  const char* nom;
  // Makes the GRIB file to import in the test's folder.
  std::function<std::filesystem::path(const TempDir&)> fichier;
  // Expected count for 10u, for 10v and for the table's rows alike.
  std::size_t points;
  long edition;
  const char* grille;
};

class ImportContreGribGetData : public ::testing::TestWithParam<CasGrille> {};

TEST_P(ImportContreGribGetData, ChaqueLigneEgaleLesValeursDEccodesEnNoeuds) {
  const auto& cas = GetParam();
  TempDir dir;
  const auto f = cas.fichier(dir);
  const ChampVent champ = importer_grib(f, dir.path());
  EXPECT_EQ(champ.edition, cas.edition);
  EXPECT_EQ(champ.grille, cas.grille);
  // No case here needs the turn to true north: the grids are latitude/longitude or Gaussian,
  // including the one flagged as grid-relative.
  EXPECT_FALSE(champ.tourne_au_nord);
  const auto u = grib_get_data(f, "10u");
  const auto v = grib_get_data(f, "10v");
  const auto rows = lignes(dir.path() / "gribdata.db");
  // These sizes are asserted, not expected, so that the loop never indexes past the end of u, v or
  // rows.
  ASSERT_EQ(u.size(), cas.points);
  ASSERT_EQ(rows.size(), cas.points);
  ASSERT_EQ(v.size(), cas.points);
  // Converts metres per second to knots: 3600 s an hour over 1852 m a nautical mile, so 10 m/s
  // gives 19.438 kn.
  const double k = 3600.0 / 1852.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(rows[i].lat, u[i].latitude, 1e-6);
    EXPECT_NEAR(rows[i].lon, longitude_180(u[i].longitude), 1e-6);
    EXPECT_GE(rows[i].lon, -180.0);
    EXPECT_LE(rows[i].lon, 180.0);
    EXPECT_NEAR(rows[i].x, u[i].valeur * k, 1e-6);
    EXPECT_NEAR(rows[i].y, v[i].valeur * k, 1e-6);
    // The speed is the length of the (u, v) pair: u = 3 and v = 4 m/s give 5 m/s, or 9.719 kn.
    EXPECT_NEAR(rows[i].vitesse, std::hypot(u[i].valeur, v[i].valeur) * k, 1e-6);
    // Stops at the first failing row, so a mismatch that runs through the whole field reports one
    // index instead of thousands.
    if (::testing::Test::HasFailure()) break;
  }
  // Nothing left beside the table.
  int fichiers = 0;
  // Counts every entry except the imported file itself. The builders remove their intermediate
  // files, so only gribdata.db should be left.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) fichiers += e.path() != f;
  EXPECT_EQ(fichiers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Grib, ImportContreGribGetData,
    ::testing::Values(
        CasGrille{"gfs_grib2", [](const TempDir&) { return donnee("gfs_10m_uv_2p5deg.grib2"); }, 10512, 2, "regular_ll"},
        // GRIB1 copy of the GFS pair (simple packing, edition 1).
        CasGrille{"gfs_grib1",
                  [](const TempDir& d) {
                    const auto simple = d.path() / "simple.grib2";
                    const auto g1 = d.path() / "gfs1.grib";
                    outil("grib_set", {"-r", "-s", "packingType=grid_simple", donnee("gfs_10m_uv_2p5deg.grib2").string(),
                                       simple.string()});
                    outil("grib_set", {"-s", "edition=1", simple.string(), g1.string()});
                    std::filesystem::remove(simple);
                    return g1;
                  },
                  10512, 1, "regular_ll"},
        // Grid-relative components on a latitude/longitude grid already run east and north.
        CasGrille{"gfs_relatif_latlon",
                  [](const TempDir& d) {
                    const auto f = d.path() / "relatif.grib2";
                    // Only the flag changes, so the values expected stay those of the shared file,
                    // and tourne_au_nord must stay false.
                    outil("grib_set", {"-s", "uvRelativeToGrid=1", donnee("gfs_10m_uv_2p5deg.grib2").string(), f.string()});
                    return f;
                  },
                  10512, 2, "regular_ll"},
        // ECMWF GRIB1 puts the 10 m wind on "surface": 10u as shared, 10v made from it.
        CasGrille{"ecmwf_gauss_grib1",
                  [](const TempDir& d) {
                    const auto v = d.path() / "v.grib";
                    const auto paire = d.path() / "paire.grib";
                    // The 10v field is a relabelled copy of the same values, so at each point u
                    // equals v. Concatenating the two files gives the pair the import expects.
                    outil("grib_set", {"-s", "shortName=10v", donnee("regular_gg_sfc.grib").string(), v.string()});
                    concatener({donnee("regular_gg_sfc.grib"), v}, paire);
                    std::filesystem::remove(v);
                    return paire;
                  },
                  18432, 1, "regular_gg"}),
    [](const auto& info) { return std::string(info.param.nom); });

// 10u is made missing at points 0, 5 and 10511, and 10v at point 7. A point missing either
// component is dropped, so 4 distinct indices leave 10508 points.
TEST(ImportGrib, ValeursManquantesSautees) {
  TempDir dir;
  const auto u = dir.path() / "u.grib2";
  const auto paire = dir.path() / "paire.grib2";
  const auto v = dir.path() / "v.grib2";
  avec_valeurs_manquantes(donnee("gfs_10m_uv_2p5deg.grib2"), "10u", {0, 5, 10511}, u);
  avec_valeurs_manquantes(donnee("gfs_10m_uv_2p5deg.grib2"), "10v", {7}, v);
  concatener({u, v}, paire);
  const ChampVent champ = importer_grib(paire, dir.path());
  ASSERT_EQ(champ.points.size(), 10512u - 4);
  const auto ref = grib_get_data(donnee("gfs_10m_uv_2p5deg.grib2"), "10u");
  // Row 0 of the file is its point 1 (point 0 missing); point 6 follows point 4.
  EXPECT_NEAR(champ.points[0].longitude, ref[1].longitude, 1e-9);
  // Point 0 is missing, so rows 0 to 3 hold points 1 to 4. Point 5 is missing, so row 4 is point
  // 6; point 7 is missing in 10v, so row 5 is point 8.
  EXPECT_NEAR(champ.points[4].longitude, ref[6].longitude, 1e-9);
  EXPECT_NEAR(champ.points[5].longitude, ref[8].longitude, 1e-9);
  // This bound on every speed shows that no missing-value marker was taken as a wind.
  for (const auto& p : champ.points) ASSERT_LT(std::hypot(p.est, p.nord), 500.0);
  EXPECT_EQ(lignes(dir.path() / "gribdata.db").size(), 10512u - 4);
}

TEST(ImportGrib, EcheanceChoisieOuPremiere) {
  TempDir dir;
  // Two steps: the shared pair at 120 h and the same pair relabelled 126 h with 10u doubled.
  const auto plus6 = dir.path() / "plus6.grib2";
  const auto deux = dir.path() / "deux.grib2";
  outil("grib_set", {"-s", "forecastTime=126", donnee("gfs_10m_uv_2p5deg.grib2").string(), plus6.string()});
  concatener({donnee("gfs_10m_uv_2p5deg.grib2"), plus6}, deux);
  // With no step given, the first step in the file (120 h) is taken, and echeances lists every
  // step in file order.
  const ChampVent premier = lire_vent_10m(deux);
  EXPECT_EQ(premier.echeance, 120);
  EXPECT_EQ(premier.echeances, (std::vector<long>{120, 126}));
  EXPECT_EQ(premier.validite, "2011-01-15 12:00 UTC");
  const ChampVent second = lire_vent_10m(deux, 126);
  EXPECT_EQ(second.echeance, 126);
  // The validity time moves with the step: 126 h falls 6 h after the 120 h time.
  EXPECT_EQ(second.validite, "2011-01-15 18:00 UTC");
  // Only the chosen step's points are returned: 10512, not both steps' 21024.
  EXPECT_EQ(second.points.size(), 10512u);
}

TEST(ImportGrib, LambertRelatifALaGrilleRameneAuNordVrai) {
  TempDir dir;
  const auto f = donnee("pygrib-eta.grb");
  const ChampVent champ = importer_grib(f, dir.path());
  EXPECT_TRUE(champ.tourne_au_nord);
  EXPECT_EQ(champ.grille, "lambert");
  const auto u = grib_get_data(f, "10u");
  const auto v = grib_get_data(f, "10v");
  ASSERT_EQ(champ.points.size(), u.size());
  ASSERT_EQ(u.size(), 6045u);
  const double k = 3600.0 / 1852.0;
  // LoV of 265° is written as -95 so that it can be compared with the points' longitudes, which
  // lie in [-180, 180].
  const double lov = 265.0 - 360.0;
  // The cone constant n is sin 25° ≈ 0.4226, the value cone_lambert gives for one standard
  // parallel at 25°.
  const double n = std::sin(25.0 * std::acos(-1.0) / 180.0);
  int sur_lov = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& p = champ.points[i];
    // The length is kept everywhere.
    EXPECT_NEAR(std::hypot(p.est, p.nord), std::hypot(u[i].valeur, v[i].valeur) * k, 1e-6);
    // Along LoV the grid's "up" is true north, so the components must come back unchanged.
    if (std::fabs(p.longitude - lov) < 1e-3) {
      ++sur_lov;  // no turn along the grid's vertical meridian (its points lie within 2e-4° of it)
      EXPECT_NEAR(p.est, u[i].valeur * k, 1e-4);
      EXPECT_NEAR(p.nord, v[i].valeur * k, 1e-4);
    } else if (std::hypot(u[i].valeur, v[i].valeur) > 1) {
      // Turned clockwise by n × (longitude − LoV).
      const double tour = std::atan2(u[i].valeur, v[i].valeur) - std::atan2(p.est, p.nord);
      // remainder brings the difference into [-180, 180]. A point 20° east of LoV must give
      // -0.4226 × 20 = -8.45°, which means the true wind bears 8.45° further clockwise.
      EXPECT_NEAR(std::remainder(tour * 180 / std::acos(-1.0), 360.0), -n * (p.longitude - lov), 1e-6);
    }
    if (::testing::Test::HasFailure()) break;
  }
  // More than 10 points on LoV make sure the no-turn branch really ran.
  EXPECT_GT(sur_lov, 10);
}

}  // namespace
}  // namespace corvel::grib::test
