// The intake wired into the session: targets handed to the AIS and radar
// tables with their marks, the lights, the alarms with their posts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "installation.hpp"
#include "alvo/targets/ais_cibles.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/session/session.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::session {
namespace {

namespace fs = std::filesystem;

int argc_ = 1;
char arg0_[] = "test_cibles";
char* argv_[] = {arg0_, nullptr};

std::set<std::string> cles(const fs::path& table, const char* champ) {
  std::set<std::string> r;
  if (!fs::exists(table)) return r;
  auto t = platform::Table::open(table);
  for (t.first(); !t.eof(); t.next()) r.insert(t.as_string(champ));
  return r;
}

class Cibles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  void SetUp() override {
    // The intake switched on, as a sailor with instruments leaves it.
    inst_.gps1(true);
    inst_.calque(8, 3);  // targets are handed on while their layer is shown
    inst_.importer("centrale");
    inst_.importer("i_centrale");
    std::ofstream(donnees_ / "sponsor.ini") << "[Journal]\nnom=Alcyone\n";
  }
  void TearDown() override {
    if (platform::find_window("centrale")) {
      platform::post_message("centrale", 1128);
      platform::post_message("centrale", 1129);
      QTest::qWaitFor([] { return !platform::find_window("centrale"); }, 10000);
    }
  }
  support::Installation inst_{support::Installation::Contenu::Vide, support::Installation::Programmes::HorsPath};
  const fs::path donnees_ = inst_.donnees();
};

TEST_F(Cibles, AReadCycleFeedsAisAndRadarTablesWithLayerEightMarksAndLightsTheIntake) {
  // A vessel of the last session must not survive the start.
  {
    auto t = platform::Table::open_or_create(donnees_ / "bd" / "ais.db", intake::schema_ais());
    t.append();
    t.set_string("user_id", "MMSI 1");
    t.post();
  }
  Session s(Mode::Normal, donnees_);  // the intake is on (gps1); the cycle is driven here
  ASSERT_TRUE(s.creer());
  EXPECT_TRUE(cles(donnees_ / "bd" / "ais.db", "user_id").empty());
  s.montrer();
  EXPECT_TRUE(s.ais().Timer1.isActive());
  EXPECT_TRUE(s.cible_radar().Timer1.isActive());
  std::ofstream(donnees_ / "nmea.txt")
      << "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
      << "!AIVDM,1,1,,A,13HOI:0P0000VOHLCnHQKwvL05Ip,0*23\r\n"
      << "$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A*7D\r\n";
  s.boucle().tick_pre_lecture();
  EXPECT_EQ(cles(donnees_ / "bd" / "ais.db", "user_id"), std::set<std::string>{"MMSI 227006760"});
  EXPECT_EQ(cles(donnees_ / "bd" / "arpa.db", "Nom"), std::set<std::string>{"ARPA07"});
  auto marques = platform::Table::open(donnees_ / "bd" / "mark.db");
  for (const char* nom : {"MMSI 227006760", "ARPA07"}) {
    ASSERT_TRUE(marques.locate("Nom_court", std::string(nom))) << nom;
    EXPECT_EQ(marques.as_float("Calques"), 8) << nom;
  }
  // The bearing and distance were taken from the boat's position.
  auto ais = platform::Table::open(donnees_ / "bd" / "ais.db");
  ais.first();
  EXPECT_GT(ais.as_float("Derniere_distance"), 0.0);
  EXPECT_TRUE(s.fenetre().Image3->isVisibleTo(&s.fenetre()));
  EXPECT_TRUE(s.fenetre().Image52->isVisibleTo(&s.fenetre()));
  // Four cycles in a row without a position put the fix light out on the fourth.
  for (int i = 1; i <= 4; ++i) {
    s.boucle().tick_pre_lecture();
    EXPECT_EQ(s.fenetre().Image52->isVisibleTo(&s.fenetre()), i < 4) << i;
  }
  EXPECT_TRUE(s.fenetre().Image3->isVisibleTo(&s.fenetre()));
  s.fenetre().close();
}

TEST_F(Cibles, AlarmsReachTheWindowTheLogAndTheGsmAndRepeatersTitles) {
  Session s(Mode::Flotte, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  std::vector<std::pair<std::uint32_t, std::int64_t>> gsm, repetiteurs;
  platform::BusEndpoint point_gsm, point_rep;
  point_gsm.register_title("Alvo_gsm");
  point_gsm.set_handler([&](const platform::BusMessage& m) {
    gsm.emplace_back(m.msg, m.wparam);
    return 0;
  });
  point_gsm.set_ready(true);
  point_rep.register_title("Repetiteurs");
  point_rep.set_handler([&](const platform::BusMessage& m) {
    repetiteurs.emplace_back(m.msg, m.wparam);
    return 0;
  });
  point_rep.set_ready(true);

  // Message 1327, level 2 on: recorded, no sound, then 1124 to the repeaters.
  s.crochet().traiter({1327, 2, 1});
  auto log = platform::Table::open(donnees_ / "bd" / "log.db");
  log.last();
  EXPECT_EQ(log.as_string("Nature"), "Alarme niveau 2 active");
  EXPECT_TRUE(log.as_boolean("AL2"));
  EXPECT_EQ(s.alarmes().son.demandes(), 0);
  // A depth alarm: recorded, asked to the GSM program (1124 then 1125).
  s.alarme(6);
  EXPECT_EQ(s.alarmes().Button1->text(), "Profondeur < au seuil d'alarme MINIMUM");
  ASSERT_TRUE(QTest::qWaitFor([&] { return gsm.size() >= 3 && !repetiteurs.empty(); }, 10000));
  EXPECT_EQ(gsm[0], (std::pair<std::uint32_t, std::int64_t>{1124, 19}));
  EXPECT_EQ(gsm[1], (std::pair<std::uint32_t, std::int64_t>{1124, 6}));
  EXPECT_EQ(gsm[2].first, 1125u);
  EXPECT_EQ(repetiteurs.front().first, 1124u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.alarmes().isVisible(); }, 5000));
  s.fenetre().close();
  EXPECT_FALSE(s.alarmes().isVisible());
}

}  // namespace
}  // namespace corvel::alvo::session
