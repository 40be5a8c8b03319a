// A real start: alvo_exe in a temporary data directory starts centrale, both
// titles answer on the bus, a cycle driven by message 1131 writes vtrack.dat
// (read back with centrale's own reader) and a history row, and closing
// alvo_exe ends centrale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "alvo/ownship/vtrack.hpp"
#include "centrale/vtrack.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::session {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool attendre(const std::function<bool()>& condition, std::chrono::seconds delai = 30s) {
  const auto fin = std::chrono::steady_clock::now() + delai;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

int lignes(const fs::path& f) {
  try {
    return platform::Table::open(f).record_count();
  } catch (const platform::TableError&) {
    return -1;
  }
}

TEST(VtrackCentrale, CentralesReaderReadsEveryFieldTheOwnShipWrites) {
  ownship::EnregistrementVtrack e;
  e.nom_wp = "WP7";
  e.date = 45500.25;
  e.depart = {47.1, -3.1};
  e.wp = {47.2, -3.2};
  e.navire = {47.3, -3.3};
  e.depart_navire = {1.5, 10};
  e.depart_wp = {2.5, 20};
  e.navire_wp = {3.5, 30};
  e.vitesse_fond = 6.5;
  e.cap_fond = 270;
  e.xte = -0.25;
  e.pied = {47.4, -3.4};
  e.navire_pied = {0.25, 90};
  const auto o = ownship::encoder_vtrack(e);
  std::array<unsigned char, centrale::kVtrackRecordSize> a{};
  std::memcpy(a.data(), o.data(), a.size());
  const auto r = centrale::decode_vtrack(a);
  EXPECT_EQ(r.nom_wp, "WP7");
  EXPECT_EQ(r.date.days(), 45500.25);
  EXPECT_EQ(r.depart.longitude, -3.1);
  EXPECT_EQ(r.wp.latitude, 47.2);
  EXPECT_EQ(r.navire.longitude, -3.3);
  EXPECT_EQ(r.depart_navire.direction, 10);
  EXPECT_EQ(r.depart_wp.longueur, 2.5);
  EXPECT_EQ(r.navire_wp.direction, 30);
  EXPECT_EQ(r.fond.longueur, 6.5);
  EXPECT_EQ(r.fond.direction, 270);
  EXPECT_EQ(r.xte, -0.25);
  EXPECT_EQ(r.pied.latitude, 47.4);
  EXPECT_EQ(r.navire_pied.direction, 90);
  EXPECT_EQ(r.variation, 0.0);
  EXPECT_EQ(centrale::encode_vtrack(r), a);
}

class DemarrageReel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    racine_ = fs::path(temp_.path().toStdString());
    donnees_ = racine_ / "donnees";
    fs::create_directories(donnees_);
    fs::create_directories(racine_ / "cfg");
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("CORVEL_RUNTIME_DIR", QString::fromStdString((racine_ / "run").string()));
    env_.insert("CORVEL_CONFIG_HOME", QString::fromStdString((racine_ / "cfg").string()));
    env_.insert("XDG_DATA_HOME", QString::fromStdString((racine_ / "xdg").string()));
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    ::setenv("CORVEL_RUNTIME_DIR", (racine_ / "run").c_str(), 1);
  }
  void TearDown() override {
    if (alvo_.state() != QProcess::NotRunning) {
      alvo_.kill();
      alvo_.waitForFinished(5000);
    }
    // A centrale left behind by a failed test.
    if (platform::find_window("centrale")) {
      platform::post_message("centrale", 1128);
      platform::post_message("centrale", 1129);
    }
    ::unsetenv("CORVEL_RUNTIME_DIR");
  }

  QString alvoctl(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QTemporaryDir temp_;
  fs::path racine_, donnees_;
  QProcessEnvironment env_;
  QProcess alvo_;
};

TEST_F(DemarrageReel, AlvoStartsCentraleRunsCyclesOnMessagesAndEndsItOnClose) {
  alvo_.setProcessEnvironment(env_);
  alvo_.setWorkingDirectory(QString::fromStdString(donnees_.string()));
  alvo_.start(QStringLiteral(CORVEL_BIN_DIR "/alvo_exe"), {QStringLiteral("71402563")});
  ASSERT_TRUE(alvo_.waitForStarted(10000));
  ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe") && platform::find_window("centrale"); }))
      << alvo_.readAllStandardError().toStdString();
  const QString titres = alvoctl({QStringLiteral("titres")});
  EXPECT_TRUE(titres.contains(QStringLiteral("alvo_exe"))) << titres.toStdString();
  EXPECT_TRUE(titres.contains(QStringLiteral("centrale"))) << titres.toStdString();

  // The first read runs at window show; 1131 (past its 3-second guard) runs more.
  const auto historique = donnees_ / "bd" / "historique.db";
  ASSERT_TRUE(attendre([&] { return lignes(historique) >= 1; }));
  ASSERT_TRUE(attendre(
      [&] {
        platform::post_message("alvo_exe", 1131);
        return lignes(historique) >= 2;
      },
      60s));
  const auto vtrack = donnees_ / "vtrack.dat";
  ASSERT_TRUE(fs::exists(vtrack));
  EXPECT_EQ(fs::file_size(vtrack), 208u);
  const auto lu = centrale::lire_vtrack(vtrack);
  ASSERT_TRUE(lu);
  EXPECT_FALSE(lu->route_active());
  EXPECT_GT(lu->date.days(), 40000.0);

  // Close: alvo_exe ends, then centrale (1128, then 1129 one second later).
  ASSERT_TRUE(platform::post_message("alvo_exe", platform::WM_CLOSE));
  ASSERT_TRUE(alvo_.waitForFinished(30000));
  EXPECT_EQ(alvo_.exitCode(), 0);
  EXPECT_TRUE(attendre([] { return !platform::find_window("centrale"); }));
  EXPECT_FALSE(platform::find_window("alvo_exe"));
}

TEST_F(DemarrageReel, AnyOtherTokenEndsSilentlyWithoutTouchingCentrale) {
  alvo_.setProcessEnvironment(env_);
  alvo_.setWorkingDirectory(QString::fromStdString(donnees_.string()));
  alvo_.start(QStringLiteral(CORVEL_BIN_DIR "/alvo_exe"), {QStringLiteral("12345")});
  ASSERT_TRUE(alvo_.waitForFinished(20000));
  EXPECT_EQ(alvo_.exitCode(), 0);
  EXPECT_TRUE(alvo_.readAllStandardOutput().isEmpty());
  EXPECT_FALSE(platform::find_window("centrale"));
  EXPECT_TRUE(fs::is_empty(donnees_));
}

}  // namespace
}  // namespace corvel::alvo::session
