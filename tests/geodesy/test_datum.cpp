// Ellipsoid and datum entries, and the way to the pivot and back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "geodesy/datum.hpp"
#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"
#include "temp_dir.hpp"

namespace corvel::geodesy {
namespace {

class LectureDatum : public ::testing::Test {
 protected:
  LectureDatum() {
    auto e = std::make_unique<TEllipsoide>();
    std::istringstream in("\"Clarke 1880 IGN\" c 6378249,2 0,08248325676\n");
    e->Lire(in);
    ellipsoides_.push_back(std::move(e));
  }
  std::string Erreur(const std::string& ligne) {
    TDatum d;
    std::istringstream in(ligne + "\nsuite");
    try {
      d.Lire(in, ellipsoides_);
    } catch (const EGeodesie& e) {
      // The line is consumed before any check: reading resumes at the next entry.
      std::string reste;
      std::getline(in, reste);
      EXPECT_EQ(reste, "suite");
      return e.what();
    }
    return "";
  }
  std::vector<std::unique_ptr<TEllipsoide>> ellipsoides_;
};

TEST_F(LectureDatum, WrongTokenCountsRaiseTheDatumMessage) {
  for (const char* l : {"N d \"Clarke 1880 IGN\" 1 2", "N d \"Clarke 1880 IGN\" 1 2 3 4 5",
                        "N d \"Clarke 1880 IGN\" 1 2 3 4 5 6 7 8 9", ""}) {
    EXPECT_EQ(Erreur(l), "Nombre incorrecte de paramètre lors de la lecture d'un datum") << l;
  }
}

TEST_F(LectureDatum, UnknownEllipsoidIsNamedWithTheDatum) {
  EXPECT_EQ(Erreur("NTF d Clarke -168 -60 320"), "Ellipsoïde Clarke inconnu dans le datum NTF");
}

TEST_F(LectureDatum, NumberWithAPointIsRefused) {
  EXPECT_NE(Erreur("N d \"Clarke 1880 IGN\" -168.5 -60 320").find("n'est pas une valeur"), std::string::npos);
}

TEST_F(LectureDatum, TokenCountsSetTranslationOnlyAndRotations) {
  TDatum d;
  std::istringstream in("B d \"Clarke 1880 IGN\" 1 2 3 0,5 -0,5 1,5 -2\n");
  d.Lire(in, ellipsoides_);
  EXPECT_FALSE(d.translation_seule);
  EXPECT_DOUBLE_EQ(d.parametres.rz, 1.5);
  EXPECT_DOUBLE_EQ(d.parametres.d, -2);
  TDatum t;
  std::istringstream in2("T d \"Clarke 1880 IGN\" 1 2 3 absent.txt\n");
  t.Lire(in2, ellipsoides_);
  EXPECT_TRUE(t.translation_seule);
  EXPECT_EQ(t.FichierGrille(), "absent.txt");
  EXPECT_EQ(t.Grille(), nullptr);
}

TEST(LectureEllipsoide, TokenCountOtherThanFourRaisesTheEllipsoidMessage) {
  for (const char* l : {"a b 1", "a b 1 2 3", ""}) {
    TEllipsoide e;
    std::istringstream in(l);
    try {
      e.Lire(in);
      FAIL() << l;
    } catch (const EGeodesie& x) {
      EXPECT_STREQ(x.what(), "Nombre incorrecte de paramètre lors de la lecture d'un ellipsoïde");
    }
  }
}

class Pivot : public ::testing::Test {
 protected:
  Pivot() {
    grs_.nom = "GRS 80";
    grs_.a = 6378137;
    grs_.e = 0.08181919106;
    clarke_.a = 6378249.2;
    clarke_.e = 0.08248325676;
    wgs_.ellipsoide = &grs_;
  }
  TEllipsoide grs_, clarke_;
  TDatum wgs_;
};

TEST_F(Pivot, Wgs84GoesToThePivotAndBackUnchanged) {
  for (double lat : {-89.0, -45.0, 0.0, 30.0, 60.0, 89.9}) {
    for (double lon : {-179.0, -2.0, 0.0, 3.0, 120.0}) {
      double phi = 0, lambda = 0;
      wgs_.DepuisPivot(false, wgs_.VersPivot(false, lat * kDegVersRad, lon * kDegVersRad), phi, lambda);
      EXPECT_NEAR(phi * kRadVersDeg, lat, 1e-10);
      EXPECT_NEAR(lambda * kRadVersDeg, lon, 1e-10);
    }
  }
}

TEST_F(Pivot, ParisFlagCountsLongitudesFromTheParisMeridian) {
  const double phi = 48 * kDegVersRad;
  const Cartesien a = wgs_.VersPivot(true, phi, 0);
  const Cartesien b = wgs_.VersPivot(false, phi, (2 + 20 / 60.0 + 14.025 / 3600) * kDegVersRad);
  EXPECT_NEAR(a.x, b.x, 1e-6);
  EXPECT_NEAR(a.y, b.y, 1e-6);
  double p = 0, l = 0;
  wgs_.DepuisPivot(true, b, p, l);
  EXPECT_NEAR(l, 0, 1e-14);
}

TEST_F(Pivot, SevenTokenDatumWithMissingGridBehavesAsSixTokens) {
  TDatum six, sept;
  six.ellipsoide = sept.ellipsoide = &clarke_;
  six.parametres = sept.parametres = {-168, -60, 320, 0, 0, 0, 0};
  sept.DefinirGrille("/nulle/part/gr3df97a.txt");
  EXPECT_EQ(sept.Grille(), nullptr);
  const Cartesien a = six.VersPivot(false, 0.8, 0.05), b = sept.VersPivot(false, 0.8, 0.05);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST_F(Pivot, GridNamedInCapitalsIsFoundBesideTheDefinitionsAndUsed) {
  TempDir dossier;
  // One cell over the whole of France, the same translation at every node.
  dossier.write("ntf.txt", " GR3D\n GR3D1 -6 10 41 52 16 11\n\n\n"
                           "1 -6 41 -170 -62 322\n2 -6 52 -170 -62 322\n3 10 41 -170 -62 322\n4 10 52 -170 -62 322\n");
  TDatum d;
  d.ellipsoide = &clarke_;
  d.parametres = {-168, -60, 320, 0, 0, 0, 0};
  d.DefinirGrille("NTF.TXT", dossier.path().string());
  ASSERT_NE(d.Grille(), nullptr);
  const Cartesien local = GeographiqueVersCartesien(0.8, 0.05, 0, clarke_.a, clarke_.e);
  const Cartesien p = d.VersPivot(false, 0.8, 0.05);
  EXPECT_NEAR(p.x, local.x - 170, 1e-6);
  EXPECT_NEAR(p.y, local.y - 62, 1e-6);
  EXPECT_NEAR(p.z, local.z + 322, 1e-6);
}

TEST_F(Pivot, FirstOrderInverseReturnsTheInputOnlyToSecondOrder) {
  TDatum d;
  d.ellipsoide = &clarke_;
  d.translation_seule = false;
  d.parametres = {100, -50, 200, 5, -5, 10, 20};  // large on purpose
  double phi = 0, lambda = 0;
  d.DepuisPivot(false, d.VersPivot(false, 0.8, 0.05), phi, lambda);
  const double ecart = std::hypot(phi - 0.8, lambda - 0.05);
  EXPECT_GT(ecart, 1e-13);  // not exact
  // but within the second-order terms: (20e-6 + 10" = 4.8e-5 rad)^2 is 4.7e-9
  EXPECT_LT(ecart, 1e-8);
}

TEST_F(Pivot, TranslationOnlyDatumIgnoresRotationFields) {
  TDatum d;
  d.ellipsoide = &clarke_;
  d.parametres = {1, 2, 3, 50, 50, 50, 100};
  d.translation_seule = true;
  const Cartesien local = GeographiqueVersCartesien(0.8, 0.05, 0, clarke_.a, clarke_.e);
  const Cartesien p = d.VersPivot(false, 0.8, 0.05);
  EXPECT_DOUBLE_EQ(p.x, local.x + 1);
  EXPECT_DOUBLE_EQ(p.y, local.y + 2);
  EXPECT_DOUBLE_EQ(p.z, local.z + 3);
}

}  // namespace
}  // namespace corvel::geodesy
