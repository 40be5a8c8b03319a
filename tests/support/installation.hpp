#pragma once
// A temporary installation of the suite, for tests that run its programs or
// its main window: the data folder (empty, or laid out as the demo lays it:
// data/ copied, tables built from their rows by the real `alvoctl importer`),
// its own registry, bus and user-data folders pointed at by this process's
// environment while it lives, the built programs first on PATH, and COM
// slots on socat pseudo-terminals.
#include <QProcessEnvironment>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "programme.hpp"
#include "pty_pair.hpp"
#include "temp_dir.hpp"

namespace corvel::support {

namespace fs = std::filesystem;

class Installation {
 public:
  enum class Contenu { Vide, Demo };
  // Whether the built programs come first on PATH, so that a program that
  // starts another (alvo_exe starts centrale) finds it, or PATH is left as
  // it is and no companion starts.
  enum class Programmes { SurPath, HorsPath };

  explicit Installation(Contenu contenu = Contenu::Demo, Programmes programmes = Programmes::SurPath);
  ~Installation();  // the environment of this process as it was
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  const fs::path& racine() const { return racine_.path(); }
  const fs::path& donnees() const { return donnees_; }
  fs::path table(const std::string& nom) const { return donnees_ / "bd" / nom; }
  fs::path registre() const { return racine() / "config" / "registry.db"; }
  // Environment of the programs the test starts.
  const QProcessEnvironment& environnement() const { return env_; }

  // bd/NOM.db built from data/bd/NOM.csv by `alvoctl importer`.
  void importer(const std::string& nom);
  // COMn mapped to a new pseudo-terminal pair.
  PtyPair& port(int n);
  // The intake switched on (or off) as the last session left it ("gps1").
  void gps1(bool actif);
  // The visibility code of a mark layer as the last session left it
  // ("Acalque<n>": 1 raster pane, 2 vector pane, 3 both).
  void calque(int n, int code);
  // A program of the build working in the data folder, its standard error
  // in racine()/NOM.err.
  std::unique_ptr<Programme> programme(const std::string& nom) const;

 private:
  void exporter(const char* variable, const std::string& valeur);

  ::TempDir racine_;
  fs::path donnees_;
  QProcessEnvironment env_;
  std::map<std::string, std::optional<std::string>> anciennes_;
  std::vector<std::unique_ptr<PtyPair>> ports_;
};

}  // namespace corvel::support
