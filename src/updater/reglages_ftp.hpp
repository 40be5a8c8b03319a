#pragma once
// Where and how the updater reaches the update server. Every value is a
// setting of the user's registry (key "Software\Corvel", section "Updater");
// a value missing there is taken from the installation's defaults file
// "reglages_updater.ini" (same section and names), shipped with the
// installation and never part of the program.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvel::platform {
class Registry;
}

namespace corvel::updater {

inline constexpr std::string_view kSectionUpdater = "Updater";
inline constexpr std::string_view kFichierDefauts = "reglages_updater.ini";

struct ReglagesFtp {
  std::string serveur;
  int port = 21;
  std::string utilisateur;
  std::string mot_de_passe;
  std::string dossier = "/updater";
  std::string masque = "*.updater";
  std::string web;  // the maker's update page
  // Explicit TLS on the control and data connections ("TLS" = 1), checked
  // against the system's authorities or the file "Certificat".
  bool tls = false;
  std::string certificat;
  // Seconds allowed to reach the server and have it answer, and without a
  // single byte received during a transfer.
  int delai_connexion = 20;
  int delai_reponse = 30;
};

// The registry's values over the defaults file's (`defauts` may be absent).
ReglagesFtp lire_reglages(const platform::Registry& registre, const std::filesystem::path& defauts);

}  // namespace corvel::updater
