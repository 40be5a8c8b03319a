#include "installation.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/com_ports.hpp"
#include "platform/registry.hpp"

namespace corvel::support {

namespace {

const fs::path kDonneesProjet(CORVEL_DATA_DIR);
const fs::path kDonneesPartagees(CORVEL_SHARED_DATA);

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

Installation::Installation(Contenu contenu, Programmes programmes) {
  donnees_ = racine() / "donnees";
  const fs::path config = racine() / "config";
  const fs::path bus = racine() / "run";
  fs::create_directories(donnees_ / "bd");
  fs::create_directories(config);
  fs::create_directories(bus);
  ::chmod(bus.c_str(), 0700);
  exporter("CORVEL_CONFIG_HOME", config.string());
  exporter("CORVEL_RUNTIME_DIR", bus.string());
  exporter("XDG_DATA_HOME", (racine() / "xdg").string());
  exporter("QT_QPA_PLATFORM", "offscreen");
  if (programmes == Programmes::SurPath) {
    const char* path = std::getenv("PATH");
    exporter("PATH", std::string(CORVEL_BIN_DIR) + (path ? ":" + std::string(path) : ""));
  }
  env_ = QProcessEnvironment::systemEnvironment();
  if (contenu == Contenu::Vide) return;

  // Installation files as the demo lays them out; tables from their rows.
  for (const auto& e : fs::recursive_directory_iterator(kDonneesProjet)) {
    if (!e.is_regular_file()) continue;
    const fs::path relatif = fs::relative(e.path(), kDonneesProjet);
    if (relatif.parent_path() == "bd" && relatif.extension() == ".csv") {
      importer(relatif.stem().string());
    } else {
      fs::create_directories((donnees_ / relatif).parent_path());
      fs::copy_file(e.path(), donnees_ / relatif, fs::copy_options::overwrite_existing);
    }
  }
  // The NTF -> RGF93 grid the definitions text refers to.
  const fs::path grille = kDonneesPartagees / "geodesy" / "gr3df97a.txt";
  if (fs::exists(grille)) fs::copy_file(grille, donnees_ / grille.filename(), fs::copy_options::overwrite_existing);
  // As the demo: ports, AIS and radar targets and ships shown.
  for (const int n : {6, 8, 9}) calque(n, 3);
}

Installation::~Installation() {
  ports_.clear();
  for (const auto& [variable, valeur] : anciennes_) {
    if (valeur)
      ::setenv(variable.c_str(), valeur->c_str(), 1);
    else
      ::unsetenv(variable.c_str());
  }
}

void Installation::exporter(const char* variable, const std::string& valeur) {
  if (!anciennes_.count(variable)) {
    const char* ancienne = std::getenv(variable);
    anciennes_[variable] = ancienne ? std::optional<std::string>(ancienne) : std::nullopt;
  }
  ::setenv(variable, valeur.c_str(), 1);
}

void Installation::importer(const std::string& nom) {
  executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"),
           {"importer", q(table(nom + ".db")), q(kDonneesProjet / "bd" / (nom + ".csv"))}, env_);
}

PtyPair& Installation::port(int n) {
  auto paire = std::make_unique<PtyPair>(racine(), "com" + std::to_string(n));
  if (!paire->started()) throw std::runtime_error("socat n'a pas démarré");
  platform::Registry registre(this->registre());
  platform::set_com_port_device(registre, "COM" + std::to_string(n), paire->device());
  ports_.push_back(std::move(paire));
  return *ports_.back();
}

void Installation::calque(int n, int code) {
  platform::Registry(registre()).write_integer(platform::kKeyCorvel, "ALVO", "Acalque" + std::to_string(n), code);
}

void Installation::gps1(bool actif) {
  platform::Registry(registre()).write_bool(platform::kKeyCorvel, "ALVO", "gps1", actif);
}

std::unique_ptr<Programme> Installation::programme(const std::string& nom) const {
  return std::make_unique<Programme>(nom, env_, donnees_, racine() / (nom + ".err"));
}

}  // namespace corvel::support
