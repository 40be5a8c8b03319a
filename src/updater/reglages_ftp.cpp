/*
 * Reads ReglagesFtp with three levels for each name: the registry value wins, the defaults file
 * fills what the registry lacks, and the struct's own value or an empty string fills what both
 * lack.
 */
#include "updater/reglages_ftp.hpp"

#include <algorithm>

#include "platform/ini_file.hpp"
#include "platform/registry.hpp"

namespace corvel::updater {

namespace {

struct Lecteur {
  const platform::Registry& registre;
  const platform::IniFile defauts;

  // The file's value is passed as the registry's fallback, so the file is consulted for every name
  // even when the registry has it.
  std::string texte(std::string_view nom, std::string_view repli) const {
    return registre.read_string(platform::kKeyCorvel, kSectionUpdater, nom,
                                defauts.read_string(kSectionUpdater, nom, repli));
  }
  int entier(std::string_view nom, int repli) const {
    return registre.read_integer(platform::kKeyCorvel, kSectionUpdater, nom,
                                 defauts.read_integer(kSectionUpdater, nom, repli));
  }
};

}  // namespace

ReglagesFtp lire_reglages(const platform::Registry& registre, const std::filesystem::path& defauts) {
  const Lecteur l{registre, platform::IniFile(defauts)};
  ReglagesFtp r;
  r.serveur = l.texte("Serveur", "");
  // For port, folder and mask, the struct's defaults (21, /updater, *.updater) are the last
  // fallback; server, user, password, web page and certificate fall back to empty.
  r.port = l.entier("Port", r.port);
  r.utilisateur = l.texte("Utilisateur", "");
  r.mot_de_passe = l.texte("MotDePasse", "");
  r.dossier = l.texte("Dossier", r.dossier);
  r.masque = l.texte("Masque", r.masque);
  r.web = l.texte("Web", "");
  // Any non-zero integer turns TLS on; a missing value means off.
  r.tls = l.entier("TLS", 0) != 0;
  r.certificat = l.texte("Certificat", "");
  // A zero or negative delay would mean "wait for ever" to libcurl.
  r.delai_connexion = std::max(1, l.entier("DelaiConnexion", r.delai_connexion));
  // Worked number: a DelaiReponse of 0 or -5 becomes 1 second.
  r.delai_reponse = std::max(1, l.entier("DelaiReponse", r.delai_reponse));
  return r;
}

}  // namespace corvel::updater
