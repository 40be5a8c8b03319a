#pragma once
// A real `chartsrv` in a temporary installation whose cartridge folder is the
// shared S-57 charts, driven like alvo_exe drives it: values written with
// `alvoctl registre`, the close message sent with `alvoctl send`.
#include <QImage>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_runtime.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::test {

namespace sc = contrats::serveur_carte;

// The lines of an answer file, without their CR.
inline std::vector<std::string> lignes_de(const std::string& texte) {
  std::vector<std::string> v;
  std::stringstream flux(texte);
  for (std::string l; std::getline(flux, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    v.push_back(l);
  }
  return v;
}

class ServeurLance {
 public:
  explicit ServeurLance(const std::filesystem::path& cartouche =
                            std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57")
      : installation_(support::Installation::Contenu::Vide) {
    if (!cartouche.empty()) ecrire_ailleurs("", std::string(sc::kCheminCartouche), cartouche.string());
  }

  bool demarrer() {
    programme_ = installation_.programme("chartsrv");
    if (!programme_->demarrer({})) return false;
    return support::attendre([] { return platform::find_window(sc::kTitre); });
  }

  // Started, its engine up (the first drawing analysed) and the picture
  // size set: ready for requests.
  bool demarrer_pret(int cx = 640, int cy = 480) {
    if (!demarrer()) return false;
    if (!support::attendre([this] { return lire("Debug") == sc::kDebugAnalyse; })) return false;
    ecrire("cx", std::to_string(cx));
    ecrire("cy", std::to_string(cy));
    return true;
  }

  support::Programme& programme() { return *programme_; }
  support::Installation& installation() { return installation_; }

  std::string alvoctl(const QStringList& arguments) {
    return support::executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), arguments, installation_.environnement());
  }
  void ecrire(const std::string& nom, const std::string& valeur) {
    alvoctl({"registre", QString::fromUtf8(sc::kCle.data(), sc::kCle.size()), "ALVO", QString::fromStdString(nom),
             QString::fromStdString(valeur)});
  }
  void ecrire_ailleurs(const std::string& section, const std::string& nom, const std::string& valeur) {
    alvoctl({"registre", QString::fromUtf8(sc::kCle.data(), sc::kCle.size()), QString::fromStdString(section),
             QString::fromStdString(nom), QString::fromStdString(valeur)});
  }
  // Empty when the value is absent.
  std::string lire(const std::string& nom) {
    try {
      auto v = alvoctl({"registre", QString::fromUtf8(sc::kCle.data(), sc::kCle.size()), "ALVO",
                        QString::fromStdString(nom)});
      if (!v.empty() && v.back() == '\n') v.pop_back();
      return v;
    } catch (const std::exception&) {
      return {};
    }
  }

  // A request as envoyer_requete writes it, the close message sent, and for a
  // drawing request the answer waited for. Returns "Retour".
  std::string requete(int code, const std::string& type, double lat, double lon,
                      const std::map<std::string, std::string>& autres = {}) {
    for (const auto& [n, v] : autres) ecrire(n, v);
    ecrire("Code", std::to_string(code));
    ecrire("Type", type);
    ecrire("Retour", "0");
    ecrire("Latitude", std::to_string(std::lround(lat * 100000)));
    ecrire("Longitude", std::to_string(std::lround(lon * 100000)));
    alvoctl({"send", QString::fromUtf8(sc::kTitre.data(), sc::kTitre.size()), "16"});
    if (type == "2") support::attendre([this] { return lire("Retour") != "0"; });
    return lire("Retour");
  }

  std::string fichier(const std::string& nom) const {
    std::ifstream in(installation_.donnees() / nom, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool fichier_existe(const std::string& nom) const { return std::filesystem::exists(installation_.donnees() / nom); }

  QImage image() const {
    const auto dossier = installation_.environnement().value("CORVEL_RUNTIME_DIR").toStdString();
    return QImage(QString::fromStdString(
        (std::filesystem::path(dossier) / (platform::encode_title(sc::kTitre) + std::string(sc::kSuffixeImage))).string()));
  }

 private:
  support::Installation installation_;
  std::unique_ptr<support::Programme> programme_;
};

}  // namespace corvel::test
