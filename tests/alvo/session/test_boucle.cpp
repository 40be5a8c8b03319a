// The main loop and the message hook, driven tick by tick by the test, and
// the main window created in a temporary data directory (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QPixmap>
#include <QTest>
#include <sqlite3.h>
#include <QElapsedTimer>

#include <fstream>

#include <stdexcept>
#include <stdlib.h>

#include "installation.hpp"
#include "alvo/session/boucle.hpp"
#include "alvo/session/crochet.hpp"
#include "alvo/session/session.hpp"
#include "platform/bus_client.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::session {
namespace {

// QApplication keeps references to argc and argv, so they live at namespace scope for the whole
// run.
int argc_ = 1;
char arg0_[] = "test";
char* argv_[] = {arg0_, nullptr};

// Records each callback as a string in call order, with message-driven ones under their message
// number. echec_actualiser makes actualiser throw a TableError, as a locked table would.
struct Espion : ActionsSession {
  std::vector<std::string> appels;
  bool echec_actualiser = false;
  void demander_lecture() override { appels.push_back("1127"); }
  void lire_instruments() override { appels.push_back("lire"); }
  void position_flotte() override { appels.push_back("flotte"); }
  void actualiser() override {
    appels.push_back("actualiser");
    if (echec_actualiser) throw platform::TableError("table verrouillée");
  }
  void zoom_molette(bool avant) override { appels.push_back(avant ? "zoom+" : "zoom-"); }
  void journal_auto() override { appels.push_back("journal"); }
  void erreur_cycle(const std::string& m) override { appels.push_back("erreur:" + m); }
  void disposition(int l, bool v) override { appels.push_back("1124:" + std::to_string(l) + (v ? "v" : "")); }
  void afficher_delai_lecture(int s) override { appels.push_back("delai:" + std::to_string(s)); }
  void supprimer_texte_gsm() override { appels.push_back("gsm"); }
  void releve() override { appels.push_back("releve"); }
  void changement_navire() override { appels.push_back("1128"); }
};

class Boucle : public ::testing::Test {
 protected:
  // One QApplication is made for the whole process and never deleted. The timers in these tests
  // need it.
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  Espion espion_;
};

// In Normal mode, a GPS tick stops its own timer, asks for a reading and arms pre_lecture for 1000
// ms. That tick then reads, refreshes and re-arms the GPS timer for 60000 ms. A cycle thus runs
// once a minute, with the read one second after the request.
TEST_F(Boucle, NormalCycleAsksCentraleThenReadsOneTickLaterAndReArms) {
  BoucleSession b(Mode::Normal, espion_);
  b.timer_lecture_gps.start();
  b.tick_lecture_gps();
  EXPECT_FALSE(b.timer_lecture_gps.isActive());
  EXPECT_TRUE(b.pre_lecture.isActive());
  EXPECT_EQ(b.pre_lecture.interval(), 1000);
  EXPECT_EQ(espion_.appels, std::vector<std::string>{"1127"});
  b.tick_pre_lecture();
  EXPECT_FALSE(b.pre_lecture.isActive());
  EXPECT_TRUE(b.timer_lecture_gps.isActive());
  EXPECT_EQ(b.timer_lecture_gps.interval(), 60000);
  EXPECT_EQ(espion_.appels, (std::vector<std::string>{"1127", "lire", "actualiser"}));
}

// In fleet mode, the GPS tick takes the position and refreshes at once, and neither timer is
// started afterwards.
TEST_F(Boucle, FleetCycleTakesTheMarkAndNeverReArms) {
  BoucleSession b(Mode::Flotte, espion_);
  b.tick_lecture_gps();
  EXPECT_EQ(espion_.appels, (std::vector<std::string>{"flotte", "actualiser"}));
  EXPECT_FALSE(b.timer_lecture_gps.isActive());
  EXPECT_FALSE(b.pre_lecture.isActive());
}

// The thrown message reaches erreur_cycle and the GPS timer is not re-armed. Once the failure
// stops, the next cycle, started by hand, re-arms it.
TEST_F(Boucle, ACycleThatFailsLeavesTheTimerOffAndTheNextOneRecovers) {
  BoucleSession b(Mode::Normal, espion_);
  espion_.echec_actualiser = true;
  b.tick_lecture_gps();
  b.tick_pre_lecture();
  EXPECT_FALSE(b.timer_lecture_gps.isActive());
  EXPECT_EQ(espion_.appels.back(), "erreur:table verrouillée");
  espion_.echec_actualiser = false;
  b.tick_lecture_gps();
  b.tick_pre_lecture();
  EXPECT_TRUE(b.timer_lecture_gps.isActive());
}

// The last wheel turn before the tick wins, and molette(false) ends in a forward zoom. The tick
// zooms once and sets a lock (tag 3, Timer4 at 1200 ms) during which turns are dropped. The next
// tick lifts the lock, and after it molette(true) gives zoom-.
TEST_F(Boucle, WheelTurnedSeveralTimesWithinTheLockZoomsOnce) {
  BoucleSession b(Mode::Normal, espion_);
  b.molette(true);
  b.molette(false);  // overrides before the tick: zoom in
  b.tick_timer4();
  EXPECT_EQ(b.tag_molette(), 3);
  EXPECT_EQ(b.Timer4.interval(), 1200);
  b.molette(true);
  b.molette(true);
  b.tick_timer4();  // end of the lock
  EXPECT_EQ(b.tag_molette(), 0);
  EXPECT_FALSE(b.Timer4.isActive());
  EXPECT_EQ(espion_.appels, std::vector<std::string>{"zoom+"});
  b.molette(true);
  b.tick_timer4();
  EXPECT_EQ(espion_.appels.back(), "zoom-");
}

// A frequency of 5 gives 5 × 60000 = 300000 ms. The fleet session's tick writes nothing.
TEST_F(Boucle, LogbookTimerUsesFreqJournalAndWritesOnlyInNormalMode) {
  BoucleSession b(Mode::Normal, espion_);
  b.demarrer_journal(5);
  EXPECT_EQ(b.timer_journal.interval(), 300000);
  b.tick_journal();
  EXPECT_EQ(espion_.appels, std::vector<std::string>{"journal"});
  Espion autre;
  BoucleSession f(Mode::Flotte, autre);
  f.tick_journal();
  EXPECT_TRUE(autre.appels.empty());
}

// The hook reads time from maintenant_, which the tests move by hand. boucle_ is declared before
// crochet_ because the hook is built on it. m sends message n with w and l and returns the hook's
// answer.
class Crochet : public Boucle {
 protected:
  std::chrono::steady_clock::time_point maintenant_{};
  BoucleSession boucle_{Mode::Normal, espion_};
  CrochetMessages crochet_{boucle_, espion_, [this] { return maintenant_; }};
  std::int64_t m(std::uint32_t n, std::int64_t w = 0, std::int64_t l = 0) { return crochet_.traiter({n, w, l}); }
};

// While inactive the hook answers 0 and calls nothing. Once active, 1128 answers 1 and reaches
// changement_navire exactly once.
TEST_F(Crochet, MessagesBeforeCreationEndsOrAfterCloseStartsAreIgnored) {
  EXPECT_EQ(m(1128), 0);
  crochet_.set_actif(true);
  EXPECT_EQ(m(1128), 1);
  crochet_.set_actif(false);
  EXPECT_EQ(m(1128), 0);
  EXPECT_EQ(espion_.appels, std::vector<std::string>{"1128"});
}

// The first 1131, at 2 s, answers 0. The second, 1.6 s later, answers 1, reports a delay of 4 and
// starts a cycle (1127, pre_lecture armed). A third, one second later, starts nothing.
TEST_F(Crochet, Two1131WithinThreeSecondsStartOneCycle) {
  crochet_.set_actif(true);
  maintenant_ += std::chrono::seconds(2);
  EXPECT_EQ(m(1131), 0);
  maintenant_ += std::chrono::milliseconds(1600);
  EXPECT_EQ(m(1131), 1);
  maintenant_ += std::chrono::seconds(1);
  EXPECT_EQ(m(1131), 0);
  EXPECT_EQ(espion_.appels, (std::vector<std::string>{"delai:4", "1127"}));
  EXPECT_TRUE(boucle_.pre_lecture.isActive());
}

// Out-of-range parameters of known messages, and the unknown 9999, all answer 0 and make no call.
TEST_F(Crochet, AbsurdParametersChangeNothing) {
  crochet_.set_actif(true);
  struct Cas { std::uint32_t n; std::int64_t w, l; };
  for (auto c : {Cas{1325, 4, 100}, Cas{1325, 0, 100}, Cas{1327, 5, 1}, Cas{1327, -1, 0},
                 Cas{1124, 0, -5}, Cas{1124, 0, 1LL << 40}, Cas{1126, 0, 3}, Cas{9999, 1, 1}})
    EXPECT_EQ(m(c.n, c.w, c.l), 0) << c.n << " " << c.w << " " << c.l;
  EXPECT_TRUE(espion_.appels.empty());
}

// 1124 with 1 and 1200 reaches disposition(1200, visible). In Normal mode, 1326 only removes the
// GSM text.
TEST_F(Crochet, EachMessageReachesItsEffect) {
  crochet_.set_actif(true);
  m(1124, 1, 1200);
  m(1326);
  EXPECT_EQ(espion_.appels, (std::vector<std::string>{"1124:1200v", "gsm"}));
}

// The raise itself is the bus endpoint's to report (tests/platform/test_application_gardee.cpp).
TEST_F(Crochet, ModuleMessagesAreRoutedAndAHandlerThatRaisesLeavesTheNextMessagesServed) {
  // A registry takes one handler per message number. Registering 1327 again throws logic_error,
  // and the first handler stays.
  Registre modules;
  std::vector<std::int64_t> recus;
  modules.message(1327, [&](const platform::BusMessage& msg) -> std::int64_t {
    if (msg.wparam == 9) throw platform::TableError("table verrouillée par un autre programme");
    recus.push_back(msg.wparam);
    return 1;
  });
  EXPECT_THROW(modules.message(1327, [](const platform::BusMessage&) -> std::int64_t { return 0; }),
               std::logic_error);
  // With the registry, the hook hands 1327 to the module and not to the session. The handler's
  // exception leaves traiter, the next 1327 is still served, and 4242, registered nowhere, answers
  // 0.
  CrochetMessages c(boucle_, espion_, [this] { return maintenant_; }, &modules);
  c.set_actif(true);
  EXPECT_EQ(c.traiter({1327, 2, 1}), 1);
  EXPECT_THROW(c.traiter({1327, 9, 1}), platform::TableError);
  EXPECT_EQ(c.traiter({1327, 3, 0}), 1);
  EXPECT_EQ(c.traiter({4242, 0, 0}), 0);
  EXPECT_EQ(recus, (std::vector<std::int64_t>{2, 3}));
  EXPECT_TRUE(espion_.appels.empty());
}

// In fleet mode, 1326 runs the fleet cycle and then a record, and the GPS timer started before is
// left off.
TEST_F(Boucle, Message1326InFleetModeRunsACycleAndARecord) {
  BoucleSession b(Mode::Flotte, espion_);
  CrochetMessages c(b, espion_);
  c.set_actif(true);
  b.timer_lecture_gps.start();
  c.traiter({1326, 0, 0});
  EXPECT_EQ(espion_.appels, (std::vector<std::string>{"flotte", "actualiser", "releve"}));
  EXPECT_FALSE(b.timer_lecture_gps.isActive());
}

class Fenetre : public Boucle {
 protected:
  // The intake switched on, as a sailor with instruments leaves it.
  void SetUp() override { inst_.gps1(true); }
  // Sends 1128 then 1129 and waits up to 10 s for the window to go. The wait's result is ignored.
  void TearDown() override {
    // A centrale the session started (found on PATH) must not outlive the test.
    if (platform::find_window("centrale")) {
      platform::post_message("centrale", 1128);
      platform::post_message("centrale", 1129);
      (void)QTest::qWaitFor([] { return !platform::find_window("centrale"); }, 10000);
    }
  }
  // An installation with empty content and its programs outside PATH. donnees_ comes after inst_
  // because it is read from it.
  support::Installation inst_{support::Installation::Contenu::Vide, support::Installation::Programmes::HorsPath};
  const std::filesystem::path donnees_ = inst_.donnees();
};

// sponsor.ini gives the caption prefix and the ship's name. The Normal session sits in a block so
// it is destroyed before mark.db is read. Showing arms the first read at once, and one read tick
// writes vtrack.dat and one history row.
TEST_F(Fenetre, CaptionCarriesTheModeAndFleetModeHidesTheGpsBox) {
  std::ofstream(donnees_ / "sponsor.ini") << "[Sponsor]\nCaption=Essai\n[Journal]\nnom=Alcyone\n";
  {
    Session s(Mode::Normal, donnees_);
    ASSERT_TRUE(s.creer());
    EXPECT_EQ(s.fenetre().windowTitle(), QStringLiteral("Essai TRACEUR"));
    EXPECT_EQ(s.fenetre().objectName(), QStringLiteral("TX25"));
    s.montrer();
    EXPECT_EQ(s.navire().nom, "Alcyone");
    EXPECT_FALSE(s.fenetre().GPS1->isHidden());
    EXPECT_EQ(s.fenetre().feux.size(), 20u);
    EXPECT_TRUE(s.boucle().pre_lecture.isActive());  // first read at once
    EXPECT_TRUE(s.boucle().timer_journal.isActive());
    s.boucle().tick_pre_lecture();
    EXPECT_TRUE(std::filesystem::exists(donnees_ / "vtrack.dat"));
    EXPECT_EQ(platform::Table::open(donnees_ / "bd" / "historique.db").record_count(), 1);
    // A picture of the window for the record.
    s.fenetre().grab().save(QStringLiteral(CORVEL_BIN_DIR "/../tests/tx25_normal.png"));
    EXPECT_TRUE(s.fenetre().close());
  }
  // The close left the ship as a layer-9 mark and its positions row.
  auto marques = platform::Table::open(donnees_ / "bd" / "mark.db");
  ASSERT_TRUE(marques.locate("Nom_court", std::string("Alcyone")));
  EXPECT_EQ(marques.as_float("Calques"), 9);
  EXPECT_EQ(marques.as_string("Fichier icon"), (donnees_ / "icon" / "navire.bmp").string());
  EXPECT_EQ(marques.as_string("Informations").rfind("Position le ", 0), 0u);
  auto positions = platform::Table::open(donnees_ / "bd" / "positions.db");
  EXPECT_TRUE(positions.locate("Nom", std::string("Alcyone")));
  {
    // A fleet session on the same data shows the other caption, hides the GPS box and starts no
    // GPS timer.
    Session f(Mode::Flotte, donnees_);
    ASSERT_TRUE(f.creer());
    EXPECT_EQ(f.fenetre().windowTitle(), QStringLiteral("Essai POSTE DE CONTROLE"));
    f.montrer();
    EXPECT_TRUE(f.fenetre().GPS1->isHidden());
    EXPECT_FALSE(f.boucle().timer_lecture_gps.isActive());
    f.fenetre().close();
  }
}

// The charts are linked from the source data directory. With the demo ship imported, the expected
// chart is loaded on showing, and a read tick writes one history row and fills the position field.
TEST_F(Fenetre, DemoInstallationOpensOnTheLargestScaleChartUnderTheShip) {
  const std::filesystem::path data(CORVEL_DATA_DIR);
  inst_.importer("cartes");
  std::filesystem::create_directory_symlink(data / "cartes", donnees_ / "cartes");
  inst_.importer("mobile");
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  ASSERT_TRUE(s.vue().carte().charge());
  EXPECT_EQ(s.vue().carte().nom, "GAVRES");
  s.boucle().tick_pre_lecture();
  EXPECT_EQ(platform::Table::open(donnees_ / "bd" / "historique.db").record_count(), 1);
  EXPECT_FALSE(s.fenetre().Edit_position->text().isEmpty());
  s.fenetre().grab().save(QStringLiteral(CORVEL_BIN_DIR "/../tests/tx25_demo.png"));
  s.fenetre().close();
}

TEST_F(Fenetre, ReadTickDecodesNmeaTxtIntoTheShipAndItsHistoryRow) {
  inst_.importer("centrale");
  inst_.importer("i_centrale");
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  std::ofstream(donnees_ / "nmea.txt") << "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  s.boucle().tick_pre_lecture();
  EXPECT_FALSE(std::filesystem::exists(donnees_ / "nmea.txt"));
  EXPECT_NEAR(s.navire().position.latitude, 48.1173, 1e-4);
  EXPECT_NEAR(s.navire().position.longitude, 11.5167, 1e-4);
  EXPECT_DOUBLE_EQ(s.navire().fond.longueur, 22.4);
  auto h = platform::Table::open(donnees_ / "bd" / "historique.db");
  h.last();
  EXPECT_NEAR(h.as_float("latitude"), 48.1173, 1e-4);
  EXPECT_TRUE(s.boucle().timer_lecture_gps.isActive());
  s.fenetre().close();
}

TEST_F(Fenetre, MinimiseAndRestoreAreFollowedByTheRepeaters) {
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  // A bus endpoint registered as Repetiteurs receives what the session posts. Delivery is
  // asynchronous, so events are pumped for up to 20 s until both messages arrive.
  platform::BusEndpoint repetiteurs;
  repetiteurs.register_title("Repetiteurs");
  repetiteurs.set_ready(true);
  std::vector<std::uint32_t> recus;
  repetiteurs.set_handler([&](const platform::BusMessage& m) {
    recus.push_back(m.msg);
    return 0;
  });
  s.reduction(true);
  EXPECT_TRUE(s.reduite());
  s.reduction(false);
  QElapsedTimer t;
  t.start();
  while (recus.size() < 2 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(recus, (std::vector<std::uint32_t>{platform::kBusMinimise, platform::kBusRestore}));
}

// A second connection holds an exclusive transaction on the history, so the cycle's row cannot be
// written. vtrack.dat is removed first to show the later steps still rewrite it.
TEST_F(Fenetre, AHistoryLockedByAnotherProgramNeitherStopsTheCycleNorTheGpsTimer) {
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  s.boucle().tick_pre_lecture();
  const auto historique = donnees_ / "bd" / "historique.db";
  ASSERT_EQ(platform::Table::open(historique).record_count(), 1);
  sqlite3* autre = nullptr;
  ASSERT_EQ(sqlite3_open(historique.c_str(), &autre), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto vtrack = donnees_ / "vtrack.dat";
  std::filesystem::remove(vtrack);
  s.boucle().tick_lecture_gps();
  s.boucle().tick_pre_lecture();
  // Told, and the steps after the history (route state, alarms) still ran.
  EXPECT_TRUE(s.boucle().timer_lecture_gps.isActive());
  EXPECT_FALSE(s.derniere_erreur().empty());
  EXPECT_TRUE(std::filesystem::exists(vtrack));
  ASSERT_EQ(sqlite3_exec(autre, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(autre);
  // The held cycle's row waited for the table and lands before the next one's.
  s.boucle().tick_lecture_gps();
  s.boucle().tick_pre_lecture();
  EXPECT_TRUE(s.boucle().timer_lecture_gps.isActive());
  // The first cycle's row, the held row and this cycle's row make three, with nothing left
  // pending.
  EXPECT_EQ(platform::Table::open(historique).record_count(), 3);
  EXPECT_EQ(s.ecritures().pending(), 0u);
  s.fenetre().close();
}

// Garbage in mobile.db is kept aside under a name starting with mobile.db.endommage-, and a table
// that opens takes its place.
TEST_F(Fenetre, ACorruptShipRecordIsSetAsideAndReplaced) {
  std::filesystem::create_directories(donnees_ / "bd");
  std::ofstream(donnees_ / "bd" / "mobile.db") << "abimé";
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  bool gardee = false;
  for (const auto& e : std::filesystem::directory_iterator(donnees_ / "bd"))
    gardee = gardee || e.path().filename().string().rfind("mobile.db.endommage-", 0) == 0;
  EXPECT_TRUE(gardee);
  EXPECT_NO_THROW(platform::Table::open(donnees_ / "bd" / "mobile.db"));
  s.fenetre().close();
}

// The marks are written in a block so the store is closed before the session starts. After
// showing, the mark on the targets layer is gone and the layer-1 mark stays.
TEST_F(Fenetre, TemporaryMarksAreGoneAfterStart) {
  {
    navdata::Marques m(donnees_);
    m.ecrire_marque("AIS1", "i", -1, navdata::kCalqueCibles, {1, 1}, "");
    m.ecrire_marque("Garde", "i", -1, 1, {1, 1}, "");
  }
  Session s(Mode::Normal, donnees_);
  ASSERT_TRUE(s.creer());
  s.montrer();
  navdata::Marques m(donnees_);
  EXPECT_FALSE(m.exist_marque("AIS1"));
  EXPECT_TRUE(m.exist_marque("Garde"));
  s.fenetre().close();
}

}  // namespace
}  // namespace corvel::alvo::session
