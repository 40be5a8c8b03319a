// The real chartsrv with the installation's tide stations: a click at BREST
// lists its station with the texts the information dialog reads, request 17
// writes its day, and a point far from every station gets an empty file.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "chartengine/stations_maree.hpp"
#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "qt_application.hpp"
#include "serveur_lance.hpp"

namespace {

namespace fs = std::filesystem;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

constexpr double kBrestLat = 48.3829, kBrestLon = -4.49504;
constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;

using corvel::test::lignes_de;

class StationsServeur : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    serveur_ = new corvel::test::ServeurLance();
    const auto d = serveur_->installation().donnees();
    fs::create_directories(d / "bd");
    fs::copy_file(fs::path(CORVEL_DATA_DIR) / corvel::chartengine::kFichierStations,
                  d / corvel::chartengine::kFichierStations, fs::copy_options::overwrite_existing);
    corvel::platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", d / "bd" / "reference.db",
                                 corvel::marees::schema_reference());
    corvel::platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", d / "bd" / "harmoniques.db",
                                 corvel::marees::schema_harmoniques());
    ASSERT_TRUE(serveur_->demarrer_pret()) << serveur_->programme().erreurs() << serveur_->lire("Debug");
  }
  static void TearDownTestSuite() {
    delete serveur_;
    serveur_ = nullptr;
  }
  static corvel::test::ServeurLance* serveur_;
  corvel::test::ServeurLance& s() { return *serveur_; }
};

corvel::test::ServeurLance* StationsServeur::serveur_ = nullptr;

TEST_F(StationsServeur, InformationALaStationDeBrest) {
  ASSERT_EQ(s().requete(4, "2", kBrestLat, kBrestLon), "3");
  ASSERT_EQ(s().requete(11, "3", kBrestLat, kBrestLon, {{"Objets", "7"}}), "5");
  const auto l = lignes_de(s().fichier("expand.txt"));
  ASSERT_GE(l.size(), 4u) << s().fichier("expand.txt");
  EXPECT_EQ(l[1], "-> Tide height");
  EXPECT_EQ(l[2], "Object name: BREST");
  EXPECT_EQ(l[3], "Time zone: -1");
  EXPECT_FALSE(s().lire("Info").empty());
  // Lines only: no station.
  ASSERT_EQ(s().requete(11, "3", kBrestLat, kBrestLon, {{"Objets", "2"}}), "5");
  EXPECT_EQ(s().fichier("expand.txt").find("Tide height"), std::string::npos);
}

TEST_F(StationsServeur, JourneeDeBrest) {
  ASSERT_EQ(s().requete(4, "2", kBrestLat, kBrestLon), "3");
  ASSERT_EQ(s().requete(17, "3", kBrestLat, kBrestLon, {{"Maryear", "2024"}, {"Marmonth", "1"}, {"Marday", "15"}}),
            "10");
  const auto l = lignes_de(s().fichier("maree.txt"));
  ASSERT_EQ(l.size(), static_cast<std::size_t>(corvel::chartengine::kValeursJour));
  std::size_t plus_haute = 0;
  std::vector<int> cm;
  for (const auto& x : l) {
    ASSERT_EQ(x.size(), 8u) << "\"%7.0f \": " << x;
    EXPECT_EQ(x.back(), ' ');
    cm.push_back(std::atoi(x.c_str()));
    EXPECT_GE(cm.back(), 0);
    EXPECT_LE(cm.back(), 900);
  }
  // The first high water of the peer, 06:38 UT, is 07:38 station time: value 77 (0-based 76).
  for (std::size_t k = 40; k < 110; ++k)
    if (cm[k] > cm[plus_haute]) plus_haute = k;
  EXPECT_NEAR(static_cast<double>(plus_haute) * 6, 7 * 60 + 38, 10.0);
  EXPECT_NEAR(cm[plus_haute], 723, 20);
}

TEST_F(StationsServeur, LoinDeToutePrevisionLeFichierEstVide) {
  ASSERT_EQ(s().requete(4, "2", kBoueeLat, kBoueeLon), "3");
  ASSERT_EQ(s().requete(17, "3", kBoueeLat, kBoueeLon), "10");
  EXPECT_TRUE(s().fichier_existe("maree.txt"));
  EXPECT_TRUE(s().fichier("maree.txt").empty());
}

}  // namespace

namespace {

TEST_F(StationsServeur, PortsDeLaCellule) {
  ASSERT_EQ(s().requete(4, "2", kBoueeLat, kBoueeLon), "3");
  ASSERT_EQ(s().requete(12, "3", kBoueeLat, kBoueeLon, {{"sports", "12"}}), "6") << s().programme().erreurs();
  const auto l = lignes_de(s().fichier("ports.txt"));
  ASSERT_EQ(l.size() % 4, 0u) << s().fichier("ports.txt");
  EXPECT_GE(l.size(), 4u);
}

}  // namespace
