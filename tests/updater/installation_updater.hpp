#pragma once
// An installation the updater finds: a folder "alvo" holding the program
// "alvo", named by the registry value "ALVO DIR" of a registry of its own
// (CORVEL_CONFIG_HOME of this process and of the programs it starts), with
// its "updater.ini"; a data folder apart, the current directory of the updater.
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ini_file.hpp"
#include "platform/registry.hpp"
#include "serveur_ftp.hpp"
#include "shared/registre.hpp"
#include "temp_dir.hpp"

namespace corvel::test {

class InstallationUpdater {
 public:
  InstallationUpdater() {
    namespace fs = std::filesystem;
    fs::create_directories(alvo() / "bd");
    fs::create_directories(ici());
    std::ofstream(alvo() / "alvo") << "#!/bin/sh\n";
    fs::permissions(alvo() / "alvo", fs::perms::owner_all);
    const char* ancien = std::getenv("CORVEL_CONFIG_HOME");
    if (ancien) ancien_ = ancien;
    ::setenv("CORVEL_CONFIG_HOME", (racine_.path() / "config").c_str(), 1);
    registre().write_string(platform::kKeyCorvel, shared::kSectionRacine, shared::kValeurDossierAlvo, alvo().string());
  }
  ~InstallationUpdater() {
    if (ancien_)
      ::setenv("CORVEL_CONFIG_HOME", ancien_->c_str(), 1);
    else
      ::unsetenv("CORVEL_CONFIG_HOME");
  }

  std::filesystem::path alvo() const { return racine_.path() / "bateau" / "alvo"; }
  std::filesystem::path ici() const { return racine_.path() / "donnees"; }
  platform::Registry registre() const { return platform::Registry(racine_.path() / "config" / "registry.db"); }

  void version(const std::string& version, const std::string& possible) const {
    platform::IniFile ini(alvo() / "updater.ini");
    ini.write_string("Sponsor", "Version", version);
    ini.write_string("Sponsor", "Possible", possible);
  }
  // The settings of `r` written as the user's registry values.
  void reglages(const updater::ReglagesFtp& r) const {
    auto reg = registre();
    const auto k = platform::kKeyCorvel;
    reg.write_string(k, updater::kSectionUpdater, "Serveur", r.serveur);
    reg.write_integer(k, updater::kSectionUpdater, "Port", r.port);
    reg.write_string(k, updater::kSectionUpdater, "Utilisateur", r.utilisateur);
    reg.write_string(k, updater::kSectionUpdater, "MotDePasse", r.mot_de_passe);
    reg.write_integer(k, updater::kSectionUpdater, "DelaiConnexion", r.delai_connexion);
    reg.write_integer(k, updater::kSectionUpdater, "DelaiReponse", r.delai_reponse);
    if (!r.web.empty()) reg.write_string(k, updater::kSectionUpdater, "Web", r.web);
  }

 private:
  TempDir racine_;
  std::optional<std::string> ancien_;
};

}  // namespace corvel::test
