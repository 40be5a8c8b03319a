// Faults the user may meet: a table held by another program, a log row
// without a position, a column map naming a missing column, an alarm that
// lasts. The window keeps working and tells what it could not do, once.
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "attente.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "verrou_externe.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using support::VerrouExterne;

std::vector<std::string> natures(const fs::path& log) {
  std::vector<std::string> n;
  auto t = platform::Table::open(log);
  for (t.first(); !t.eof(); t.next()) n.push_back(t.as_string("Nature"));
  return n;
}

class Tx25Pannes : public Scenario {};

TEST_F(Tx25Pannes, ALevelMessageWhileAnotherProgramHoldsTheLogIsToldAndTheNextOneIsRecorded) {
  ouvrir();
  support::Ecoute repetiteurs("Repetiteurs", inst_.environnement());
  ASSERT_TRUE(repetiteurs.demarree());
  s().crochet().traiter({1327, 2, 1});
  ASSERT_EQ(natures(table("log.db")), std::vector<std::string>{"Alarme niveau 2 active"});
  {
    VerrouExterne verrou(table("log.db"));
    ASSERT_TRUE(support::attendre([&] { return verrou.tenu(); }));
    s().crochet().traiter({1327, 1, 1});  // the program must survive this
    // Told on the status bar; nothing written while the table is held.
    EXPECT_FALSE(s().fenetre().statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(lignes("log.db"), 1);
    EXPECT_EQ(s().ecritures().pending(), 1u);
    verrou.liberer();
    EXPECT_FALSE(verrou.tenu());
  }
  // The row lands once the table is free, once.
  ASSERT_TRUE(support::attendre([&] { return s().ecritures().pending() == 0; }));
  EXPECT_EQ(natures(table("log.db")), (std::vector<std::string>{"Alarme niveau 2 active", "Alarme niveau 1 active"}));
  auto log = platform::Table::open(table("log.db"));
  log.last();
  EXPECT_TRUE(log.as_boolean("AL1"));
  EXPECT_TRUE(log.as_boolean("AL2"));
  // The repeaters are told (a second program on the bus receives 1124).
  EXPECT_TRUE(support::attendre([&] { return repetiteurs.compte(1124) >= 1; }));
  // The cycles go on.
  cycle();
  EXPECT_TRUE(s().boucle().timer_lecture_gps.isActive());
}

TEST_F(Tx25Pannes, PositionFromTheLogSkipsAnAlarmRowWithoutPosition) {
  ouvrir();
  const shared::t_position releve{47.705, -3.355};
  s().crochet().traiter({1327, 2, 1});  // creates log.db with an alarm row
  {
    auto log = platform::Table::open(table("log.db"));
    log.append();
    log.set_string("Identification", "Sans nom");
    log.set_string("Nature", "Relevé");
    log.set_float("Rlatitude", releve.latitude);
    log.set_float("Rlongitude", releve.longitude);
    log.set_float("Cap_fond", 90);
    log.set_float("Vitesse_fond", 4.5);
    log.post();
  }
  s().crochet().traiter({1327, 2, 0});  // the last row: an alarm without position
  {
    auto log = platform::Table::open(table("log.db"));
    log.last();
    ASSERT_TRUE(log.is_null("Rlatitude"));
  }
  s().crochet().traiter({1127, 0, 0});
  EXPECT_DOUBLE_EQ(s().navire().position.latitude, releve.latitude);
  EXPECT_DOUBLE_EQ(s().navire().position.longitude, releve.longitude);
  // The chart is on the ship: its pixel is in the view.
  EXPECT_TRUE(s().vue().carte().geo_vers_pixel(s().navire().position, false).dans_vue);
}

TEST_F(Tx25Pannes, AColumnMapRowNamingAMissingHistoryColumnIsToldOnceAndCyclesGoOn) {
  {
    auto map = platform::Table::open(table("i_centrale.db"));
    map.append();
    map.set_float("Index", 8);  // depth
    map.set_string("Champ", "Colonne_absente");
    map.post();
  }
  ouvrir();
  QSignalSpy messages(s().fenetre().statusBar(), &QStatusBar::messageChanged);
  const int avant = lignes("historique.db");
  for (int i = 0; i < 3; ++i) {
    cycle(phrase_nmea("SDDPT,12.5,0.0") + "\r\n");
    EXPECT_TRUE(s().boucle().timer_lecture_gps.isActive()) << "cycle " << i;
  }
  EXPECT_EQ(lignes("historique.db"), avant + 3);
  auto h = platform::Table::open(table("historique.db"));
  h.last();
  EXPECT_DOUBLE_EQ(h.as_float("sondeur"), -12.5);
  int dits = 0;
  for (const auto& m : messages)
    if (m.at(0).toString().contains(QStringLiteral("Colonne_absente"))) ++dits;
  EXPECT_EQ(dits, 1);
}

TEST_F(Tx25Pannes, ADepthBelowTheMinimumForTwoCyclesIsRecordedOnce) {
  {
    auto mobile = platform::Table::open(table("mobile.db"));
    mobile.first();
    mobile.edit();
    mobile.set_boolean("MINI_sondeur", true);
    mobile.set_string("MINI_val_sondeur", "005");
    mobile.post();
  }
  ouvrir();
  const std::string peu_de_fond = phrase_nmea("SDDPT,2.5,0.0") + "\r\n";
  cycle(peu_de_fond);
  cycle(peu_de_fond);
  int profondeur = 0;
  for (const auto& n : natures(table("log.db")))
    if (n == "Profondeur < au seuil d'alarme MINIMUM") ++profondeur;
  EXPECT_EQ(profondeur, 1);
  EXPECT_EQ(s().alarmes().Button1->text(), QStringLiteral("Profondeur < au seuil d'alarme MINIMUM"));
}

}  // namespace
}  // namespace corvel::scenarios

namespace corvel::scenarios {
namespace {

class Tx25Compagnons : public Scenario {};

TEST_F(Tx25Compagnons, AShipChangeToAShipWithoutPositionKeepsTheShipWhereItWasNotAtZeroZero) {
  position_depart({47.690, -3.360});
  ouvrir();
  // The boat has sailed since the start: the ship record still holds where
  // the session began.
  cycle(phrase_nmea("GPRMC,101500,A,4742.000,N,00322.000,W,5.0,090.0,121226,,") + "\r\n");
  const auto avant = s().navire().position;
  ASSERT_NEAR(avant.latitude, 47.7, 1e-9);
  platform::IniFile(donnees_ / "sponsor.ini").write_string("Journal", "nom", "Nouveau venu");
  EXPECT_EQ(s().crochet().traiter({1128, 0, 0}), 1);
  EXPECT_EQ(s().navire().nom, "Nouveau venu");
  EXPECT_DOUBLE_EQ(s().navire().position.latitude, avant.latitude);
  EXPECT_DOUBLE_EQ(s().navire().position.longitude, avant.longitude);
}

TEST_F(Tx25Compagnons, WithTheIntakeOffCentraleIsNotAskedForTheBuffer) {
  ouvrir();
  support::Ecoute centrale("centrale", inst_.environnement());
  ASSERT_TRUE(centrale.demarree());
  s().fenetre().GPS1->setChecked(false);
  s().boucle().tick_lecture_gps();
  s().boucle().tick_pre_lecture();
  QTest::qWait(800);
  EXPECT_EQ(centrale.compte(1127), 0);
  EXPECT_GE(centrale.compte(1128), 1);  // its ports released
  s().fenetre().GPS1->setChecked(true);
  s().boucle().tick_lecture_gps();
  EXPECT_TRUE(support::attendre([&] { return centrale.compte(1127) == 1; }));
}

}  // namespace
}  // namespace corvel::scenarios
