// A companion's watch on the program it lives beside: armed once the title
// has been seen (or from the start), it runs the close once the title is
// gone, within the bound a sailor's screen allows; never armed, it leaves a
// companion run alone in peace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "qt_application.hpp"

namespace corvel::platform {
namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

constexpr int kBorneMs = 5000;  // the close must follow the end of alvo_exe within this

class Veille : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ::setenv("CORVEL_RUNTIME_DIR", (std::filesystem::path(temp_.path().toStdString()) / "run").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("CORVEL_RUNTIME_DIR"); }
  QTemporaryDir temp_;
};

TEST_F(Veille, SeenThenGoneRunsTheCloseOnceWithinTheBound) {
  auto alvo = std::make_unique<BusEndpoint>();
  alvo->register_title("alvo_exe");
  int fermetures = 0;
  BusWatch veille("alvo_exe", [&] { ++fermetures; });
  EXPECT_TRUE(veille.armed()) << "seen at once";

  alvo.reset();
  QElapsedTimer depuis;
  depuis.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fermetures > 0; }, 10000));
  EXPECT_LE(depuis.elapsed(), kBorneMs);
  // Later polls do not close again.
  QTest::qWait(static_cast<int>(3 * BusWatch::kInterval.count()));
  EXPECT_EQ(fermetures, 1);
}

TEST_F(Veille, ArmedFromTheStartClosesWhenTheTitleNeverCame) {
  int fermetures = 0;
  BusWatch veille("alvo_exe", [&] { ++fermetures; }, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fermetures == 1; }, kBorneMs + 1000));
}

TEST_F(Veille, NeverSeenAndNotArmedLeavesTheCompanionRunning) {
  // Both watches poll together, this one first: once the armed one has
  // closed, the other has seen as many empty polls.
  int seule = 0, temoin = 0;
  BusWatch veille("alvo_exe", [&] { ++seule; });
  BusWatch armee("alvo_exe", [&] { ++temoin; }, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return temoin == 1; }, kBorneMs + 1000));
  EXPECT_EQ(seule, 0);
  EXPECT_FALSE(veille.armed());
}

TEST_F(Veille, ARuntimeFolderThatWentAwayIsAnAbsenceAndIsNotMadeAgain) {
  auto alvo = std::make_unique<BusEndpoint>();
  alvo->register_title("alvo_exe");
  int fermetures = 0;
  BusWatch veille("alvo_exe", [&] { ++fermetures; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return veille.armed(); }, 10000));
  alvo.reset();
  std::filesystem::remove_all(std::filesystem::path(temp_.path().toStdString()) / "run");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fermetures == 1; }, 10000));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temp_.path().toStdString()) / "run"));
}

}  // namespace
}  // namespace corvel::platform
