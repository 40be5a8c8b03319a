// A tidal stream station on a real cell: US4MD81M with a TS_PAD object added
// by GDAL's S-57 writer. The server lists it under the title the information
// dialog knows and says that it predicts no stream.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "qt_application.hpp"
#include "serveur_lance.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

constexpr double kStationLat = 38.9350, kStationLon = -76.4300;
constexpr double kEpaveLat = 38.8209314, kEpaveLon = -76.4231774;  // a wreck 13 km south

using corvel::test::lignes_de;

TEST(StationCourant, ListeeCommeCourantSansPrediction) {
  TempDir cartes;
  QProcess script;
  script.start(QStringLiteral("bash"),
               {QString::fromStdString((fs::path(CORVEL_TESTS_CHARTSRV) / "cellule_avec_courant.sh").string()),
                QString::fromStdString((fs::path(CORVEL_SHARED_DATA) / "charts" / "s57" / "US4MD81M" / "US4MD81M.000").string()),
                QString::fromStdString(cartes.path().string()), QString::number(kStationLon, 'f', 7),
                QString::number(kStationLat, 'f', 7)});
  ASSERT_TRUE(script.waitForFinished(120000));
  ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

  corvel::test::ServeurLance s(cartes.path());
  ASSERT_TRUE(s.demarrer_pret()) << s.programme().erreurs() << s.lire("Debug");
  ASSERT_EQ(s.requete(4, "2", kStationLat, kStationLon), "3");
  ASSERT_EQ(s.requete(11, "3", kStationLat, kStationLon, {{"Objets", "7"}}), "5");
  const auto l = lignes_de(s.fichier("expand.txt"));
  const auto titre = std::find(l.begin(), l.end(), "-> Tide stream");
  ASSERT_NE(titre, l.end()) << s.fichier("expand.txt");
  ASSERT_NE(std::next(titre), l.end());
  EXPECT_EQ(*std::next(titre), "Object name: Test stream panel");
  EXPECT_EQ(s.lire("Courant"), "Pas de prédictions sur le courant");

  // Away from it: no stream.
  ASSERT_EQ(s.requete(4, "2", kEpaveLat, kEpaveLon), "3");
  ASSERT_EQ(s.requete(11, "3", kEpaveLat, kEpaveLon, {{"Objets", "7"}}), "5");
  EXPECT_EQ(s.fichier("expand.txt").find("Tide stream"), std::string::npos);
  EXPECT_EQ(s.lire("Courant"), "");
}

}  // namespace
