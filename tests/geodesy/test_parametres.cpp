// The registry of types and the parameter protocol of the projection classes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/createur.hpp"
#include "geodesy/donnee.hpp"
#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {
namespace {

using Noms = std::vector<std::string>;

struct Signature {
  const char* type;
  Noms reels, entiers, angles, booleens;
};

const Signature kSignatures[] = {
    {"Lambert Conique", {"n", "c", "X0", "Y0"}, {}, {"LandaC"}, {}},
    {"Lambert Conique Tangent", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Lambert Conique Sécant", {"X0", "Y0"}, {}, {"Landa0", "Phi0", "Phi1", "Phi2"}, {}},
    {"Transverse Mercator Brut", {"n", "X0", "Y0"}, {}, {"LandaC"}, {}},
    {"Transverse Mercator", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"UTM Fuseau", {}, {"Fuseau"}, {}, {"Sud"}},
    {"MTM Fuseau", {}, {"Fuseau"}, {}, {"Sud"}},
    {"Gauss Rosenmund", {"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Gauss Laborde", {"n1", "n2", "c", "X0", "Y0"}, {}, {"LandaC"}, {}},
    {"Gauss Laborde Courbure", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Gauss Laborde Equatoriale", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Gauss Laborde Bitangente", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Gauss Laborde Oblique", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0", "Theta0"}, {}},
    {"Hotine", {"kC", "XC", "YC"}, {}, {"LandaC", "PhiC", "AlphaC"}, {}},
    {"Stéréographique", {"n1", "n2", "c", "X0", "Y0"}, {}, {"LandaC", "PhiC"}, {}},
    {"Stéréographique Courbure", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Stéréographique Equatoriale", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Stéréographique Bitangente", {"k0", "X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Stéréographique Polaire", {"k0", "X0", "Y0"}, {}, {"Landa0"}, {"Sud"}},
    {"New Zealand Map Grid", {"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Bonne", {"X0", "Y0"}, {}, {"Landa0", "Phi0"}, {}},
    {"Transverse Mercator Multiple", {"k0", "X0", "Y0Nord", "Y0Sud"}, {}, {"LandaFuseau0", "Pas"}, {}},
};

std::unique_ptr<TAncetre> Creer(const std::string& type) {
  if (auto p = CreerProjection(type)) return p;
  return CreerMultiple(type);
}

class Protocole : public ::testing::TestWithParam<Signature> {};

TEST_P(Protocole, ParameterNamesAndOrderMatchTheRegistryTable) {
  const auto& s = GetParam();
  auto p = Creer(s.type);
  ASSERT_NE(p, nullptr) << s.type;
  EXPECT_EQ(p->NomType(), s.type);
  ASSERT_EQ(p->NbReels(), static_cast<int>(s.reels.size()));
  ASSERT_EQ(p->NbEntiers(), static_cast<int>(s.entiers.size()));
  ASSERT_EQ(p->NbAngles(), static_cast<int>(s.angles.size()));
  ASSERT_EQ(p->NbBooleens(), static_cast<int>(s.booleens.size()));
  for (size_t i = 0; i < s.reels.size(); ++i) EXPECT_EQ(p->NomReel(static_cast<int>(i)), s.reels[i]);
  for (size_t i = 0; i < s.entiers.size(); ++i) EXPECT_EQ(p->NomEntier(static_cast<int>(i)), s.entiers[i]);
  for (size_t i = 0; i < s.angles.size(); ++i) EXPECT_EQ(p->NomAngle(static_cast<int>(i)), s.angles[i]);
  for (size_t i = 0; i < s.booleens.size(); ++i) EXPECT_EQ(p->NomBooleen(static_cast<int>(i)), s.booleens[i]);
}

TEST_P(Protocole, IndexOutsideTheListRaisesAndASetterClearsTheValidFlag) {
  auto p = Creer(GetParam().type);
  ASSERT_NE(p, nullptr);
  auto lecture = [&](auto&& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const EGeodesie& e) {
      EXPECT_STREQ(e.what(), "Demande de paramètre hors-limites");
    }
  };
  lecture([&] { p->LireReel(p->NbReels()); });
  lecture([&] { p->NomReel(-1); });
  lecture([&] { p->LireEntier(p->NbEntiers()); });
  lecture([&] { p->NomEntier(p->NbEntiers()); });
  lecture([&] { p->LireAngle(p->NbAngles()); });
  lecture([&] { p->NomAngle(p->NbAngles()); });
  lecture([&] { p->LireBooleen(p->NbBooleens()); });
  lecture([&] { p->NomBooleen(p->NbBooleens()); });
  auto ecriture = [&](auto&& f) {
    p->Valider(false);
    p->Valider(true);  // the constants may be nonsense here; only the flag matters
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const EGeodesie& e) {
      EXPECT_STREQ(e.what(), "Ecriture de paramètre hors-limites");
    }
    EXPECT_FALSE(p->Valide());
  };
  ecriture([&] { p->EcrireReel(p->NbReels(), 1); });
  ecriture([&] { p->EcrireEntier(-1, 1); });
  ecriture([&] { p->EcrireAngle(p->NbAngles(), "1°"); });
  ecriture([&] { p->EcrireBooleen(p->NbBooleens(), true); });
}

INSTANTIATE_TEST_SUITE_P(Types, Protocole, ::testing::ValuesIn(kSignatures), [](const auto& info) {
  std::string n;
  for (char c : std::string(info.param.type)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

TEST(Registre, HoldsTwentyOneProjectionsAndOneMultipleComparedWithCase) {
  EXPECT_EQ(TypesProjection().size(), 21u);
  EXPECT_EQ(TypesMultiple().size(), 1u);
  EXPECT_EQ(CreerProjection("bonne"), nullptr);
  EXPECT_EQ(CreerProjection("Transverse Mercator Multiple"), nullptr);
  EXPECT_EQ(CreerMultiple("UTM Fuseau"), nullptr);
  EXPECT_EQ(CreerProjection("Lambert Conique Secant"), nullptr);
}

class Magasin : public ::testing::Test {
 protected:
  void Lire(const std::string& utf8) {
    std::istringstream in(Utf8VersCp1252(utf8));
    d_.Charger(in);
    for (const auto& e : d_.Erreurs()) ADD_FAILURE() << e;
  }
  TDonnees d_;
};

TEST_F(Magasin, BadAngleTextClearsTheValidFlagAndLetsTheErrorThrough) {
  Lire("Projection \"UTM Fuseau\"=P p WGS84 31 0\n");
  TProjection* p = d_.TrouverProjection("P");
  auto l = CreerProjection("Bonne");
  l->datum = p->datum;
  l->Valider(true);
  EXPECT_THROW(l->EcrireAngle(0, "3x"), EGeodesie);
  EXPECT_FALSE(l->Valide());
  l->EcrireAngle(0, "3°");
  EXPECT_EQ(l->LireAngle(0), "3°");
}

TEST_F(Magasin, SettingAParameterWhileValidRecomputesTheConstants) {
  Lire("Projection \"UTM Fuseau\"=P p WGS84 31 0\n");
  TProjection* p = d_.TrouverProjection("P");
  double e = 0, n = 0;
  p->VersProjection(0, 9 * kDegVersRad, e, n);
  EXPECT_GT(e, 800000);  // 6° east of zone 31's central meridian
  p->EcrireEntier(0, 32);
  p->VersProjection(0, 9 * kDegVersRad, e, n);
  EXPECT_NEAR(e, 500000, 1e-6);
  p->EcrireBooleen(0, true);
  p->VersProjection(0, 9 * kDegVersRad, e, n);
  EXPECT_NEAR(n, 10000000, 1e-6);
}

TEST_F(Magasin, ZoneCentralMeridiansFollowTheirNumbers) {
  Lire("Projection \"UTM Fuseau\"=U1 u WGS84 1 0\n"
       "Projection \"UTM Fuseau\"=U31 u WGS84 31 0\n"
       "Projection \"MTM Fuseau\"=M8 m WGS84 8 0\n");
  const struct {
    const char* nom;
    double meridien;
    double x0;
  } cas[] = {{"U1", -177, 500000}, {"U31", 3, 500000}, {"M8", -73.5, 304800}};
  for (const auto& c : cas) {
    double e = 0, n = 0;
    d_.TrouverProjection(c.nom)->VersProjection(0.5, c.meridien * kDegVersRad, e, n);
    EXPECT_NEAR(e, c.x0, 1e-6) << c.nom;
  }
}

TEST_F(Magasin, SecantLambertWithPolarOriginKeepsY0AtTheApex) {
  Lire("Projection \"Lambert Conique Sécant\"=P p WGS84 150000 5400000 4° 90° 51° 49°\n");
  double e = 0, n = 0;
  d_.TrouverProjection("P")->VersProjection(kPi / 2, 0.1, e, n);
  EXPECT_NEAR(e, 150000, 1e-3);
  EXPECT_NEAR(n, 5400000, 1e-3);
}

TEST_F(Magasin, PolarStereographicSouthMapsThePoleToTheOriginAndBack) {
  Lire("Projection \"Stéréographique Polaire\"=P p WGS84 0,994 2000000 2000000 0° 1\n");
  TProjection* p = d_.TrouverProjection("P");
  double e = 0, n = 0;
  p->VersProjection(-kPi / 2, 0.3, e, n);
  EXPECT_NEAR(e, 2000000, 1e-6);
  EXPECT_NEAR(n, 2000000, 1e-6);
  double phi = 0, lambda = 1;
  p->VersGeographique(2000000, 2000000, phi, lambda);
  EXPECT_DOUBLE_EQ(phi, -kPi / 2);
  EXPECT_DOUBLE_EQ(lambda, 0);
  // Due north of the centre on the grid (the central meridian): no 0/0.
  p->VersGeographique(2000000, 2100000, phi, lambda);
  EXPECT_TRUE(std::isfinite(phi));
  EXPECT_NEAR(lambda, 0, 1e-12);
}

TEST_F(Magasin, StereographicInverseAtTheCentreReturnsTheCentre) {
  Lire("Projection \"Stéréographique Bitangente\"=P p WGS84 1 100 200 5° 45°\n");
  double phi = 0, lambda = 0;
  d_.TrouverProjection("P")->VersGeographique(100, 200, phi, lambda);
  EXPECT_NEAR(phi, 45 * kDegVersRad, 1e-12);
  EXPECT_NEAR(lambda, 5 * kDegVersRad, 1e-12);
}

TEST_F(Magasin, BitangentLabordeKeepsTheOriginParallelOnTheSphere) {
  Lire("Projection \"Gauss Laborde Bitangente\"=P p WGS84 1 0 0 0° 45°\n");
  double e = 0, n = 0, phi = 0, lambda = 0;
  TProjection* p = d_.TrouverProjection("P");
  p->VersProjection(45 * kDegVersRad, 0, e, n);
  EXPECT_NEAR(e, 0, 1e-6);
  // n = n2 * sphere latitude, and the sphere latitude of phi0 is phi0 itself
  EXPECT_NEAR(n / (GrandeNormale(45 * kDegVersRad, 6378137, 0.08181919106)), 45 * kDegVersRad, 1e-12);
  p->VersGeographique(e, n, phi, lambda);
  EXPECT_NEAR(phi, 45 * kDegVersRad, 1e-12);
}

TEST_F(Magasin, SingularPointsGiveNonFiniteResultsWithoutHanging) {
  Lire("Projection \"Lambert Conique Sécant\"=L l WGS84 700000 6600000 3° 46°30' 44° 49°\n"
       "Projection \"Transverse Mercator\"=T t WGS84 1 0 0 0° 0°\n"
       "Projection \"Gauss Laborde Oblique\"=O o WGS84 1 0 0 0° 10° 10°\n"
       "Multiple \"Transverse Mercator Multiple\"=M m WGS84 0,9996 500000 0 10000000 -177° 6°\n");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double e = 0, n = 0, phi = 0, lambda = 0;
  d_.TrouverProjection("L")->VersProjection(-kPi / 2, 0, e, n);  // the cone's far pole
  EXPECT_FALSE(std::isfinite(e) && std::isfinite(n));
  for (const char* nom : {"L", "T", "O"}) {
    d_.TrouverProjection(nom)->VersGeographique(nan, 0, phi, lambda);
    EXPECT_FALSE(std::isfinite(phi) && std::isfinite(lambda)) << nom;
    d_.TrouverProjection(nom)->VersGeographique(1e300, -1e300, phi, lambda);
  }
  int zs = 7;
  d_.TrouverMultiple("M")->VersProjection(0.5, nan, 0, zs, e, n);
  EXPECT_EQ(zs, 0);
  EXPECT_TRUE(std::isnan(e));
  d_.TrouverMultiple("M")->VersProjection(0.5, 0.1, 100 + 2000000000, zs, e, n);  // absurd forced zone
  EXPECT_TRUE(std::isnan(e));
}

}  // namespace
}  // namespace corvel::geodesy

namespace corvel::geodesy {
namespace {

TEST_F(Magasin, RawLambertWithPublishedConstantsMatchesTheSecantLambert93) {
  // IGN's published constants of Lambert 93 (n, c, Xs, Ys).
  Lire("Projection \"Lambert Conique Sécant\"=S s WGS84 700000 6600000 3° 46°30' 44° 49°\n"
       "Projection \"Lambert Conique\"=B b WGS84 0,7256077650 11754255,426 700000 12655612,050 3°\n");
  for (double lat : {42.0, 46.5, 51.0}) {
    for (double lon : {-4.0, 3.0, 9.0}) {
      double es = 0, ns = 0, eb = 0, nb = 0;
      d_.TrouverProjection("S")->VersProjection(lat * kDegVersRad, lon * kDegVersRad, es, ns);
      d_.TrouverProjection("B")->VersProjection(lat * kDegVersRad, lon * kDegVersRad, eb, nb);
      EXPECT_NEAR(es, eb, 0.002) << lat << ", " << lon;  // constants published to the millimetre
      EXPECT_NEAR(ns, nb, 0.002) << lat << ", " << lon;
    }
  }
}

TEST_F(Magasin, RawTransverseMercatorIsWhatTheUtmZoneSetsUp) {
  Lire("Projection \"UTM Fuseau\"=U u WGS84 31 0\n"
       "Projection \"Transverse Mercator Brut\"=B b WGS84 6375585,7452 500000 0 3°\n");
  double eu = 0, nu = 0, eb = 0, nb = 0;
  d_.TrouverProjection("U")->VersProjection(0.8, 0.1, eu, nu);
  d_.TrouverProjection("B")->VersProjection(0.8, 0.1, eb, nb);
  EXPECT_NEAR(eu, eb, 1e-3);
  EXPECT_NEAR(nu, nb, 1e-3);
}

}  // namespace
}  // namespace corvel::geodesy
