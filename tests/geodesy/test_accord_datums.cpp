// Agreement of the datum shifts with PROJ: seven parameters (position-vector
// convention), three parameters, and the NTF -> RGF93 IGN grid; then whole
// conversions through the definitions store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geodesy/donnee.hpp"
#include "geodesy/outils.hpp"
#include "proj_pair.hpp"

namespace corvel::geodesy {
namespace {

using test::PaireProj;

const std::string kGrille = CORVEL_SHARED_DATA "/geodesy/gr3df97a.txt";

struct Decalage {
  const char* nom;
  std::string definitions;  // UTF-8, a datum named "D"
  std::string proj;         // geographic (radians) on D -> geographic on WGS84/GRS 80
  double lat_min, lat_max, lon_min, lon_max;
  double tolerance_deg;         // to WGS84, degrees
  double tolerance_retour_deg;  // from WGS84 (first-order inverse), degrees
};

const Decalage kDecalages[] = {
    {"SevenParameterBD72",
     "Ellipsoide=H h 6378388 0,08199188998\n"
     "Datum=D d H -106,8686 52,2978 -103,7239 0,3366 -0,457 1,8422 -1,2747\n",
     "+proj=pipeline +step +proj=cart +a=6378388 +e=0.08199188998 "
     "+step +proj=helmert +x=-106.8686 +y=52.2978 +z=-103.7239 +rx=0.3366 +ry=-0.457 +rz=1.8422 +s=-1.2747 "
     "+convention=position_vector +exact "
     "+step +inv +proj=cart +a=6378137 +e=0.08181919106",
     49.5, 51.5, 2.5, 6.4, 1e-8, 1e-8},
    {"SevenParameterNZGD49",
     "Ellipsoide=H h 6378388 0,08199188998\n"
     "Datum=D d H 59,47 -5,04 187,44 0,47 -0,1 1,024 -4,5993\n",
     "+proj=pipeline +step +proj=cart +a=6378388 +e=0.08199188998 "
     "+step +proj=helmert +x=59.47 +y=-5.04 +z=187.44 +rx=0.47 +ry=-0.1 +rz=1.024 +s=-4.5993 "
     "+convention=position_vector +exact "
     "+step +inv +proj=cart +a=6378137 +e=0.08181919106",
     // The inverse similarity is first order: with a 4.6 ppm scale and 1" rotations
     // its second-order terms reach 1.2e-8 degrees (1.3 mm).
     -47.5, -34, 166.5, 178.5, 1e-8, 2e-8},
    {"ThreeParameterNTF",
     "Ellipsoide=C c 6378249,2 0,08248325676\nDatum=D d C -168 -60 320\n",
     "+proj=pipeline +step +proj=cart +a=6378249.2 +e=0.08248325676 "
     "+step +proj=helmert +x=-168 +y=-60 +z=320 "
     "+step +inv +proj=cart +a=6378137 +e=0.08181919106",
     41, 51.5, -5.5, 10, 1e-8, 1e-8},
    // PROJ's own subset of the same IGN grid (Drôme, Vaucluse).
    {"IgnGridNtfToRgf93",
     "Ellipsoide=C c 6378249,2 0,08248325676\nDatum=D d C -168 -60 320 \"" + kGrille + "\"\n",
     "+proj=pipeline +step +proj=cart +a=6378249.2 +e=0.08248325676 "
     "+step +proj=xyzgridshift +grids=proj-9.1.1-subset_of_gr3df97a.tif +grid_ref=output_crs +ellps=GRS80 "
     "+step +inv +proj=cart +a=6378137 +e=0.08181919106",
     43.85, 44.05, 4.9, 5.1, 1e-8, 1e-8},
    // France-wide, against PROJ's horizontal NTv2 grid of the same change
    // (ntf_r93.gsb), another method: measured 6.5e-9 and 7.8e-9 degrees.
    {"IgnGridAgainstNtv2FranceWide",
     "Ellipsoide=C c 6378249,2 0,08248325676\nDatum=D d C -168 -60 320 \"" + kGrille + "\"\n",
     "+proj=hgridshift +grids=ntf_r93.gsb", 42.5, 51, -4.5, 8, 1e-8, 1e-8},
};

class AccordDatum : public ::testing::TestWithParam<Decalage> {};

TEST_P(AccordDatum, ShiftToPivotAndBackStaysWithinToleranceOfProj) {
  const Decalage& c = GetParam();
  TDonnees store;
  std::istringstream in(Utf8VersCp1252(c.definitions));
  store.Charger(in);
  ASSERT_TRUE(store.Erreurs().empty()) << store.Erreurs().front();
  const TDatum* d = store.TrouverDatum("D");
  const TDatum* wgs = store.TrouverDatum("WGS84");
  ASSERT_NE(d, nullptr);
  PaireProj proj(c.proj);
  ASSERT_TRUE(proj.Valide()) << c.proj;

  double max_aller = 0, max_retour = 0;
  int points = 0;
  constexpr int kPas = 8;
  for (int i = 0; i <= kPas; ++i) {
    for (int j = 0; j <= kPas; ++j) {
      const double lat = c.lat_min + (c.lat_max - c.lat_min) * i / kPas;
      const double lon = c.lon_min + (c.lon_max - c.lon_min) * j / kPas;
      const PJ_COORD ref = proj.Avant(lon * kDegVersRad, lat * kDegVersRad, 0);
      ASSERT_TRUE(std::isfinite(ref.lpz.lam) && std::fabs(ref.lpz.lam) < 10) << lat << ", " << lon;
      double phi = 0, lambda = 0;
      wgs->DepuisPivot(false, d->VersPivot(false, lat * kDegVersRad, lon * kDegVersRad), phi, lambda);
      const double a1 = std::fabs(phi - ref.lpz.phi) * kRadVersDeg;
      const double a2 = std::fabs(lambda - ref.lpz.lam) * kRadVersDeg;
      EXPECT_LE(a1, c.tolerance_deg) << "to WGS84, latitude at " << lat << ", " << lon;
      EXPECT_LE(a2, c.tolerance_deg) << "to WGS84, longitude at " << lat << ", " << lon;
      // Back from PROJ's WGS84 position to the datum.
      d->DepuisPivot(false, wgs->VersPivot(false, ref.lpz.phi, ref.lpz.lam), phi, lambda);
      const double r1 = std::fabs(phi * kRadVersDeg - lat), r2 = std::fabs(lambda * kRadVersDeg - lon);
      EXPECT_LE(r1, c.tolerance_retour_deg) << "from WGS84, latitude at " << lat << ", " << lon;
      EXPECT_LE(r2, c.tolerance_retour_deg) << "from WGS84, longitude at " << lat << ", " << lon;
      max_aller = std::max({max_aller, a1, a2});
      max_retour = std::max({max_retour, r1, r2});
      ++points;
    }
  }
  std::printf("[ mesure ] %-24s points %3d  max to WGS84 %.3g deg  max from WGS84 %.3g deg\n", c.nom, points,
              max_aller, max_retour);
}

INSTANTIATE_TEST_SUITE_P(Decalages, AccordDatum, ::testing::ValuesIn(kDecalages),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(AccordDatum, GridFallsBackToThreeParametersOutsideItsRectangle) {
  TDonnees store;
  std::istringstream in(Utf8VersCp1252("Ellipsoide=C c 6378249,2 0,08248325676\n"
                                       "Datum=G g C -168 -60 320 \"" + kGrille + "\"\n"
                                       "Datum=T t C -168 -60 320\n"));
  store.Charger(in);
  const TDatum* g = store.TrouverDatum("G");
  const TDatum* t = store.TrouverDatum("T");
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->Grille(), nullptr);
  const double phi = 38 * kDegVersRad, lambda = 2 * kDegVersRad;  // south of the grid
  const Cartesien a = g->VersPivot(false, phi, lambda), b = t->VersPivot(false, phi, lambda);
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_DOUBLE_EQ(a.z, b.z);
  // Inside the grid the two differ by metres.
  const Cartesien c = g->VersPivot(false, 47 * kDegVersRad, lambda), d = t->VersPivot(false, 47 * kDegVersRad, lambda);
  EXPECT_GT(std::fabs(c.x - d.x) + std::fabs(c.y - d.y) + std::fabs(c.z - d.z), 0.5);
}

// Whole conversions through the store, with the installation's definitions,
// against PROJ pipelines written from the EPSG definitions of the same systems.
class ConversionInstallee : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store_.ChargerFichier(dossier_ + "/donnees.txt"));
  }
  // The installation keeps the grid beside its definitions file.
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    dossier_ = (fs::temp_directory_path() / ("corvel-geodesy-" + std::to_string(::getpid()))).string();
    fs::create_directories(dossier_);
    fs::copy_file(CORVEL_DATA_DIR "/donnees.txt", dossier_ + "/donnees.txt", fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::remove(dossier_ + "/gr3df97a.txt", ec);
    fs::create_symlink(kGrille, dossier_ + "/gr3df97a.txt");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dossier_); }

  bool Convertir(const std::string& source, const std::string& dest, const std::string& a, const std::string& b,
                 double& r1, double& r2, int format = kDegresDecimaux) {
    int zone_sortie = 0;
    std::string s1, s2;
    if (!store_.Convertir(source, dest, a, b, 0, zone_sortie, s1, s2, format)) return false;
    r1 = LireNombre(s1);
    r2 = LireNombre(s2);
    return true;
  }

  static inline std::string dossier_;
  TDonnees store_;
};

TEST_F(ConversionInstallee, Wgs84ToLambert93AndBackMatchesProjWithinOneMillimetre) {
  PaireProj proj("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                 "+step +proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80");
  ASSERT_TRUE(proj.Valide());
  for (double lat : {42.5, 45.0, 47.25, 50.75}) {
    for (double lon : {-4.5, -1.0, 2.5, 7.75}) {
      double e = 0, n = 0;
      ASSERT_TRUE(Convertir("WGS84", "Lambert 93", ImprimerG(lat, 12) + "°", ImprimerG(lon, 12) + "°", e, n));
      const PJ_COORD ref = proj.Avant(lon, lat);
      EXPECT_NEAR(e, ref.xy.x, 0.0015) << lat << ", " << lon;  // printed to the millimetre
      EXPECT_NEAR(n, ref.xy.y, 0.0015) << lat << ", " << lon;
      int zs = 0;
      std::string t1, t2;
      ASSERT_TRUE(store_.Convertir("Lambert 93", "WGS84", ImprimerF(ref.xy.x, 3), ImprimerF(ref.xy.y, 3), 0, zs,
                                   t1, t2, kDegresDecimaux));
      EXPECT_NEAR(LireNombre(t1), lat, 1e-6);  // 8 significant digits in the text
      EXPECT_NEAR(LireNombre(t2), lon, 1e-6);
    }
  }
}

TEST_F(ConversionInstallee, LambertIIEtenduWithGridToWgs84MatchesProjGridPipeline) {
  // PROJ's grid subset covers only this corner of the Rhône valley.
  PaireProj proj("+proj=pipeline "
                 "+step +inv +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
                 "+ellps=clrk80ign +pm=paris "
                 "+step +proj=cart +ellps=clrk80ign "
                 "+step +proj=xyzgridshift +grids=proj-9.1.1-subset_of_gr3df97a.tif +grid_ref=output_crs "
                 "+ellps=GRS80 "
                 "+step +inv +proj=cart +ellps=GRS80 "
                 "+step +proj=unitconvert +xy_in=rad +xy_out=deg");
  ASSERT_TRUE(proj.Valide());
  for (double e : {812000.0, 814149.529, 818000.0}) {
    for (double n : {1880000.0, 1887019.768, 1895000.0}) {
      double lat = 0, lon = 0;
      ASSERT_TRUE(Convertir("LT 2+", "WGS84", ImprimerF(e, 3), ImprimerF(n, 3), lat, lon));
      const PJ_COORD ref = proj.Avant(e, n);
      ASSERT_TRUE(std::isfinite(ref.lp.lam));
      EXPECT_NEAR(lat, ref.lp.phi, 1e-6) << e << ", " << n;
      EXPECT_NEAR(lon, ref.lp.lam, 1e-6) << e << ", " << n;
    }
  }
}

TEST_F(ConversionInstallee, LambertIIEtenduToLambert93MatchesTheIgnReferencePoint) {
  // PROJ's reference point for this grid (tolerance 1 mm there).
  double e = 0, n = 0;
  ASSERT_TRUE(Convertir("LT 2+", "Lambert 93", "814149,529", "1887019,768", e, n));
  EXPECT_NEAR(e, 860690.804, 0.002);
  EXPECT_NEAR(n, 6319036.849, 0.002);
}

}  // namespace
}  // namespace corvel::geodesy
