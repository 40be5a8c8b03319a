#include "installation.hpp"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "centrale/configuration.hpp"
#include "platform/com_ports.hpp"
#include "platform/registry.hpp"

namespace corvel::e2e {

namespace {

const fs::path kDonneesProjet(CORVEL_DATA_DIR);

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// ddmm.mmmm and its hemisphere letter as decimal degrees.
double degres(const std::string& champ, const std::string& hemisphere, int chiffres_degres) {
  const double d = std::stod(champ.substr(0, static_cast<std::size_t>(chiffres_degres)));
  const double m = std::stod(champ.substr(static_cast<std::size_t>(chiffres_degres)));
  const double v = d + m / 60.0;
  return hemisphere == "S" || hemisphere == "W" ? -v : v;
}

std::vector<std::string> champs(const std::string& phrase) {
  std::vector<std::string> c;
  std::stringstream in(phrase.substr(0, phrase.find('*')));
  std::string f;
  while (std::getline(in, f, ',')) c.push_back(f);
  return c;
}

}  // namespace

std::string executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(programme, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error((programme + " " + arguments.join(' ') + " : " +
                              QString::fromUtf8(p.readAllStandardError()))
                                 .toStdString());
  return p.readAllStandardOutput().toStdString();
}

InstallationDemo::InstallationDemo() {
  donnees_ = racine_.path() / "demo";
  const fs::path config = racine_.path() / "config";
  const fs::path bus = racine_.path() / "run";
  fs::create_directories(donnees_ / "bd");
  fs::create_directories(config);
  fs::create_directories(bus);
  ::chmod(bus.c_str(), 0700);
  ::setenv("CORVEL_CONFIG_HOME", config.c_str(), 1);
  ::setenv("CORVEL_RUNTIME_DIR", bus.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (racine_.path() / "xdg").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* path = std::getenv("PATH");
  ancien_path_ = path ? path : "";
  ::setenv("PATH", (std::string(CORVEL_BIN_DIR) + ":" + ancien_path_).c_str(), 1);
  env_ = QProcessEnvironment::systemEnvironment();

  // Installation files as the demo lays them out; tables from their rows.
  for (const auto& e : fs::recursive_directory_iterator(kDonneesProjet)) {
    if (!e.is_regular_file()) continue;
    const fs::path relatif = fs::relative(e.path(), kDonneesProjet);
    if (relatif.parent_path() == "bd" && relatif.extension() == ".csv") {
      const fs::path table = donnees_ / "bd" / relatif.filename().replace_extension(".db");
      executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), {"importer", q(table), q(e.path())}, env_);
    } else {
      fs::create_directories((donnees_ / relatif).parent_path());
      fs::copy_file(e.path(), donnees_ / relatif, fs::copy_options::overwrite_existing);
    }
  }
}

InstallationDemo::~InstallationDemo() {
  ports_.clear();
  ::setenv("PATH", ancien_path_.c_str(), 1);
  ::unsetenv("CORVEL_CONFIG_HOME");
  ::unsetenv("CORVEL_RUNTIME_DIR");
  ::unsetenv("XDG_DATA_HOME");
}

PtyPair& InstallationDemo::port(int n, const std::string& start) {
  auto pair = std::make_unique<PtyPair>(racine_.path(), "com" + std::to_string(n));
  if (!pair->started()) throw std::runtime_error("socat n'a pas démarré");
  platform::Registry registre;
  platform::set_com_port_device(registre, "COM" + std::to_string(n), pair->device());
  centrale::Configuration c(donnees_);
  c.set_port(n, centrale::ChampPort::Etat, "1");
  c.set_port(n, centrale::ChampPort::Start, start);
  ports_.push_back(std::move(pair));
  return *ports_.back();
}

void InstallationDemo::gps1(bool actif) {
  platform::Registry registre;
  registre.write_bool("Software\\Corvel", "ALVO", "gps1", actif);
}

Enregistrement::Enregistrement(const fs::path& fichier, const std::string& debut) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) throw std::runtime_error("enregistrement illisible : " + fichier.string());
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || (!debut.empty() && l.rfind(debut, 0) != 0)) continue;
    lignes_.push_back(l);
  }
}

std::string Enregistrement::suivantes(std::size_t n) {
  std::string texte;
  for (std::size_t k = 0; k < n && !lignes_.empty(); ++k) {
    if (suivante_ >= lignes_.size()) suivante_ = 0;
    texte += lignes_[suivante_++] + "\r\n";
  }
  return texte;
}

std::vector<Fix> fixes(const Enregistrement& e) {
  std::vector<Fix> f;
  for (std::size_t i = 0; i < e.taille(); ++i) {
    const std::string& l = e.ligne(i);
    if (l.size() < 6) continue;
    const auto c = champs(l);
    const std::string genre = l.substr(3, 3);
    try {
      if (genre == "RMC" && c.size() > 6 && c[2] == "A")
        f.push_back({i, {degres(c[3], c[4], 2), degres(c[5], c[6], 3)}});
      else if (genre == "GLL" && c.size() > 6 && c[6] == "A")
        f.push_back({i, {degres(c[1], c[2], 2), degres(c[3], c[4], 3)}});
    } catch (const std::exception&) {
      // A field cut short: not a fix.
    }
  }
  return f;
}

std::optional<std::size_t> chercher_fix(const std::vector<Fix>& f, const shared::t_position& p, std::size_t depuis,
                                        double tolerance) {
  for (std::size_t i = depuis; i < f.size(); ++i)
    if (std::fabs(f[i].position.latitude - p.latitude) <= tolerance &&
        std::fabs(f[i].position.longitude - p.longitude) <= tolerance)
      return i;
  return std::nullopt;
}

}  // namespace corvel::e2e
