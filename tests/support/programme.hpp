#pragma once
// A real program of the build started as the suite starts it: its own
// environment and working folder, its standard error kept in a file for the
// failure report; and the programs it starts itself, found by their
// executable and working folder.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvel::support {

// Runs a program to its end and returns its standard output; throws
// std::runtime_error (with its standard error) when it fails.
std::string executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env);

class Programme {
 public:
  // `executable` is a path or a name of the build's bin folder.
  Programme(std::string executable, QProcessEnvironment env, std::filesystem::path dossier,
            std::filesystem::path fichier_erreurs);
  ~Programme();  // kills it when still running
  Programme(const Programme&) = delete;
  Programme& operator=(const Programme&) = delete;

  bool demarrer(const QStringList& arguments);
  bool tourne() const;
  bool attendre_fin(int ms);
  void tuer();
  // Sends `signal` (SIGTERM, SIGKILL...); false when it is not running.
  bool signaler(int signal);
  int code_sortie() const;
  QProcess::ExitStatus statut_sortie() const;
  pid_t pid() const;
  // What it wrote on its standard error so far.
  std::string erreurs() const;

 private:
  std::string executable_;
  QProcessEnvironment env_;
  std::filesystem::path dossier_, erreurs_;
  QProcess processus_;
};

// The pid of a running program of the build (`nom` in the bin folder) whose
// working folder is `dossier`: a program another program started.
std::optional<pid_t> pid_programme(const std::string& nom, const std::filesystem::path& dossier);

// A second process on the bus: `alvoctl ecoute TITLE` registers TITLE and
// prints every message it receives; recus() returns them in order.
class Ecoute {
 public:
  struct Message {
    std::uint32_t msg = 0;
    std::int64_t wparam = 0, lparam = 0;
    bool operator==(const Message&) const = default;
  };
  // Returns once the title answers on the bus (demarree() false otherwise).
  Ecoute(const std::string& titre, const QProcessEnvironment& env);
  ~Ecoute();
  Ecoute(const Ecoute&) = delete;
  Ecoute& operator=(const Ecoute&) = delete;

  bool demarree() const { return demarree_; }
  const std::vector<Message>& recus();
  int compte(std::uint32_t msg);

 private:
  std::string titre_;
  QProcess processus_;
  std::string tampon_;
  std::vector<Message> recus_;
  bool demarree_ = false;
};

}  // namespace corvel::support
