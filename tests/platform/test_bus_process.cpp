// The bus between two real processes: `alvoctl ecoute` listens under a
// title, this test process finds it, posts and sends to it, and kills it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <algorithm>

#include "platform/bus_client.hpp"
#include "platform/bus_runtime.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const QString kAlvoctl = QStringLiteral(CORVEL_BIN_DIR "/alvoctl");

// Polls a condition every few milliseconds; false after 20 s.
bool wait_until(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class BusProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ASSERT_TRUE(QFile::exists(kAlvoctl)) << kAlvoctl.toStdString();
    folder_ = fs::path(temp_.path().toStdString()) / "run";
    ::setenv("CORVEL_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (listener_ && listener_->state() != QProcess::NotRunning) {
      listener_->kill();
      listener_->waitForFinished(5000);
    }
    ::unsetenv("CORVEL_RUNTIME_DIR");
  }

  // Starts `alvoctl ecoute TITLE` and waits until the title answers.
  void listen(const QString& title) {
    listener_ = std::make_unique<QProcess>();
    listener_->start(kAlvoctl, {QStringLiteral("ecoute"), title});
    ASSERT_TRUE(listener_->waitForStarted(10000));
    ASSERT_TRUE(wait_until([&] { return find_window(title.toStdString()); }))
        << listener_->readAllStandardError().toStdString();
  }

  // Reads the listener's output until it holds `lines` lines.
  std::string output_lines(int lines) {
    wait_until([&] {
      listener_->waitForReadyRead(50);
      output_ += listener_->readAllStandardOutput().toStdString();
      return std::count(output_.begin(), output_.end(), '\n') >= lines;
    });
    return output_;
  }

  // Runs alvoctl to its end: exit status, standard output, standard error.
  struct Run {
    int status = -1;
    std::string out, err;
  };
  static Run alvoctl(const QStringList& args) {
    QProcess p;
    p.start(kAlvoctl, args);
    Run r;
    if (!p.waitForFinished(20000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
  }

  QTemporaryDir temp_;
  fs::path folder_;
  std::unique_ptr<QProcess> listener_;
  std::string output_;
};

TEST_F(BusProcesses, ListenerIsListedFoundPostedAndSentTo) {
  listen(QStringLiteral("Centrale de navigation"));
  EXPECT_EQ(list_titles(), std::vector<std::string>{"Centrale de navigation"});
  EXPECT_TRUE(find_window("CENTRALE DE NAVIGATION"));
  EXPECT_TRUE(post_message("centrale de navigation", 1127, -1, 9000000000));
  // ecoute answers a send with the count of messages received so far.
  EXPECT_EQ(send_message("Centrale de navigation", 1228, 3, 4), std::optional<std::int64_t>(2));
  EXPECT_EQ(output_lines(2), "1127 -1 9000000000\n1228 3 4\n");
}

TEST_F(BusProcesses, CloseMessageEndsTheListenerAndItsTitle) {
  listen(QStringLiteral("Vevizode"));
  EXPECT_TRUE(post_message("Vevizode", 1124));
  EXPECT_TRUE(post_message("Vevizode", WM_CLOSE));
  ASSERT_TRUE(listener_->waitForFinished(20000));
  EXPECT_EQ(listener_->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(listener_->exitCode(), 0);
  output_ += listener_->readAllStandardOutput().toStdString();
  EXPECT_EQ(output_, "1124 0 0\n16 0 0\n");
  EXPECT_FALSE(find_window("Vevizode"));
  EXPECT_FALSE(fs::exists(folder_ / "Vevizode"));
}

TEST_F(BusProcesses, KilledProgramsEndpointIsCleanedUpAndReportedAbsent) {
  listen(QStringLiteral("alvo_exe"));
  ::kill(static_cast<pid_t>(listener_->processId()), SIGKILL);
  ASSERT_TRUE(listener_->waitForFinished(20000));
  ASSERT_TRUE(fs::exists(folder_ / "alvo_exe")) << "nothing stale left to clean";
  EXPECT_FALSE(find_window("alvo_exe"));
  EXPECT_FALSE(fs::exists(folder_ / "alvo_exe"));
  EXPECT_FALSE(post_message("alvo_exe", 1124));
  EXPECT_EQ(send_message("alvo_exe", 1124), std::nullopt);
  EXPECT_TRUE(list_titles().empty());
  // The title can be registered again.
  listen(QStringLiteral("alvo_exe"));
}

TEST_F(BusProcesses, SecondListenerUnderALiveTitleFailsCleanly) {
  listen(QStringLiteral("Repetiteurs"));
  const auto r = alvoctl({QStringLiteral("ecoute"), QStringLiteral("REPETITEURS")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("already registered"), std::string::npos) << r.err;
  EXPECT_TRUE(find_window("Repetiteurs"));
}

TEST_F(BusProcesses, AlvoctlCommandsReachTheListener) {
  listen(QStringLiteral("Repetiteurs"));
  auto r = alvoctl({QStringLiteral("titres")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Repetiteurs\n");
  r = alvoctl({QStringLiteral("post"), QStringLiteral("repetiteurs"), QStringLiteral("1228"), QStringLiteral("5")});
  EXPECT_EQ(r.status, 0) << r.err;
  r = alvoctl({QStringLiteral("send"), QStringLiteral("Repetiteurs"), QStringLiteral("1125"), QStringLiteral("-6"),
               QStringLiteral("7")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(output_lines(2), "1228 5 0\n1125 -6 7\n");
}

TEST_F(BusProcesses, AlvoctlReportsAnAbsentTitle) {
  for (const char* command : {"post", "send"}) {
    const auto r = alvoctl({QString::fromLatin1(command), QStringLiteral("Alvo_gsm"), QStringLiteral("1124")});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find("Alvo_gsm"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(BusProcesses, AlvoctlRefusesBadNumbers) {
  for (const auto& args : std::vector<QStringList>{{"post", "x", "abc"},
                                                   {"post", "x", "-1"},
                                                   {"post", "x", "4294967296"},
                                                   {"send", "x", "1124", "1.5"},
                                                   {"send", "x", "1124", "1", "99999999999999999999"},
                                                   {"post", "x"}}) {
    const auto r = alvoctl(args);
    EXPECT_NE(r.status, 0) << args.join(' ').toStdString();
    EXPECT_FALSE(r.err.empty());
  }
}

TEST_F(BusProcesses, AlvoctlReportsARefusedRuntimeFolder) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::all);
  const auto r = alvoctl({QStringLiteral("titres")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("0700"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace corvel::platform
