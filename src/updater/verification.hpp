#pragma once
// The updater's connection sequence, without a window: connect, change to
// the remote folder, list it, download the descriptor, then the analysis and
// the disconnection. Each failure is logged with its stage's message.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "updater/analyse.hpp"
#include "updater/client_ftp.hpp"

namespace corvel::updater {

class Observateur {
 public:
  virtual ~Observateur() = default;
  // Message `n` of the table; `detail` (possibly empty) says why, without
  // any credential.
  virtual void journal(int n, const std::string& detail) = 0;
  virtual void connecte(bool) {}
  virtual void liste(const std::vector<std::string>&) {}
  virtual void progression(const Progression&) {}
};

enum class IssueConnexion {
  Telecharge,      // the descriptor is in the local folder: analyse it
  PasDeMiseAJour,  // no descriptor in the remote folder
  Echec,           // logged; the session is closed
};

// Step by step as the stage numbers say; the descriptor is downloaded into
// `dossier_local` when the listing names it (anywhere in the listing). On
// success the session stays open for the disconnection.
IssueConnexion connecter(ClientFtp& client, const ReglagesFtp& reglages, const std::filesystem::path& dossier_local,
                         Observateur& o);

// Stage 6: closes the session and logs it.
void deconnecter(ClientFtp& client, Observateur& o);

// The installed version and whether a remote update is allowed: section
// "Sponsor" of the installation's "updater.ini".
struct VersionInstallee {
  std::string version = "Sans nom";
  std::string possible = "NON";
};
VersionInstallee lire_version(const std::filesystem::path& installation);

struct ResultatAnalyse {
  Statut statut = Statut::Depart;
  std::string offerte;
  std::string erreur;  // a descriptor that cannot be used: statut stays Depart
};
// Logs message 16 and reads the descriptor of `dossier_local`.
ResultatAnalyse analyser_descripteur(const std::filesystem::path& dossier_local, const VersionInstallee& v,
                                     Observateur& o);

}  // namespace corvel::updater
