#pragma once
// What the program tests share, on the tests' support library: a Qt
// application for the test's own bus endpoint, pseudo-terminal pairs made by
// socat standing for serial ports, an installation folder with its registry
// and bus folders, the real `centrale` started in it, and an "alvo_exe"
// stand-in on the bus.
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
#include "shared/contrats/messages.hpp"
#include "attente.hpp"
#include "installation.hpp"
#include "pty_pair.hpp"

namespace corvel::centrale::test {

namespace fs = std::filesystem;

constexpr int kWaitMs = support::kAttenteMs;  // upper bound of every condition wait, never a pause

inline bool wait_for(const std::function<bool()>& condition, int ms = kWaitMs) {
  return support::attendre(condition, ms);
}

// Serial ports stood in by socat pseudo-terminal pairs; the test works at
// the far end.
using PtyPair = support::PtyPair;

// The main program as `centrale` sees it: a title on the bus that counts
// what it receives.
class AlvoStandIn {
 public:
  AlvoStandIn() {
    endpoint_.register_title(contrats::kTitreAlvo);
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
  Installation() = default;
  ~Installation() { stop(); }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const fs::path& data() const { return installation_.donnees(); }
  const fs::path& folder() const { return installation_.racine(); }

  // The environment of the programs the test starts (its registry and bus).
  const QProcessEnvironment& environment() const { return installation_.environnement(); }

  // Maps COMn to a device of the test.
  void map_port(const std::string& com, const std::string& device) {
    platform::Registry registry(installation_.registre());
    platform::set_com_port_device(registry, com, device);
  }
  // The configuration tables, written before the program starts.
  Configuration configuration() { return Configuration(data()); }

  bool start() {
    process_ = installation_.programme("centrale");
    return process_->demarrer({"Centrale"}) &&
           wait_for([&] { return !running() || platform::find_window(contrats::kTitreCentrale); }) && running();
  }
  bool running() const { return process_ && process_->tourne(); }
  bool wait_exit(int ms = kWaitMs) {
    return wait_for([&] { return !running(); }, ms);
  }
  void stop() {
    if (process_) process_->tuer();
  }
  int exit_code() const { return process_ ? process_->code_sortie() : -1; }
  QProcess::ExitStatus exit_status() const { return process_->statut_sortie(); }

  // What the program wrote on its standard error.
  std::string errors() const { return process_ ? process_->erreurs() : std::string(); }

  bool post(std::uint32_t msg) { return platform::post_message(contrats::kTitreCentrale, msg); }
  // Delivered and handled before it returns.
  bool send(std::uint32_t msg) { return platform::send_message(contrats::kTitreCentrale, msg).has_value(); }

  // 1127 and what "nmea.txt" then holds (the file is taken away, as the main
  // program does); nothing when it did not appear.
  std::optional<std::vector<std::string>> collect() {
    const fs::path file = data() / "nmea.txt";
    std::error_code ec;
    fs::remove(file, ec);
    if (!post(contrats::vers_centrale::kEcrireNmea)) return std::nullopt;
    if (!wait_for([&] { return fs::exists(file); })) return std::nullopt;
    const std::string text = read_file(file);
    fs::remove(file, ec);
    return split_crlf(text);
  }

 private:
  support::Installation installation_{support::Installation::Contenu::Vide,
                                     support::Installation::Programmes::HorsPath};
  std::unique_ptr<support::Programme> process_;
};

}  // namespace corvel::centrale::test
