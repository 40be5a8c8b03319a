/*
 * Runs the window-less update check. A collecting observer gathers every log line and the latest
 * message. The connection outcome decides whether a downloaded descriptor is analysed against the
 * installed version, and the result becomes text on one of the two streams plus an exit code. The
 * FTP client lives in an inner scope, so it is destroyed before the log is written. The log is
 * saved whatever the outcome; a failed save only adds a line on the error stream and leaves the
 * code unchanged.
 */
#include "updater/verifier.hpp"

#include <QDateTime>
#include <QStringList>

#include <ostream>

#include "updater/journal.hpp"
#include "updater/messages.hpp"
#include "updater/verification.hpp"

namespace corvel::updater {

namespace {

// Observer that keeps each journal entry twice: as a timestamped line for the saved log, and as
// readable text so a failed connection can be reported.
class Collecte : public Observateur {
 public:
  void journal(int n, const std::string& detail) override {
    lignes << ligne_journal(QDateTime::currentDateTime(), n, detail);
    // Replaced on each call, so it holds only the most recent event; with a non-empty detail it
    // reads as the message text, " : ", then the detail.
    dernier = std::string(message(n));
    if (!detail.empty()) dernier += " : " + detail;
  }
  QStringList lignes;
  std::string dernier;
};

}  // namespace

int verifier(const ReglagesFtp& reglages, const std::filesystem::path& installation,
             const std::filesystem::path& dossier_local, std::ostream& sortie, std::ostream& erreurs) {
  Collecte o;
  const auto version = lire_version(installation);
  // The Echec and Depart paths never assign code, so they return kCodeEchec (1).
  int code = kCodeEchec;
  {
    // The client is scoped to this block, so it is gone before the journal is saved below.
    ClientFtp client(reglages);
    switch (connecter(client, reglages, dossier_local, o)) {
      case IssueConnexion::Echec:
        erreurs << o.dernier << '\n';
        break;
      case IssueConnexion::PasDeMiseAJour:
        // Nothing offered: the installation has nothing newer to take.
        sortie << message(kMsgPasDeMiseAJour) << '\n';
        code = kCodeAJour;
        // Disconnecting also reports through o, so its lines reach the saved journal.
        deconnecter(client, o);
        break;
      case IssueConnexion::Telecharge: {
        // Reads the descriptor downloaded into dossier_local and compares it with the installed
        // version; the client is released right after, whatever the status.
        const auto r = analyser_descripteur(dossier_local, version, o);
        deconnecter(client, o);
        switch (r.statut) {
          case Statut::AJour:
            sortie << "Votre logiciel Alvo est à jour (" << r.offerte << ")\n";
            code = kCodeAJour;
            break;
          case Statut::Disponible:
            sortie << "Mise à jour disponible : " << r.offerte << '\n';
            code = kCodeDisponible;
            break;
          case Statut::Impossible:
            sortie << "La mise à jour à distance est impossible (version offerte : " << r.offerte << ")\n";
            code = kCodeImpossible;
            break;
          // The analysis could not run: its reason goes to the error stream and the code stays
          // kCodeEchec.
          case Statut::Depart:
            erreurs << r.erreur << '\n';
            break;
        }
        break;
      }
    }
  }
  // Written after the client's scope, so lines logged while disconnecting are included.
  if (!enregistrer_journal(o.lignes, dossier_local / kFichierJournal))
    erreurs << "Journal non enregistré : " << (dossier_local / kFichierJournal).string() << '\n';
  return code;
}

}  // namespace corvel::updater
