// A real start: alvo_exe in a temporary data directory starts centrale, both
// titles answer on the bus, a cycle driven by message 1131 writes vtrack.dat
// and a history row, and closing alvo_exe ends centrale.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "installation.hpp"
#include "shared/contrats/vtrack.hpp"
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

class DemarrageReel : public ::testing::Test {
 protected:
  void TearDown() override {
    alvo_->tuer();
    // A centrale left behind by a failed test.
    if (platform::find_window("centrale")) {
      platform::post_message("centrale", 1128);
      platform::post_message("centrale", 1129);
    }
  }

  QString alvoctl(const QStringList& args) {
    return QString::fromStdString(support::executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), args, inst_.environnement()));
  }

  support::Installation inst_{support::Installation::Contenu::Vide, support::Installation::Programmes::HorsPath};
  const fs::path donnees_ = inst_.donnees();
  std::unique_ptr<support::Programme> alvo_ = inst_.programme("alvo_exe");
};

TEST_F(DemarrageReel, AlvoStartsCentraleRunsCyclesOnMessagesAndEndsItOnClose) {
  ASSERT_TRUE(alvo_->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe") && platform::find_window("centrale"); }))
      << alvo_->erreurs();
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
  const auto lu = contrats::lire_vtrack(vtrack);
  ASSERT_TRUE(lu);
  EXPECT_FALSE(lu->route_active());
  EXPECT_GT(lu->date, 40000.0);

  // Close: alvo_exe ends, then centrale (1128, then 1129 one second later).
  ASSERT_TRUE(platform::post_message("alvo_exe", platform::WM_CLOSE));
  ASSERT_TRUE(alvo_->attendre_fin(30000));
  EXPECT_EQ(alvo_->code_sortie(), 0);
  EXPECT_TRUE(attendre([] { return !platform::find_window("centrale"); }));
  EXPECT_FALSE(platform::find_window("alvo_exe"));
}

TEST_F(DemarrageReel, AnyOtherTokenEndsSilentlyWithoutTouchingCentrale) {
  ASSERT_TRUE(alvo_->demarrer({QStringLiteral("12345")}));
  ASSERT_TRUE(alvo_->attendre_fin(20000));
  EXPECT_EQ(alvo_->code_sortie(), 0);
  EXPECT_TRUE(alvo_->erreurs().empty());
  EXPECT_FALSE(platform::find_window("centrale"));
  // Nothing written beside the installation's empty table folder.
  EXPECT_TRUE(fs::is_empty(donnees_ / "bd"));
  EXPECT_EQ(std::distance(fs::directory_iterator(donnees_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace corvel::alvo::session
