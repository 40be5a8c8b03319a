#include "programme.hpp"

#include <signal.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "attente.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"

namespace corvel::support {

namespace fs = std::filesystem;

namespace {

QString chemin_executable(const std::string& executable) {
  if (executable.find('/') != std::string::npos) return QString::fromStdString(executable);
  return QString::fromStdString((fs::path(CORVEL_BIN_DIR) / executable).string());
}

}  // namespace

std::string executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(programme, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error(
        (programme + " " + arguments.join(' ') + " : " + QString::fromUtf8(p.readAllStandardError())).toStdString());
  return p.readAllStandardOutput().toStdString();
}

Programme::Programme(std::string executable, QProcessEnvironment env, fs::path dossier, fs::path fichier_erreurs)
    : executable_(std::move(executable)),
      env_(std::move(env)),
      dossier_(std::move(dossier)),
      erreurs_(std::move(fichier_erreurs)) {}

Programme::~Programme() { tuer(); }

bool Programme::demarrer(const QStringList& arguments) {
  processus_.setProcessEnvironment(env_);
  processus_.setWorkingDirectory(QString::fromStdString(dossier_.string()));
  processus_.setStandardOutputFile(QProcess::nullDevice());
  processus_.setStandardErrorFile(QString::fromStdString(erreurs_.string()), QIODevice::Append);
  processus_.start(chemin_executable(executable_), arguments);
  return processus_.waitForStarted(kAttenteMs);
}

bool Programme::tourne() const { return processus_.state() == QProcess::Running; }

bool Programme::attendre_fin(int ms) {
  return processus_.state() == QProcess::NotRunning || processus_.waitForFinished(ms);
}

void Programme::tuer() {
  if (processus_.state() == QProcess::NotRunning) return;
  processus_.kill();
  processus_.waitForFinished(kAttenteMs);
}

bool Programme::signaler(int signal) {
  const auto p = pid();
  return p > 0 && ::kill(p, signal) == 0;
}

int Programme::code_sortie() const { return processus_.exitCode(); }
QProcess::ExitStatus Programme::statut_sortie() const { return processus_.exitStatus(); }
pid_t Programme::pid() const { return tourne() ? static_cast<pid_t>(processus_.processId()) : 0; }

std::string Programme::erreurs() const {
  std::ifstream in(erreurs_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<pid_t> pid_programme(const std::string& nom, const fs::path& dossier) {
  std::error_code ec;
  const fs::path exe = fs::canonical(fs::path(CORVEL_BIN_DIR) / nom, ec);
  const fs::path cwd = fs::canonical(dossier, ec);
  if (ec) return std::nullopt;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(e.path() / "exe", ec) != exe || ec) continue;
    if (fs::read_symlink(e.path() / "cwd", ec) != cwd || ec) continue;
    return static_cast<pid_t>(std::stol(pid));
  }
  return std::nullopt;
}

Ecoute::Ecoute(const std::string& titre, const QProcessEnvironment& env) : titre_(titre) {
  processus_.setProcessEnvironment(env);
  processus_.setStandardErrorFile(QProcess::nullDevice());
  processus_.start(chemin_executable("alvoctl"), {QStringLiteral("ecoute"), QString::fromStdString(titre)});
  demarree_ = processus_.waitForStarted(kAttenteMs) &&
              attendre([&] { return processus_.state() != QProcess::Running || platform::find_window(titre_); }) &&
              processus_.state() == QProcess::Running;
}

Ecoute::~Ecoute() {
  if (processus_.state() == QProcess::NotRunning) return;
  platform::post_message(titre_, platform::WM_CLOSE);
  if (!processus_.waitForFinished(5000)) {
    processus_.kill();
    processus_.waitForFinished(kAttenteMs);
  }
}

const std::vector<Ecoute::Message>& Ecoute::recus() {
  tampon_ += processus_.readAllStandardOutput().toStdString();
  std::size_t fin;
  while ((fin = tampon_.find('\n')) != std::string::npos) {
    std::istringstream ligne(tampon_.substr(0, fin));
    tampon_.erase(0, fin + 1);
    Message m;
    if (ligne >> m.msg >> m.wparam >> m.lparam) recus_.push_back(m);
  }
  return recus_;
}

int Ecoute::compte(std::uint32_t msg) {
  int n = 0;
  for (const auto& m : recus())
    if (m.msg == msg) ++n;
  return n;
}

}  // namespace corvel::support
