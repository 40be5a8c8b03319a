// The definitions store: reading entries, dropping bad ones, and Convertir.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geodesy/donnee.hpp"
#include "geodesy/erreur.hpp"
#include "geodesy/mercator_multi.hpp"
#include "geodesy/outils.hpp"
#include "temp_dir.hpp"

namespace corvel::geodesy {
namespace {


void Lire(TDonnees& d, const std::string& utf8) {
  std::istringstream in(Utf8VersCp1252(utf8));
  d.Charger(in);
}

struct EntreeRefusee {
  const char* ligne;
  const char* message;
};

class EntreeMauvaise : public ::testing::TestWithParam<EntreeRefusee> {};

TEST_P(EntreeMauvaise, BadEntryIsDroppedWithItsMessageAndTheNextLineStillReads) {
  TDonnees d;
  Lire(d, std::string(GetParam().ligne) + "\r\nDatum=Suivant s \"GRS 80\" 0 0 0\r\n");
  ASSERT_EQ(d.Erreurs().size(), 1u);
  EXPECT_EQ(d.Erreurs()[0], GetParam().message);
  EXPECT_NE(d.TrouverDatum("Suivant"), nullptr);
  EXPECT_EQ(d.Projections().size(), 0u);
  EXPECT_EQ(d.Multiples().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, EntreeMauvaise,
    ::testing::Values(
        EntreeRefusee{"Datum=WGS84 x \"GRS 80\" 0 0 0", "WGS84 est déjà utilisé"},
        EntreeRefusee{"Ellipsoide=\"GRS 80\" x 6378137 0,08", "GRS 80 est déjà utilisé"},
        EntreeRefusee{"Ellipsoide=E x 6378137", "Nombre incorrecte de paramètre lors de la lecture d'un ellipsoïde"},
        EntreeRefusee{"Datum=D x Inconnu 0 0 0", "Ellipsoïde Inconnu inconnu dans le datum D"},
        EntreeRefusee{"Projection \"UTM Fuseau\"=P p WGS84 31 0 1",
                      "Nombre incorrecte de paramètre lors de la lecture d'une projection"},
        EntreeRefusee{"Projection \"UTM Fuseau\"=P p WGS84 31",
                      "Nombre incorrecte de paramètre lors de la lecture d'une projection"},
        EntreeRefusee{"Multiple \"Transverse Mercator Multiple\"=M m WGS84 0,9996 500000 0 -177° 6°",
                      "Nombre incorrecte de paramètre lors de la lecture d'une projection"},
        EntreeRefusee{"Projection \"UTM Fuseau\"=P p NAD27 31 0", "Datum NAD27 inconnu dans la projection P"},
        EntreeRefusee{"Projection=P p WGS84 31 0", "Définission de projection 'Projection' incorrecte"},
        EntreeRefusee{"Projection UTM Fuseau=P p WGS84 31 0",
                      "Définission de projection 'Projection UTM Fuseau' incorrecte"},
        EntreeRefusee{"ProjectionX Bonne=P p WGS84 0 0 0° 45°", "Donnée 'ProjectionX Bonne' de nature inconnue"},
        EntreeRefusee{"Projection \"utm fuseau\"=P p WGS84 31 0", "Projection Projection \"utm fuseau\" inconnue"},
        EntreeRefusee{"Multiple=M", "Définission de Multiple 'Multiple' incorrecte"},
        EntreeRefusee{"Multiple Foo=M", "Multiple Multiple Foo inconnue"},
        EntreeRefusee{" Datum=D x \"GRS 80\" 0 0 0", "Donnée  Datum de nature inconnue"},
        EntreeRefusee{"Commentaire", "Donnée Commentaire de nature inconnue"},
        EntreeRefusee{"Projection \"UTM Fuseau\"=P p WGS84 31,5 0", "'31,5' n'est pas une valeur entière correcte"},
        EntreeRefusee{"Projection Bonne=P p WGS84 0 0 0° 45", "Erreur de conversion d'angle, unité inconnue"}));

TEST(Donnees, BuiltInEntriesStayWhenTheFileTriesToReplaceThem) {
  TDonnees d;
  Lire(d, "Ellipsoide=\"GRS 80\" autre 1 0\nDatum=WGS84 autre \"GRS 80\" 1 1 1\n");
  EXPECT_EQ(d.Ellipsoides().size(), 1u);
  ASSERT_EQ(d.Datums().size(), 1u);
  EXPECT_EQ(d.Datums()[0]->description, "World Geodesic System");
  EXPECT_DOUBLE_EQ(d.Ellipsoides()[0]->e, 0.08181919106);
}

TEST(Donnees, GarbageTruncatedAndBinaryLinesNeverStopTheLoad) {
  std::ifstream f(CORVEL_DATA_DIR "/donnees.txt", std::ios::binary);
  const std::string propre((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  TDonnees reference;
  {
    std::istringstream in(propre);
    reference.Charger(in);
  }
  std::string sale = "\x01\x02\xff garbage ===\r\n";
  std::istringstream lignes(propre);
  std::string l;
  while (std::getline(lignes, l)) {
    sale += l + "\n";
    sale += l.substr(0, l.size() / 2) + "\n";  // truncated copy: dropped (or a duplicate name)
    sale += "\"\"\"=\"\n\t\n=\n";
  }
  sale += "Datum=Fin f \"GRS 80\" 0 0";  // truncated last line, no line end
  TDonnees d;
  std::istringstream in(sale);
  d.Charger(in);
  EXPECT_EQ(d.Datums().size(), reference.Datums().size());
  EXPECT_EQ(d.Projections().size(), reference.Projections().size());
  EXPECT_EQ(d.Multiples().size(), reference.Multiples().size());
  EXPECT_FALSE(d.Erreurs().empty());
}

TEST(Donnees, InstallationTextHoldsTheSystemsTheProgramNeeds) {
  // The installation keeps the IGN grid beside its definitions file.
  TempDir installation;
  std::filesystem::copy_file(CORVEL_DATA_DIR "/donnees.txt", installation.path() / "donnees.txt");
  std::filesystem::create_symlink(CORVEL_SHARED_DATA "/geodesy/gr3df97a.txt", installation.path() / "gr3df97a.txt");
  TDonnees d;
  ASSERT_TRUE(d.ChargerFichier((installation.path() / "donnees.txt").string()));
  for (const auto& e : d.Erreurs()) ADD_FAILURE() << e;
  for (const char* nom : {"Lambert 93", "Lambert I", "Lambert II", "Lambert III", "Lambert IV", "LT 2+",
                          "Lambert II étendu", "UTM 31N", "UTM 30N"}) {
    EXPECT_NE(d.TrouverProjection(nom), nullptr) << nom;
  }
  ASSERT_NE(d.TrouverMultiple("UTM"), nullptr);
  EXPECT_EQ(d.TrouverMultiple("UTM")->NomType(), "Transverse Mercator Multiple");
  const TDatum* ntf = d.TrouverDatum("NTF");
  ASSERT_NE(ntf, nullptr);
  EXPECT_EQ(ntf->FichierGrille(), "gr3df97a.txt");
  EXPECT_NE(ntf->Grille(), nullptr);
  EXPECT_EQ(d.TrouverProjection("LT 2+")->datum, ntf);
}

TEST(Donnees, MissingGridFileLeavesTheDatumWithItsOwnParametersAndSaysSo) {
  TempDir dossier;
  const std::string chemin = dossier.write("donnees.txt", "Ellipsoide=C c 6378249,2 0,08248325676\r\n"
                                                          "Datum=NTF n C -168 -60 320 absente.txt\r\n");
  TDonnees d;
  ASSERT_TRUE(d.ChargerFichier(chemin));
  ASSERT_NE(d.TrouverDatum("NTF"), nullptr);
  EXPECT_EQ(d.TrouverDatum("NTF")->Grille(), nullptr);
  ASSERT_EQ(d.Erreurs().size(), 1u);
  EXPECT_EQ(d.Erreurs()[0], "Fichier de grille absente.txt introuvable : le datum NTF garde ses propres paramètres");
  EXPECT_FALSE(d.ChargerFichier(dossier.path().string() + "/inexistant.txt"));
}

// Definitions texts written on Windows name their grid in any case; the file
// on disk is found whatever the case of each part of its name.
struct NomGrille {
  const char* nom;
  const char* dans_le_texte;  // "@" stands for the definitions folder
  const char* sur_le_disque;  // below the definitions folder
};

void PrintTo(const NomGrille& n, std::ostream* os) { *os << n.dans_le_texte; }

class GrilleSansCasse : public ::testing::TestWithParam<NomGrille> {};

TEST_P(GrilleSansCasse, GridNamedInAnotherCaseIsLoaded) {
  TempDir dossier;
  std::filesystem::create_directories(dossier.path() / std::filesystem::path(GetParam().sur_le_disque).parent_path());
  dossier.write(GetParam().sur_le_disque,
                " GR3D\n GR3D1 0,0 1,0 40,0 41,0 1,0 1,0\n\n\n"
                "1 0 40 -100 -50 300\n2 0 41 -101 -51 301\n3 1 40 -102 -52 302\n4 1 41 -103 -53 303\n");
  std::string nom = GetParam().dans_le_texte;
  if (const auto at = nom.find('@'); at != std::string::npos) nom.replace(at, 1, dossier.path().string());
  const std::string chemin = dossier.write(
      "donnees.txt", "Ellipsoide=C c 6378249,2 0,08248325676\r\nDatum=NTF n C -168 -60 320 \"" + nom + "\"\r\n");
  TDonnees d;
  ASSERT_TRUE(d.ChargerFichier(chemin));
  for (const auto& e : d.Erreurs()) ADD_FAILURE() << e;
  const TDatum* ntf = d.TrouverDatum("NTF");
  ASSERT_NE(ntf, nullptr);
  EXPECT_EQ(ntf->FichierGrille(), nom);
  ASSERT_NE(ntf->Grille(), nullptr);
  const auto t = ntf->Grille()->Interpoler(1.0, 41.0);
  ASSERT_TRUE(t.trouve);
  EXPECT_DOUBLE_EQ(t.tx, -103);
}

TEST(Donnees, GridFilesAreLookedUpThroughTheResolverGiven) {
  TempDir dossier;
  const auto grille = dossier.write("ailleurs.txt", " GR3D\n GR3D1 0 1 40 41 1 1\n\n\n1 0 40 -100 -50 300\n");
  const std::string chemin = dossier.write(
      "donnees.txt", "Ellipsoide=C c 6378249,2 0,08248325676\r\nDatum=NTF n C -168 -60 320 GRILLE\r\n");
  std::vector<std::pair<std::filesystem::path, std::string>> appels;
  TDonnees d([&](const std::filesystem::path& base, std::string_view nom) {
    appels.emplace_back(base, nom);
    return base == dossier.path() && nom == "GRILLE" ? grille : base / nom;
  });
  ASSERT_TRUE(d.ChargerFichier(chemin));
  EXPECT_TRUE(d.Erreurs().empty());
  ASSERT_NE(d.TrouverDatum("NTF"), nullptr);
  ASSERT_NE(d.TrouverDatum("NTF")->Grille(), nullptr);
  EXPECT_DOUBLE_EQ(d.TrouverDatum("NTF")->Grille()->tz[0], 300);
  // The current folder first, then the folder of the definitions.
  const std::vector<std::pair<std::filesystem::path, std::string>> attendus = {{".", "GRILLE"},
                                                                              {dossier.path(), "GRILLE"}};
  EXPECT_EQ(appels, attendus);
}

INSTANTIATE_TEST_SUITE_P(
    Donnees, GrilleSansCasse,
    ::testing::Values(NomGrille{"UpperCaseNameOfALowerCaseFile", "GR3DF97A.TXT", "gr3df97a.txt"},
                      NomGrille{"ExactName", "gr3df97a.txt", "gr3df97a.txt"},
                      NomGrille{"FolderAndFileInOtherCasesWithBackslash", "Grilles\\GR3DF97A.TXT",
                                "grilles/Gr3df97a.txt"},
                      NomGrille{"AbsolutePathInOtherCase", "@/GRILLES/NTF.TXT", "grilles/ntf.txt"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Donnees, UnreadableGridFileDropsTheDatumEntry) {
  TempDir dossier;
  dossier.write("casse.txt", " GR3D\n GR3D1 a b c d e f\n");
  const std::string chemin = dossier.write("donnees.txt", "Ellipsoide=C c 6378249,2 0,08248325676\r\n"
                                                          "Datum=NTF n C -168 -60 320 casse.txt\r\n");
  TDonnees d;
  ASSERT_TRUE(d.ChargerFichier(chemin));
  EXPECT_EQ(d.TrouverDatum("NTF"), nullptr);
  EXPECT_EQ(d.Erreurs().size(), 1u);
}

class Conversion : public ::testing::Test {
 protected:
  Conversion() { EXPECT_TRUE(d_.ChargerFichier(CORVEL_DATA_DIR "/donnees.txt")); }
  TDonnees d_;
  int zs_ = 0;
  std::string r1_ = "avant1", r2_ = "avant2";
};

TEST_F(Conversion, Wgs84ToWgs84ReprintsTheInputInTheRequestedFormat) {
  ASSERT_TRUE(d_.Convertir("WGS84", "WGS84", "47°30,5'", "-2°15'30''", 0, zs_, r1_, r2_, kDegresMinutesSecondes));
  EXPECT_EQ(r1_, "47°30'30''");
  EXPECT_EQ(r2_, "-2°15'30''");
  ASSERT_TRUE(d_.Convertir("WGS84", "WGS84", "47,5°", "50g", 0, zs_, r1_, r2_, kDegresMinutesDecimales));
  EXPECT_EQ(r1_, "47°30'");
  EXPECT_EQ(r2_, "45°");
}

TEST_F(Conversion, ZoneOneOnASourceDatumCountsLongitudeFromParis) {
  std::string a, b;
  ASSERT_TRUE(d_.Convertir("WGS84", "WGS84", "48°", "0", 1, zs_, a, b, kDegresMinutesSecondes));
  EXPECT_EQ(b, "2°20'14.025''");
  for (int zone : {0, 2, 131}) {
    ASSERT_TRUE(d_.Convertir("WGS84", "WGS84", "48°", "0", zone, zs_, a, b, kDegresMinutesSecondes));
    EXPECT_EQ(b, "0°") << zone;
  }
  zs_ = 1;  // destination counted from Paris
  ASSERT_TRUE(d_.Convertir("WGS84", "WGS84", "48°", "2°20'14,025''", 0, zs_, a, b, kDegresMinutesSecondes));
  EXPECT_EQ(b, "0°");
}

TEST_F(Conversion, UnknownNamesReturnFalseAndLeaveTheResultsAlone) {
  EXPECT_FALSE(d_.Convertir("WGS84", "Inconnu", "48°", "2°", 0, zs_, r1_, r2_, 0));
  EXPECT_FALSE(d_.Convertir("Inconnu", "WGS84", "48°", "2°", 0, zs_, r1_, r2_, 0));
  EXPECT_FALSE(d_.Convertir("wgs84", "WGS84", "48°", "2°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(r1_, "avant1");
  EXPECT_EQ(r2_, "avant2");
}

struct EntreeIncorrecte {
  const char* source;
  const char* t1;
  const char* t2;
  const char* message;
};

class ConversionRefusee : public Conversion, public ::testing::WithParamInterface<EntreeIncorrecte> {};

TEST_P(ConversionRefusee, BadCoordinateTextRaisesItsDepartureMessage) {
  const auto& c = GetParam();
  try {
    d_.Convertir(c.source, "WGS84", c.t1, c.t2, 0, zs_, r1_, r2_, 0);
    FAIL();
  } catch (const EGeodesie& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_EQ(r1_, "avant1");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ConversionRefusee,
    ::testing::Values(
        EntreeIncorrecte{"WGS84", "48", "2°", "Latitude de départ incorrecte, exemple 2°24'17.036''"},
        EntreeIncorrecte{"WGS84", "48°", "", "Longitude de départ incorrecte, exemple 2°24'17.036''"},
        EntreeIncorrecte{"Lambert 93", "700000.5", "6600000", "Easting de départ incorrecte, exemple 231500"},
        EntreeIncorrecte{"Lambert 93", "700000", "x", "Northing de départ incorrecte, exemple 231500"},
        EntreeIncorrecte{"UTM", "", "0", "Easting de départ incorrecte, exemple 231500"}));

TEST_F(Conversion, ProjectionResultsArePrintedToTheMillimetreWithAComma) {
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM 31N", "0°", "3°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(r1_, "500000,000");
  ASSERT_GE(r2_.size(), 5u);
  EXPECT_EQ(r2_.substr(r2_.size() - 4), ",000");  // "%.3f" may print the sign of a tiny negative
}

TEST_F(Conversion, MultipleChoosesTheZoneOfTheLongitudeAndSignsItSouth) {
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "2°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(zs_, 31);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "-45°", "2°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(zs_, -31);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "-177°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(zs_, 1);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "179,9°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(zs_, 60);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "-180,1°", 0, zs_, r1_, r2_, 0));
  EXPECT_EQ(zs_, 60);
}

TEST_F(Conversion, ForcedZoneAbove100OverridesTheLongitudeZone) {
  std::string e31, n31, e32, n32;
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "8°", 131, zs_, e31, n31, 0));
  EXPECT_EQ(zs_, 31);
  std::string eu, nu;
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM 31N", "45°", "8°", 0, zs_, eu, nu, 0));
  EXPECT_EQ(e31, eu);
  EXPECT_EQ(n31, nu);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "-45°", "8°", 131, zs_, e31, n31, 0));
  EXPECT_EQ(zs_, -31);
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "45°", "8°", 0, zs_, e32, n32, 0));
  EXPECT_EQ(zs_, 32);
}

TEST_F(Conversion, MultipleInverseTakesTheCallersZoneAndItsHemisphereOrigin) {
  std::string e, n, lat, lon;
  ASSERT_TRUE(d_.Convertir("WGS84", "UTM", "-20°", "57,5°", 0, zs_, e, n, 0));
  ASSERT_EQ(zs_, -40);
  ASSERT_TRUE(d_.Convertir("UTM", "WGS84", e, n, -40, zs_, lat, lon, kDegresDecimaux));
  EXPECT_NEAR(LireNombre(lat), -20, 1e-6);
  EXPECT_NEAR(LireNombre(lon), 57.5, 1e-6);
  // Zone +40 uses Y0Nord = 0: the same northing lands 10 000 km further north.
  ASSERT_TRUE(d_.Convertir("UTM", "WGS84", e, n, 40, zs_, lat, lon, kDegresDecimaux));
  EXPECT_GT(LireNombre(lat), 60);
}

TEST_F(Conversion, EveryCombinationOfDatumProjectionAndMultipleRoundTrips) {
  const char* systemes[] = {"WGS84", "NTF", "Lambert 93", "LT 2+", "UTM", "UTM 31N", "ED50", "Lambert 72"};
  for (const char* a : systemes) {
    for (const char* b : systemes) {
      // Start from 48°N 3°E in WGS84, go to a, then a -> b, then b -> WGS84.
      std::string x1, y1, x2, y2, lat, lon;
      int z1 = 0, z2 = 0, z3 = 0;
      // Decimal degrees print without their unit: add it to read them again.
      auto unite = [&](const char* s, std::string& x, std::string& y) {
        if (d_.TrouverDatum(s)) x += "°", y += "°";
      };
      ASSERT_TRUE(d_.Convertir("WGS84", a, "48°", "3°", 0, z1, x1, y1, kDegresDecimaux)) << a;
      unite(a, x1, y1);
      ASSERT_TRUE(d_.Convertir(a, b, x1, y1, z1, z2, x2, y2, kDegresDecimaux)) << a << " -> " << b;
      unite(b, x2, y2);
      ASSERT_TRUE(d_.Convertir(b, "WGS84", x2, y2, z2, z3, lat, lon, kDegresDecimaux)) << b;
      // Decimal degrees carry 8 significant digits (about 1 m); the first-order
      // inverse of BD72 adds centimetres.
      EXPECT_NEAR(LireNombre(lat), 48, 2e-5) << a << " -> " << b;
      EXPECT_NEAR(LireNombre(lon), 3, 2e-5) << a << " -> " << b;
    }
  }
}

TEST(Multiple, ZoneOfLongitudeFollowsTheStepAndItsSign) {
  TDonnees d;
  Lire(d, "Multiple \"Transverse Mercator Multiple\"=M m WGS84 1 0 0 0 0° -10°\n");
  auto* m = dynamic_cast<TMultipleMercator*>(d.TrouverMultiple("M"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ZoneDe(0), 1);
  EXPECT_EQ(m->ZoneDe(-12 * kDegVersRad), 2);  // negative step: zones grow westwards
  EXPECT_EQ(m->ZoneDe(std::nan("")), 0);
}

}  // namespace
}  // namespace corvel::geodesy
