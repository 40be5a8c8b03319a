// The real chartsrv on US4MD81M, every request code driven through the
// mailbox and the bus as alvo_exe drives it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>

#include "qt_application.hpp"
#include "serveur_lance.hpp"
#include "temp_dir.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;
constexpr double kEpaveLat = 38.8209314, kEpaveLon = -76.4231774;
constexpr double kLaboLat = 38.6570943, kLaboLon = -76.5083559;

}  // namespace

// A single server is shared by the whole suite. Tests that change Objets, cx or cy put them back,
// because later tests read the same mailbox.
class Protocole : public testing::Test {
 protected:
  // Started once with a 640 × 480 picture. If the start fails, the ASSERT reports the program's
  // errors and the Debug value.
  static void SetUpTestSuite() {
    serveur_ = new corvel::test::ServeurLance();
    ASSERT_TRUE(serveur_->demarrer_pret()) << serveur_->programme().erreurs() << serveur_->lire("Debug");
  }
  static void TearDownTestSuite() {
    delete serveur_;
    serveur_ = nullptr;
  }
  static corvel::test::ServeurLance* serveur_;
  corvel::test::ServeurLance& s() { return *serveur_; }
  // The engine's level is set the way the scale menu sets it: request 2.
  std::string niveau(int n, double lat = kBoueeLat, double lon = kBoueeLon) {
    // A level's letter is its index: W = 0, C = 6, J = 13. n must stay within 0 to 13.
    static constexpr const char* kLettres[] = {"W", "X", "Y", "Z", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    // Code 2 of type "2" is a drawing request, so requete waits for Retour to move off "0".
    return s().requete(2, "2", lat, lon, {{"Zoom", kLettres[n]}});
  }
};

corvel::test::ServeurLance* Protocole::serveur_ = nullptr;

TEST_F(Protocole, SondeEtCodesIgnores) {
  // The probe answers "1", and the server resets Code to "0" once it has consumed it.
  EXPECT_EQ(s().requete(1, "3", kBoueeLat, kBoueeLon), "1");
  EXPECT_EQ(s().lire("Code"), "0");
  EXPECT_NE(s().lire("Type"), "1") << "a consumed request is not left as a close";
  // Codes 0, 9 and 18 are consumed without an answer: Retour stays "0" and Debug reads "AnalCode".
  for (int code : {0, 9, 18}) {
    EXPECT_EQ(s().requete(code, "3", kBoueeLat, kBoueeLon), "0") << code;
    EXPECT_EQ(s().lire("Code"), "0");
    EXPECT_EQ(s().lire("Debug"), "AnalCode");
  }
}

TEST_F(Protocole, CentrerPublieLImageAvantRetour) {
  ASSERT_EQ(niveau(7), "3");
  EXPECT_EQ(s().requete(4, "2", kBoueeLat, kBoueeLon), "3");
  EXPECT_EQ(s().lire("Level"), "7");
  EXPECT_EQ(s().lire("LevelS"), "7");
  EXPECT_EQ(s().lire("ZoomStep"), "0");
  const QImage image = s().image();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(640, 480));
  // The picture's number equals the mailbox's Image value once Retour is set, so the picture is
  // published first.
  EXPECT_EQ(image.text("Numero").toStdString(), s().lire("Image"));
  // The buoy is drawn red at the centre.
  int rouges = 0;
  // An 18 × 20 window just around the 640 × 480 centre (320, 240). Strongly red pixels are counted
  // there.
  for (int y = 225; y < 245; ++y)
    for (int x = 312; x < 330; ++x) {
      const QColor c = image.pixel(x, y);
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++rouges;
    }
  EXPECT_GT(rouges, 10);
}

TEST_F(Protocole, PositionEcranEtCoins) {
  ASSERT_EQ(niveau(7), "3");
  // Code 3 returns the point's screen position: the centre, 320 by 240.
  EXPECT_EQ(s().requete(3, "3", kBoueeLat, kBoueeLon), "12");
  EXPECT_EQ(s().lire("lcx"), "320");
  EXPECT_EQ(s().lire("lcy"), "240");
  // 2 km north of the centre: lcy counts from the bottom, so it grows.
  EXPECT_EQ(s().requete(3, "3", kBoueeLat + 0.018, kBoueeLon), "12");
  EXPECT_GT(std::stoi(s().lire("lcy")), 240);
  // Code 10 returns corners in 1e-5 degrees: H is north-west and B is south-east of the centre.
  EXPECT_EQ(s().requete(10, "3", kBoueeLat, kBoueeLon), "4");
  const double hlat = std::stod(s().lire("Hlat")) / 1e5, hlong = std::stod(s().lire("Hlong")) / 1e5;
  const double blat = std::stod(s().lire("Blat")) / 1e5, blong = std::stod(s().lire("Blong")) / 1e5;
  EXPECT_GT(hlat, kBoueeLat);
  EXPECT_LT(blat, kBoueeLat);
  EXPECT_LT(hlong, kBoueeLon);
  EXPECT_GT(blong, kBoueeLon);
  // 1:80 000 at 0.25 mm: 640 px are 12.8 km of ground.
  EXPECT_NEAR((blong - hlong) * 111.32 * std::cos(kBoueeLat * M_PI / 180), 12.8, 0.2);
}

TEST_F(Protocole, InformationProfondeurEtAlarme) {
  ASSERT_EQ(niveau(7), "3");
  EXPECT_EQ(s().requete(11, "3", kBoueeLat, kBoueeLon, {{"Objets", "7"}}), "5");
  // expand.txt is CRLF text; Info holds only the first object's heading, in LF form.
  const std::string expand = s().fichier("expand.txt");
  EXPECT_EQ(expand.rfind("\r\n-> Buoy, lateral\r\n", 0), 0u) << expand.substr(0, 200);
  EXPECT_NE(expand.find("Colour: [red]\r\n"), std::string::npos);
  EXPECT_NE(expand.find("\r\n--> Light\r\n"), std::string::npos);
  EXPECT_NE(expand.find("Signal period: 2.500000 s\r\n"), std::string::npos);
  EXPECT_NE(expand.find("Depth range value 1: 5.400000 m\r\n"), std::string::npos);
  EXPECT_EQ(s().lire("Info"), "\n-> Buoy, lateral\n");
  EXPECT_EQ(s().lire("Courant"), "");

  // Preset to "x", so the later check proves that code 13 wrote Depth1.
  s().ecrire("Depth1", "x");
  EXPECT_EQ(s().requete(13, "3", kBoueeLat, kBoueeLon), "9");
  EXPECT_EQ(s().lire("Depth1"), "5.400000");
  EXPECT_EQ(s().lire("Depth2"), "9.100000");
  // Code 13's file holds no buoy: only the depth area's values.
  EXPECT_EQ(s().fichier("expand.txt").find("Buoy"), std::string::npos) << "areas only";
  EXPECT_EQ(s().requete(14, "3", kBoueeLat, kBoueeLon), "5");

  // "Objets" 0: nothing searched, empty file, "Info" cleared.
  EXPECT_EQ(s().requete(11, "3", kBoueeLat, kBoueeLon, {{"Objets", "0"}}), "5");
  EXPECT_EQ(s().fichier("expand.txt"), "");
  EXPECT_EQ(s().lire("Info"), "");
  // Restored for the tests that follow on the shared server.
  s().ecrire("Objets", "7");
}

TEST_F(Protocole, RestrictionsPortsMarees) {
  ASSERT_EQ(niveau(7, kLaboLat, kLaboLon), "3");
  // Code 16 answers 7 at the first point, and 8 at the second once the view is centred there.
  EXPECT_EQ(s().requete(16, "3", kLaboLat, kLaboLon), "7");
  ASSERT_EQ(s().requete(4, "2", kEpaveLat, kEpaveLon), "3");
  EXPECT_EQ(s().requete(16, "3", kEpaveLat, kEpaveLon), "8");
  // Code 12 answers 6 and code 17 answers 10. Each writes its file even when it is empty.
  EXPECT_EQ(s().requete(12, "3", kEpaveLat, kEpaveLon, {{"sports", "15"}}), "6");
  EXPECT_TRUE(s().fichier_existe("ports.txt"));
  EXPECT_EQ(s().fichier("ports.txt"), "");
  EXPECT_EQ(s().requete(17, "3", kEpaveLat, kEpaveLon), "10");
  EXPECT_TRUE(s().fichier_existe("maree.txt"));
  EXPECT_EQ(s().fichier("maree.txt"), "");
}

TEST_F(Protocole, NiveauxEtZoom) {
  struct Cas {
    int code;
    int niveau_avant;
    std::string zoom;
    std::string retour, niveau_apres;
  };
  // Each case first sets the starting level through code 2, then sends its own code and reads
  // LevelS.
  const Cas cas[] = {
      {2, 7, "C", "3", "6"},    // letter C = level 6
      {2, 6, "K", "3", "6"},    // unknown letter: unchanged, still drawn
      {2, 6, "J", "3", "13"},   // J = 13
      {5, 7, "", "3", "8"},     // next level has data (1:25 000)
      {5, 8, "", "3", "13"},    // no finer level with data: over-zoom
      {5, 10, "", "3", "13"},   // at 10 and more: straight to 13
      {4, 11, "", "3", "13"},   // centring beyond 10: over-zoom
      {4, 9, "", "3", "9"},
      {6, 8, "", "3", "7"},
      {15, 7, "", "2", "7"},
      {8, 7, "", "3", "7"},
  };
  for (const auto& c : cas) {
    ASSERT_EQ(niveau(c.niveau_avant), "3");
    std::map<std::string, std::string> autres;
    if (!c.zoom.empty()) autres["Zoom"] = c.zoom;
    EXPECT_EQ(s().requete(c.code, "2", kBoueeLat, kBoueeLon, autres), c.retour) << c.code << " from " << c.niveau_avant;
    EXPECT_EQ(s().lire("LevelS"), c.niveau_apres) << c.code << " from " << c.niveau_avant << " " << c.zoom;
  }
}

TEST_F(Protocole, PerspectivePuisVuePlane) {
  ASSERT_EQ(niveau(7), "3");
  // Code 8 gives the plane view; code 7 with Route 300 gives the perspective, answering 11.
  ASSERT_EQ(s().requete(8, "2", kBoueeLat, kBoueeLon), "3");
  const QImage plane = s().image();
  EXPECT_EQ(s().requete(7, "2", kBoueeLat, kBoueeLon, {{"Route", "300"}}), "11");
  const QImage perspective = s().image();
  EXPECT_NE(plane, perspective);
  EXPECT_EQ(s().requete(8, "2", kBoueeLat, kBoueeLon), "3");
  // Returning to the plane view gives exactly the first picture, so the perspective leaves no
  // trace.
  EXPECT_EQ(s().image(), plane);
}

TEST_F(Protocole, TailleHorsLimitesEstBornee) {
  s().ecrire("cx", "0");
  s().ecrire("cy", "-5");
  EXPECT_EQ(s().requete(4, "2", kBoueeLat, kBoueeLon), "3");
  // A width of 0 and a height of -5 both become 16.
  EXPECT_EQ(s().image().size(), QSize(16, 16));
  // Restored to the suite's size for later tests.
  s().ecrire("cx", "640");
  s().ecrire("cy", "480");
}

TEST_F(Protocole, ValeursAberrantesRepondentSansPlanter) {
  // Positions far outside the world and texts that are not numbers.
  EXPECT_EQ(s().requete(4, "2", 9999.0, -99999.0), "3");
  // "abc" for Objets behaves like 0, as entier_en_tete reads it: nothing is searched and the file
  // is empty.
  EXPECT_EQ(s().requete(11, "3", -9999.0, 99999.0, {{"Objets", "abc"}}), "5");
  EXPECT_EQ(s().fichier("expand.txt"), "");
  s().ecrire("Latitude", "--12x");
  s().ecrire("Code", "16");
  s().ecrire("Type", "3");
  // Sent by hand because requete would overwrite the Latitude text just written.
  s().alvoctl({"send", QString::fromUtf8(sc::kTitre.data(), sc::kTitre.size()), "16"});
  EXPECT_EQ(s().lire("Retour"), "8");
  s().ecrire("Objets", "7");
  // After the bad values, the probe must still answer "1".
  EXPECT_EQ(s().requete(1, "3", kBoueeLat, kBoueeLon), "1") << "still answering";
}

TEST(Serveur, CartoucheAbsenteDitCmInitEtNeRepondPas) {
  corvel::test::ServeurLance s("/nonexistent/corvel/cartouche");
  ASSERT_TRUE(s.demarrer());
  // Without a cartridge, Debug reports "CmInit<>0" and a probe gets no answer: Retour stays "0".
  ASSERT_TRUE(corvel::support::attendre([&] { return s.lire("Debug") == "CmInit<>0"; })) << s.lire("Debug");
  EXPECT_EQ(s.requete(1, "3", 0, 0), "0");
}

TEST(Serveur, MisesAJourNonAppliqueesDitesDansDebug) {
  TempDir cartouche;
  const std::filesystem::path s57 = std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57" / "US4MD81M";
  // .002 is left out, so .003 cannot follow .001, and Debug names both the cell and .003.
  for (const char* ext : {".000", ".001", ".003"})
    std::filesystem::copy_file(s57 / (std::string("US4MD81M") + ext), cartouche.path() / (std::string("US4MD81M") + ext));
  corvel::test::ServeurLance s(cartouche.path());
  ASSERT_TRUE(s.demarrer());
  s.ecrire("cx", "64");
  s.ecrire("cy", "48");
  EXPECT_EQ(s.requete(4, "2", kBoueeLat, kBoueeLon), "3");
  const auto debug = s.lire("Debug");
  EXPECT_NE(debug.find("US4MD81M"), std::string::npos) << debug;
  EXPECT_NE(debug.find(".003"), std::string::npos) << debug;
}

TEST(Serveur, FermeturePlacementEnregistre) {
  corvel::test::ServeurLance s;
  // Integer values under another key, written before the server starts.
  s.alvoctl({"registre", "--entier", "Software\\Corvel\\ChartPane", "ALVO", "DLeft", "40"});
  s.alvoctl({"registre", "--entier", "Software\\Corvel\\ChartPane", "ALVO", "DWidth", "350"});
  ASSERT_TRUE(s.demarrer());
  s.ecrire("Type", "1");
  // Type "1" with message 16 sent to the window by its title closes the server.
  s.alvoctl({"send", "Veuillez patienter quelques instants SVP ...", "16"});
  ASSERT_TRUE(s.programme().attendre_fin(10000));
  EXPECT_EQ(s.programme().code_sortie(), 0);
  EXPECT_EQ(s.lire("DLeft"), "40");
  EXPECT_EQ(s.lire("DWidth"), "350");
  // DHeight reads 300 after exit, although this test never wrote it.
  EXPECT_EQ(s.lire("DHeight"), "300");
}
