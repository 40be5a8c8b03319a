#pragma once
// What the program tests share: a Qt application for the test's own bus
// endpoint, pseudo-terminal pairs made by socat standing for serial ports,
// an installation folder with its registry and bus folders, the real
// `centrale` started in it, and an "alvo_exe" stand-in on the bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qt_application.hpp"
#include "centrale/configuration.hpp"
#include "centrale/tf_mult.hpp"
#include "platform/bus_client.hpp"
#include "platform/com_ports.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "temp_dir.hpp"

namespace corvel::centrale::test {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20000;  // upper bound of every condition wait, never a pause

inline bool wait_for(const std::function<bool()>& condition, int ms = kWaitMs) {
  return QTest::qWaitFor(condition, ms);
}

// Two pseudo-terminals joined by socat: `device` is given to the program,
// the test writes and reads at `far`. Killing socat makes both vanish. With
// `now` false the pair is made by start() only: a device plugged in later.
class PtyPair {
 public:
  explicit PtyPair(const fs::path& folder, const std::string& name, bool now = true) {
    device_ = (folder / (name + "-dev")).string();
    far_ = (folder / (name + "-far")).string();
    if (now) start();
  }
  ~PtyPair() {
    close_far();
    kill();
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool start() {
    kill();
    socat_ = std::make_unique<QProcess>();
    socat_->setProgram("socat");
    socat_->setArguments({"pty,raw,echo=0,link=" + QString::fromStdString(far_),
                          "pty,raw,echo=0,link=" + QString::fromStdString(device_)});
    socat_->setStandardOutputFile(QProcess::nullDevice());
    socat_->setStandardErrorFile(QProcess::nullDevice());
    socat_->start();
    started_ = socat_->waitForStarted(kWaitMs) &&
               wait_for([&] { return fs::exists(device_) && fs::exists(far_); });
    if (started_) fd_ = ::open(far_.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    return started_ && fd_ >= 0;
  }
  void kill() {
    close_far();
    if (socat_ && socat_->state() != QProcess::NotRunning) {
      socat_->kill();
      socat_->waitForFinished(kWaitMs);
    }
    wait_for([&] { return !fs::exists(device_); }, 5000);
  }
  bool started() const { return started_ && fd_ >= 0; }
  const std::string& device() const { return device_; }
  int fd() const { return fd_; }

  // Writes everything (the pty may take it in several goes).
  bool write(std::string_view data) {
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done < data.size()) {
      const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (std::chrono::steady_clock::now() > deadline) {
        return false;
      } else {
        QTest::qWait(1);
      }
    }
    return true;
  }
  // Appends what has arrived to `received`.
  void read_into(std::string& received) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
  }

 private:
  void close_far() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string device_, far_;
  std::unique_ptr<QProcess> socat_;
  int fd_ = -1;
  bool started_ = false;
};

// The main program as `centrale` sees it: a title on the bus that counts
// what it receives.
class AlvoStandIn {
 public:
  AlvoStandIn() {
    endpoint_.register_title(kTitreAlvo);
    endpoint_.set_handler([this](const platform::BusMessage& m) -> std::int64_t {
      ++received_[m.msg];
      return 1;
    });
    endpoint_.set_ready(true);
  }
  int count(std::uint32_t msg) const {
    const auto it = received_.find(msg);
    return it == received_.end() ? 0 : it->second;
  }
  void reset() { received_.clear(); }

 private:
  platform::BusEndpoint endpoint_;
  std::map<std::uint32_t, int> received_;
};

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> split_crlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// An installation folder with its own registry and bus folder; `centrale`
// runs in it.
class Installation {
 public:
  Installation() {
    data_ = root_.path() / "data";
    fs::create_directories(data_ / "bd");
    fs::create_directories(root_.path() / "config");
    fs::create_directories(root_.path() / "run");
    ::chmod((root_.path() / "run").c_str(), 0700);
    ::setenv("CORVEL_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
    ::setenv("CORVEL_RUNTIME_DIR", (root_.path() / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the program's window has no screen
  }
  ~Installation() {
    stop();
    ::unsetenv("CORVEL_CONFIG_HOME");
    ::unsetenv("CORVEL_RUNTIME_DIR");
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const fs::path& data() const { return data_; }
  const fs::path& folder() const { return root_.path(); }

  // Maps COMn to a device of the test.
  void map_port(const std::string& com, const std::string& device) {
    platform::Registry registry(root_.path() / "config" / "registry.db");
    platform::set_com_port_device(registry, com, device);
  }
  // The configuration tables, written before the program starts.
  Configuration configuration() { return Configuration(data_); }

  bool start() {
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(QString::fromStdString(data_.string()));
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QString::fromStdString((root_.path() / "centrale.err").string()),
                                   QIODevice::Append);
    process_->start(QStringLiteral(CORVEL_BIN_DIR "/centrale"), {"Centrale"});
    return process_->waitForStarted(kWaitMs) &&
           wait_for([&] { return !running() || platform::find_window(kTitreCentrale); }) && running();
  }
  bool running() const { return process_ && process_->state() == QProcess::Running; }
  bool wait_exit(int ms = kWaitMs) {
    return wait_for([&] { return !running(); }, ms);
  }
  void stop() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->kill();
    process_->waitForFinished(kWaitMs);
  }
  int exit_code() const { return process_ ? process_->exitCode() : -1; }
  QProcess::ExitStatus exit_status() const { return process_->exitStatus(); }

  // What the program wrote on its standard error.
  std::string errors() const { return read_file(root_.path() / "centrale.err"); }

  bool post(std::uint32_t msg) { return platform::post_message(kTitreCentrale, msg); }
  // Delivered and handled before it returns.
  bool send(std::uint32_t msg) { return platform::send_message(kTitreCentrale, msg).has_value(); }

  // 1127 and what "nmea.txt" then holds (the file is taken away, as the main
  // program does); nothing when it did not appear.
  std::optional<std::vector<std::string>> collect() {
    const fs::path file = data_ / "nmea.txt";
    std::error_code ec;
    fs::remove(file, ec);
    if (!post(kMsgFichierNmea)) return std::nullopt;
    if (!wait_for([&] { return fs::exists(file); })) return std::nullopt;
    const std::string text = read_file(file);
    fs::remove(file, ec);
    return split_crlf(text);
  }

 private:
  TempDir root_;
  fs::path data_;
  std::unique_ptr<QProcess> process_;
};


}  // namespace corvel::centrale::test
