/*
 * Performs a check without any window. connecter walks the FTP session through connection, folder,
 * listing and descriptor download, reporting each step to an Observateur, and deconnecter closes
 * it. The installed version is read from the installation's updater.ini, and the downloaded
 * descriptor is read and classified against it.
 */
#include "updater/verification.hpp"

#include <algorithm>

#include "platform/ini_file.hpp"
#include "updater/messages.hpp"

namespace corvel::updater {

namespace fs = std::filesystem;

IssueConnexion connecter(ClientFtp& client, const ReglagesFtp& reglages, const fs::path& dossier_local,
                         Observateur& o) {
  // etape follows the stage under way, so the catch logs the message of the stage that failed: an
  // ErreurFtp thrown by lister is logged as message 11.
  int etape = kEtapeConnexion;
  if (reglages.serveur.empty()) {
    // Fails before the client is used, so no connecte(false) is reported; the window resets its
    // picture itself on Echec.
    o.journal(kEtapeConnexion, "aucun serveur de mise à jour n'est réglé (registre, section Updater, Serveur)");
    return IssueConnexion::Echec;
  }
  try {
    client.connecter();
    etape = kEtapeDossier;
    client.verifier_dossier();
    o.journal(kMsgConnexionEffectuee, "");
    o.connecte(true);
    etape = kEtapeListe;
    const auto noms = client.lister();
    o.liste(noms);
    o.journal(kMsgListeRecue, "");
    // The descriptor must match an entry of the listing exactly.
    if (std::find(noms.begin(), noms.end(), kDescripteur) == noms.end()) {
      o.journal(kMsgPasDeMiseAJour, "");
      // The session is left open here, as on a download.
      return IssueConnexion::PasDeMiseAJour;
    }
    etape = kEtapeTelechargement;
    client.telecharger(kDescripteur, dossier_local / kDescripteur,
                       [&o](const Progression& p) { o.progression(p); });
    o.journal(kMsgFichierRecupere, "");
    return IssueConnexion::Telecharge;
  } catch (const ErreurFtp& e) {
    // Closed before logging, so the session ends whatever stage failed; exceptions other than
    // ErreurFtp pass through uncaught.
    client.fermer();
    o.journal(etape, e.what());
    o.connecte(false);
    return IssueConnexion::Echec;
  }
}

void deconnecter(ClientFtp& client, Observateur& o) {
  client.fermer();
  o.connecte(false);
  o.journal(kMsgDeconnexionEffectuee, "");
}

VersionInstallee lire_version(const fs::path& installation) {
  const platform::IniFile ini(installation / "updater.ini");
  VersionInstallee v;
  // A missing file, section or key keeps "Sans nom" and "NON".
  v.version = ini.read_string("Sponsor", "Version", v.version);
  v.possible = ini.read_string("Sponsor", "Possible", v.possible);
  return v;
}

ResultatAnalyse analyser_descripteur(const fs::path& dossier_local, const VersionInstallee& v, Observateur& o) {
  o.journal(kMsgAnalyse, "");
  ResultatAnalyse r;
  try {
    r.offerte = premiere_ligne(dossier_local / kDescripteur);
    r.statut = analyser(r.offerte, v.version, v.possible);
  } catch (const ErreurDescripteur& e) {
    r.erreur = e.what();
    // A descriptor that cannot be used is logged under message 5, the download stage, and the
    // status stays Depart.
    o.journal(kEtapeTelechargement, r.erreur);
  }
  return r;
}

}  // namespace corvel::updater
