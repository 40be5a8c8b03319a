#pragma once
// What the end-to-end tests share: a demo-like installation in a temporary
// folder (installation files copied from data/, tables built from their rows
// by the real `alvoctl importer`), its own registry and bus folders, COM
// slots on socat pseudo-terminals, and real recordings replayed into them
// at an accelerated pace.
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness.hpp"
#include "shared/types.hpp"

namespace corvel::e2e {

namespace fs = std::filesystem;
using centrale::test::PtyPair;

class InstallationDemo {
 public:
  // Lays the installation out and points this process at its registry and
  // bus folder (the test talks to the programs through them), with the
  // built programs first on PATH.
  InstallationDemo();
  ~InstallationDemo();
  InstallationDemo(const InstallationDemo&) = delete;
  InstallationDemo& operator=(const InstallationDemo&) = delete;

  const fs::path& racine() const { return racine_.path(); }
  const fs::path& donnees() const { return donnees_; }
  fs::path table(const std::string& nom) const { return donnees_ / "bd" / nom; }
  // Environment of the programs the test starts.
  const QProcessEnvironment& environnement() const { return env_; }

  // COMn on a new pseudo-terminal pair, marked active with its start text.
  PtyPair& port(int n, const std::string& start);
  // The intake switched on from the last session ("gps1").
  void gps1(bool actif);

 private:
  ::TempDir racine_;
  fs::path donnees_;
  QProcessEnvironment env_;
  std::string ancien_path_;
  std::vector<std::unique_ptr<PtyPair>> ports_;
};

// A recording read whole; `suivantes` hands out the next lines, each ended by
// CR LF as an instrument sends them.
class Enregistrement {
 public:
  // Only the lines that start with `debut` when it is not empty.
  explicit Enregistrement(const fs::path& fichier, const std::string& debut = "");
  std::size_t taille() const { return lignes_.size(); }
  const std::string& ligne(std::size_t i) const { return lignes_.at(i); }
  void aller_a(std::size_t i) { suivante_ = i; }
  std::size_t position() const { return suivante_; }
  // At most n lines from the current one; wraps to the start at the end.
  std::string suivantes(std::size_t n);

 private:
  std::vector<std::string> lignes_;
  std::size_t suivante_ = 0;
};

// The fixes of a GNSS recording (RMC and GLL), in recording order, with the
// index of the line that carries each.
struct Fix {
  std::size_t ligne;
  shared::t_position position;
};
std::vector<Fix> fixes(const Enregistrement& e);

// Index in `f`, from `depuis` on, of the first fix within `tolerance`
// degrees of `p`; nothing when none.
std::optional<std::size_t> chercher_fix(const std::vector<Fix>& f, const shared::t_position& p, std::size_t depuis,
                                        double tolerance);

// Runs a program of the build and returns its standard output; throws when it
// fails.
std::string executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env);

// The pid of the centrale that runs in `donnees` (started by alvo_exe, so not
// a child of the test): its executable is the built one and its current
// directory the installation.
inline std::optional<pid_t> pid_centrale(const fs::path& donnees) {
  const fs::path exe = fs::canonical(fs::path(CORVEL_BIN_DIR) / "centrale");
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string nom = e.path().filename();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    if (fs::read_symlink(e.path() / "exe", ec) != exe || ec) continue;
    if (fs::read_symlink(e.path() / "cwd", ec) != fs::canonical(donnees) || ec) continue;
    return static_cast<pid_t>(std::stol(nom));
  }
  return std::nullopt;
}

}  // namespace corvel::e2e
