// Agreement of every projection family with PROJ, forward and inverse, over a
// grid of points covering each system's area of use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "geodesy/donnee.hpp"
#include "geodesy/outils.hpp"
#include "proj_pair.hpp"

namespace corvel::geodesy {
namespace {

using test::PaireProj;

constexpr double kMm = 0.001;       // metres
constexpr double kDegre8 = 1e-8;    // degrees

struct Famille {
  const char* nom;
  // Definition lines (UTF-8) ending with a projection named "P".
  std::string definitions;
  std::string proj;
  double lat_min, lat_max, lon_min, lon_max;  // degrees
  double tolerance_m;                          // easting and northing, metres
  double tolerance_deg;                        // latitude and longitude, degrees
};

std::string Nombre(double v) { return ImprimerF(v, 6); }

const std::string kHayford = "Ellipsoide=H \"Hayford 1909\" 6378388 0,08199188998\n";
const std::string kBessel = "Ellipsoide=B \"Bessel 1841\" 6377397,155 0,08169683122\n";
const std::string kClarke = "Ellipsoide=C \"Clarke 1880 IGN\" 6378249,2 0,08248325676\n";

const Famille kFamilles[] = {
    {"Lambert93Secant",
     "Datum=D d \"GRS 80\" 0 0 0\n"
     "Projection \"Lambert Conique Sécant\"=P p D 700000 6600000 3° 46°30' 44° 49°\n",
     "+proj=lcc +lat_1=44 +lat_2=49 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +a=6378137 +e=0.08181919106",
     41, 51.5, -5.5, 10, kMm, kDegre8},
    {"LambertIIEtenduTangent",
     kClarke + "Datum=D d C 0 0 0\n"
               "Projection \"Lambert Conique Tangent\"=P p D 0,99987742 600000 2200000 2°20'14,025'' 52g\n",
     "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166666667 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
     "+a=6378249.2 +e=0.08248325676",
     41, 51.5, -5.5, 10, kMm, kDegre8},
    {"LambertIVCorseTangent",
     kClarke + "Datum=D d C 0 0 0\n"
               "Projection \"Lambert Conique Tangent\"=P p D 0,99994471 234,358 185861,369 2°20'14,025'' 46,85g\n",
     "+proj=lcc +lat_1=42.165 +lat_0=42.165 +lon_0=2.337229166666667 +k_0=0.99994471 +x_0=234.358 "
     "+y_0=185861.369 +a=6378249.2 +e=0.08248325676",
     41.3, 43.1, 8.5, 9.6, kMm, kDegre8},
    {"TransverseMercatorWithOrigin",
     "Ellipsoide=A Airy 6377563,396 0,0816733743\nDatum=D d A 0 0 0\n"
     "Projection \"Transverse Mercator\"=P p D 0,9996012717 400000 -100000 -2° 49°\n",
     "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000 +a=6377563.396 "
     "+e=0.0816733743",
     49.9, 60.9, -8, 2, kMm, kDegre8},
    {"UtmZone31North",
     "Projection \"UTM Fuseau\"=P p WGS84 31 0\n",
     "+proj=utm +zone=31 +a=6378137 +e=0.08181919106", 0, 84, -3, 9, kMm, kDegre8},
    {"UtmZone40South",
     "Projection \"UTM Fuseau\"=P p WGS84 40 1\n",
     "+proj=utm +zone=40 +south +a=6378137 +e=0.08181919106", -80, 0, 54, 60, kMm, kDegre8},
    {"MtmZone8",
     "Projection \"MTM Fuseau\"=P p WGS84 8 0\n",
     "+proj=tmerc +lon_0=-73.5 +k_0=0.9999 +x_0=304800 +y_0=0 +a=6378137 +e=0.08181919106", 44, 52, -75, -72,
     kMm, kDegre8},
    {"GaussLabordeReunionCurvature",
     kHayford + "Datum=D d H 0 0 0\n"
                "Projection \"Gauss Laborde Courbure\"=P p D 1 160000 50000 55°32' -21°07'\n",
     "+proj=gstmerc +lat_0=-21.116666666666667 +lon_0=55.533333333333333 +k_0=1 +x_0=160000 +y_0=50000 "
     "+a=6378388 +e=0.08199188998",
     -21.5, -20.8, 55.1, 55.9, kMm, kDegre8},
    {"LabordeMadagascarOblique",
     kHayford + "Datum=D d H 0 0 0\n"
                "Projection \"Gauss Laborde Oblique\"=P p D 0,9995 400000 800000 46°26'14,025'' -18°54' 18°54'\n",
     "+proj=labrd +lat_0=-18.9 +lon_0=46.43722916666667 +azi=18.9 +k_0=0.9995 +x_0=400000 +y_0=800000 "
     "+a=6378388 +e=0.08199188998",
     // PROJ writes this projection as a series in longitude, the engine in closed
     // form with a cubic correction: 13 mm and 1.2e-7 degrees measured at the
     // south-west and south-east corners of the island, under 1 mm near the centre.
     -25.6, -12, 43.3, 50.4, 0.02, 2e-7},
    {"RosenmundSwissLV03",
     kBessel + "Datum=D d B 0 0 0\n"
               "Projection \"Gauss Rosenmund\"=P p D 600000 200000 7°26'22,5'' 46°57'08,66''\n",
     "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 +y_0=200000 "
     "+a=6377397.155 +e=0.08169683122",
     45.8, 47.8, 5.9, 10.5, kMm, kDegre8},
    {"HotineObliqueMercator",
     "Datum=D d \"GRS 80\" 0 0 0\n"
     "Projection Hotine=P p D 0,99984 590476,87 442857,65 115° 4° 53°18'56,9537''\n",
     "+proj=omerc +no_uoff +lat_0=4 +lonc=115 +alpha=53.31582047222222 +k_0=0.99984 +x_0=590476.87 "
     "+y_0=442857.65 +a=6378137 +e=0.08181919106",
     1, 7, 109.5, 119.5, kMm, kDegre8},
    {"StereographicNorthPolar",
     "Projection \"Stéréographique Polaire\"=P p WGS84 0,994 2000000 2000000 0° 0\n",
     "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +a=6378137 +e=0.08181919106", 60, 90,
     -180, 180, kMm, kDegre8},
    {"StereographicSouthPolar",
     "Projection \"Stéréographique Polaire\"=P p WGS84 0,994 2000000 2000000 0° 1\n",
     "+proj=stere +lat_0=-90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +a=6378137 +e=0.08181919106", -90,
     -60, -180, 180, kMm, kDegre8},
    {"StereographicObliqueCurvature",
     kBessel + "Datum=D d B 0 0 0\n"
               "Projection \"Stéréographique Courbure\"=P p D 0,9999079 155000 463000 5°23'15,5'' 52°09'22,178''\n",
     "+proj=sterea +lat_0=52.15616055555556 +lon_0=5.387638888888889 +k_0=0.9999079 +x_0=155000 +y_0=463000 "
     "+a=6377397.155 +e=0.08169683122",
     50.7, 53.7, 3.2, 7.3, kMm, kDegre8},
    {"StereographicObliqueEquatorial",
     "Projection \"Stéréographique Equatoriale\"=P p WGS84 0,9999 500000 500000 3° 46°30'\n",
     "+proj=stere +lat_0=46.5 +lon_0=3 +k_0=0.9999 +x_0=500000 +y_0=500000 +a=6378137 +e=0.08181919106", 42,
     51, -2, 8, kMm, kDegre8},
    {"BonneSphere",
     "Projection Bonne=P p WGS84 0 " + Nombre(6378137 / std::tan(45 * kDegVersRad)) + " 0° 45°\n",
     "+proj=bonne +lat_1=45 +lon_0=0 +x_0=0 +y_0=0 +R=6378137", 30, 60, -20, 20, kMm, kDegre8},
    {"NewZealandMapGrid",
     kHayford + "Datum=D d H 0 0 0\n"
                "Projection \"New Zealand Map Grid\"=P p D 2510000 6023150 173° -41°\n",
     "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +a=6378388 +e=0.08199188998", -47.5, -34,
     166.5, 178.5, kMm, kDegre8},
};

std::unique_ptr<TDonnees> Magasin(const std::string& definitions_utf8) {
  auto d = std::make_unique<TDonnees>();
  std::istringstream in(Utf8VersCp1252(definitions_utf8));
  d->Charger(in);
  return d;
}

class AccordProj : public ::testing::TestWithParam<Famille> {};

TEST_P(AccordProj, ForwardAndInverseStayWithinToleranceOfProj) {
  const Famille& f = GetParam();
  auto store = Magasin(f.definitions);
  ASSERT_TRUE(store->Erreurs().empty()) << store->Erreurs().front();
  TProjection* p = store->TrouverProjection("P");
  ASSERT_NE(p, nullptr);
  PaireProj proj(f.proj);
  ASSERT_TRUE(proj.Valide()) << f.proj;

  double max_m = 0, max_deg = 0;
  int points = 0;
  constexpr int kPas = 12;
  for (int i = 0; i <= kPas; ++i) {
    for (int j = 0; j <= kPas; ++j) {
      const double lat = f.lat_min + (f.lat_max - f.lat_min) * i / kPas;
      const double lon = f.lon_min + (f.lon_max - f.lon_min) * j / kPas;
      if (std::fabs(lat) == 90 && j > 0) continue;  // one pole point is enough
      const PJ_COORD ref = proj.Avant(lon * kDegVersRad, lat * kDegVersRad);
      if (!std::isfinite(ref.xy.x) || std::fabs(ref.xy.x) > 1e20) continue;
      double est = 0, nord = 0;
      p->VersProjection(lat * kDegVersRad, lon * kDegVersRad, est, nord);
      const double de = std::fabs(est - ref.xy.x), dn = std::fabs(nord - ref.xy.y);
      EXPECT_LE(de, f.tolerance_m) << "forward E at " << lat << ", " << lon;
      EXPECT_LE(dn, f.tolerance_m) << "forward N at " << lat << ", " << lon;
      max_m = std::max({max_m, de, dn});

      double phi = 0, lambda = 0;
      p->VersGeographique(ref.xy.x, ref.xy.y, phi, lambda);
      const double dphi = std::fabs(phi * kRadVersDeg - lat);
      double dlam = std::fabs(std::remainder(lambda * kRadVersDeg - lon, 360.0));
      if (std::fabs(lat) == 90) dlam = 0;  // longitude is free at the pole
      EXPECT_LE(dphi, f.tolerance_deg) << "inverse latitude at " << lat << ", " << lon;
      EXPECT_LE(dlam, f.tolerance_deg) << "inverse longitude at " << lat << ", " << lon;
      max_deg = std::max({max_deg, dphi, dlam});
      ++points;
    }
  }
  EXPECT_GT(points, 100);
  std::printf("[ mesure ] %-32s points %3d  max |dE,dN| %.3g m  max |dphi,dlambda| %.3g deg\n", f.nom, points,
              max_m, max_deg);
  RecordProperty("max_metres", std::to_string(max_m));
  RecordProperty("max_degrees", std::to_string(max_deg));
}

INSTANTIATE_TEST_SUITE_P(Familles, AccordProj, ::testing::ValuesIn(kFamilles),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace corvel::geodesy
