// CPU use of the real `centrale` with nine slots fed at 38400 baud from a
// real recording, while a stand-in of the main program collects "nmea.txt"
// and clears the buffer every two seconds. Prints figures; asserts nothing.
//
//   bench_centrale_cpu [seconds] [lignes]   (default 30 s, "Lignes" 2000)
//
// With a small "Lignes" (the installation default is 200) the buffer is full
// most of the time and every accepted packet also posts the full-buffer
// signal to the main program: run it both ways to see that cost.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "centrale/configuration.hpp"
#include "centrale/tf_mult.hpp"
#include "platform/bus_client.hpp"
#include "platform/com_ports.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/messages.hpp"

namespace fs = std::filesystem;
using namespace corvel;
using namespace std::chrono_literals;

namespace {

constexpr double kBytesPerSecond = 3840.0;

// utime + stime of a process, in seconds.
double cpu_seconds(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void feed(int fd, const std::string& data, const std::atomic<bool>& stop) {
  const auto begin = std::chrono::steady_clock::now();
  std::size_t done = 0;
  while (!stop) {
    std::this_thread::sleep_for(20ms);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const auto due = static_cast<std::size_t>(elapsed * kBytesPerSecond);
    while (done < due && !stop) {
      const std::size_t at = done % data.size();
      const std::size_t n = std::min(due - done, data.size() - at);
      const ssize_t w = ::write(fd, data.data() + at, n);
      if (w > 0)
        done += static_cast<std::size_t>(w);
      else if (w < 0 && errno != EAGAIN && errno != EINTR)
        return;
      else
        std::this_thread::sleep_for(1ms);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
  const std::string lignes = argc > 2 ? argv[2] : "2000";
  QTemporaryDir root;
  const fs::path base = root.path().toStdString();
  const fs::path data = base / "data";
  fs::create_directories(data / "bd");
  fs::create_directories(base / "config");
  fs::create_directories(base / "run");
  ::chmod((base / "run").c_str(), 0700);
  ::setenv("CORVEL_CONFIG_HOME", (base / "config").c_str(), 1);
  ::setenv("CORVEL_RUNTIME_DIR", (base / "run").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QCoreApplication app(argc, argv);

  std::string stream;
  {
    std::ifstream in(fs::path(CORVEL_SHARED_DATA) / "nmea/voyages/la.reveuse.01.nmea", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) stream += line + "\r\n";
  }

  std::vector<std::unique_ptr<QProcess>> socats;
  std::vector<int> fds;
  {
    platform::Registry registry(base / "config" / "registry.db");
    centrale::Configuration config(data);
    config.set_mult(centrale::ChampMult::Lignes, lignes);
    for (int n = 1; n <= centrale::kSlotCount; ++n) {
      const QString far = QString::fromStdString((base / ("far" + std::to_string(n))).string());
      const QString dev = QString::fromStdString((base / ("dev" + std::to_string(n))).string());
      auto socat = std::make_unique<QProcess>();
      socat->setStandardErrorFile(QProcess::nullDevice());
      socat->start("socat", {"pty,raw,echo=0,link=" + far, "pty,raw,echo=0,link=" + dev});
      socat->waitForStarted();
      QTest::qWaitFor([&] { return fs::exists(far.toStdString()) && fs::exists(dev.toStdString()); }, 10000);
      fds.push_back(::open(far.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_NOCTTY));
      socats.push_back(std::move(socat));
      platform::set_com_port_device(registry, "COM" + std::to_string(n), dev.toStdString());
      config.set_port(n, centrale::ChampPort::Etat, "1");
      config.set_port(n, centrale::ChampPort::Vitesse, "38400");
    }
  }

  platform::BusEndpoint alvo;
  alvo.register_title(contrats::kTitreAlvo);
  long full_signals = 0;
  alvo.set_handler([&](const platform::BusMessage& m) -> std::int64_t {
    if (m.msg == contrats::vers_alvo::kTamponPlein) ++full_signals;
    return 1;
  });
  alvo.set_ready(true);

  QProcess program;
  program.setWorkingDirectory(QString::fromStdString(data.string()));
  program.setStandardErrorFile(QProcess::nullDevice());
  program.start(CORVEL_BIN_DIR "/centrale", {"Centrale"});
  if (!program.waitForStarted() ||
      !QTest::qWaitFor([] { return platform::find_window(contrats::kTitreCentrale); }, 10000)) {
    std::fprintf(stderr, "centrale did not start\n");
    return 1;
  }
  platform::send_message(contrats::kTitreCentrale, contrats::vers_centrale::kActiverPorts);

  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int fd : fds) writers.emplace_back([&, fd] { feed(fd, stream, stop); });

  const double cpu0 = cpu_seconds(program.processId());
  const auto t0 = std::chrono::steady_clock::now();
  std::size_t lines = 0;
  int cycles = 0;
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(seconds)) {
    QTest::qWait(2000);  // the main program's pace
    const fs::path file = data / "nmea.txt";
    platform::post_message(contrats::kTitreCentrale, contrats::vers_centrale::kEcrireNmea);
    if (QTest::qWaitFor([&] { return fs::exists(file); }, 5000)) {
      std::ifstream in(file, std::ios::binary);
      std::string line;
      while (std::getline(in, line)) ++lines;
      in.close();
      fs::remove(file);
    }
    platform::send_message(contrats::kTitreCentrale, contrats::vers_centrale::kRechargerRoute);
    ++cycles;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = cpu_seconds(program.processId()) - cpu0;
  stop = true;
  for (auto& w : writers) w.join();
  program.kill();
  program.waitForFinished();
  for (int fd : fds) ::close(fd);
  for (auto& s : socats) {
    s->kill();
    s->waitForFinished();
  }

  std::printf("centrale, 9 slots at 38400 baud (%.0f B/s each), \"Lignes\" %s, %d collections in %.1f s\n",
              kBytesPerSecond, lignes.c_str(), cycles, wall);
  std::printf("  sentences collected: %zu (%.0f per second)\n", lines, static_cast<double>(lines) / wall);
  std::printf("  full-buffer signals received: %ld\n", full_signals);
  std::printf("  CPU: %.2f s = %.1f %% of one core\n", cpu, 100.0 * cpu / wall);
  return 0;
}
