// The guarded application: a slot reached by a click, a timer and a bus
// message handler that throw are each reported once (standard error and the
// program's reporter) while the event loop goes on, and a send to a throwing
// handler is answered 0.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bus_client.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/table.hpp"
#include "qt_application.hpp"

namespace corvel::platform {
namespace {

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtApplication<ApplicationGardee>);

class Gardee : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ::setenv("CORVEL_RUNTIME_DIR", (std::filesystem::path(temp_.path().toStdString()) / "run").c_str(), 1);
    app_ = ApplicationGardee::current();
    ASSERT_NE(app_, nullptr);
    app_->set_reporter([this](const std::string& what) { reports_.push_back(what); });
  }
  void TearDown() override {
    app_->set_reporter({});
    ::unsetenv("CORVEL_RUNTIME_DIR");
  }

  // Runs the real event loop until `done`; false when the loop had to be
  // stopped by the safety bound.
  bool loop_until(const std::function<bool()>& done) {
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (done()) QCoreApplication::quit();
    });
    check.start(5);
    bool bounded = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
      bounded = true;
      QCoreApplication::quit();
    });
    bound.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    return !bounded;
  }

  QTemporaryDir temp_;
  ApplicationGardee* app_ = nullptr;
  std::vector<std::string> reports_;
};

TEST_F(Gardee, ThrowingSlotTimerAndBusHandlerAreReportedOnceAndTheLoopGoesOn) {
  // A slot reached through a mouse click.
  QPushButton bouton(QStringLiteral("Valider"));
  QObject::connect(&bouton, &QPushButton::clicked, [] { throw std::runtime_error("clic refusé"); });
  bouton.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bouton));
  QTimer::singleShot(0, &bouton, [&] { QTest::mouseClick(&bouton, Qt::LeftButton); });

  // A repeating timer whose first tick throws: it keeps ticking after.
  int ticks = 0;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    if (++ticks == 1) throw TableError("table verrouillée");
  });
  minuterie.start(10);

  // A bus handler that throws on 1124 and answers the next message.
  BusEndpoint endpoint;
  endpoint.register_title("alvo_exe");
  std::vector<std::uint32_t> handled;
  endpoint.set_handler([&](const BusMessage& m) -> std::int64_t {
    if (m.msg == 1124) throw TableError("historique.db verrouillée");
    handled.push_back(m.msg);
    return 7;
  });
  endpoint.set_ready(true);
  auto sends = std::async(std::launch::async, [] {
    return std::pair(send_message("alvo_exe", 1124), send_message("alvo_exe", 1125));
  });

  ASSERT_TRUE(loop_until([&] {
    return ticks >= 3 && reports_.size() >= 3 && sends.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }));
  const auto [rejected, answered] = sends.get();
  EXPECT_EQ(rejected, std::optional<std::int64_t>(0));
  EXPECT_EQ(answered, std::optional<std::int64_t>(7));
  EXPECT_EQ(handled, std::vector<std::uint32_t>{1125});
  EXPECT_GE(ticks, 3);

  std::sort(reports_.begin(), reports_.end());
  EXPECT_EQ(reports_, (std::vector<std::string>{"clic refusé", "message 1124 : historique.db verrouillée",
                                                 "table verrouillée"}));
}

TEST_F(Gardee, ExceptionsThatAreNoStdExceptionAreReportedToo) {
  QObject contexte;
  QTimer::singleShot(0, &contexte, [] { throw 42; });
  ASSERT_TRUE(loop_until([&] { return !reports_.empty(); }));
  EXPECT_EQ(reports_, std::vector<std::string>{"exception inconnue"});
}

TEST_F(Gardee, AReporterThatThrowsDoesNotLoopOrEndTheProgram) {
  int calls = 0;
  app_->set_reporter([&](const std::string&) {
    ++calls;
    throw std::runtime_error("rapport impossible");
  });
  QObject contexte;
  QTimer::singleShot(0, &contexte, [] { throw std::runtime_error("première"); });
  bool after = false;
  QTimer::singleShot(20, &contexte, [&] { after = true; });
  ASSERT_TRUE(loop_until([&] { return after; }));
  EXPECT_EQ(calls, 1);
}

TEST(RunGuarded, AStartThatThrowsEndsWithStatusOneAndItsReasonOnStandardError) {
  testing::internal::CaptureStderr();
  const int status = run_guarded("centrale", [] () -> int { throw TableError("config.db illisible"); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "centrale: config.db illisible\n");
  EXPECT_EQ(run_guarded("centrale", [] { return 3; }), 3);
}

}  // namespace
}  // namespace corvel::platform
