#pragma once
// The remote-assistance server, started at most once while alvo_exe runs and
// ended with it. It is our own child process (known by its pid, never looked
// for in the process list), on the current X display, guarded by a password
// made for this start alone and handed over in a file only the user can read,
// never on the command line where `ps` would show it. It takes one viewer.
// Nothing of the system is touched (no firewall rule, no setting).
#include <QProcess>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::aide {

class ErreurAssistance : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Eight characters from the system's secure random source, in an alphabet
// without look-alikes (0/O, 1/l/I), to be read out over the telephone. VNC
// keeps only the first eight characters of a password.
std::string mot_de_passe_aleatoire();

// x11vnc's options (the atelier's server gets the same): the display, the
// password file (first line), one viewer at a time, the server ending when
// that viewer leaves.
std::vector<std::string> arguments_serveur(std::string_view affichage, const std::filesystem::path& fichier);

// A file of the runtime folder holding the password, mode 0600, created anew
// (never through an existing file or link) and removed on destruction.
class FichierMotDePasse {
 public:
  FichierMotDePasse(const std::filesystem::path& dossier, std::string_view nom, std::string_view mot_de_passe);
  ~FichierMotDePasse();
  FichierMotDePasse(const FichierMotDePasse&) = delete;
  FichierMotDePasse& operator=(const FichierMotDePasse&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

class ServeurAssistance {
 public:
  // `dossier_runtime`: the user's private runtime folder (mode 0700).
  explicit ServeurAssistance(std::filesystem::path dossier_runtime);
  ~ServeurAssistance();  // the server ends with its owner
  ServeurAssistance(const ServeurAssistance&) = delete;
  ServeurAssistance& operator=(const ServeurAssistance&) = delete;

  bool actif() const;
  // Starts `programme` on `affichage` with a new password unless the server
  // still runs; returns the password in force. Throws ErreurAssistance when
  // there is no display or the program cannot be started.
  const std::string& demarrer(const std::filesystem::path& programme, std::string_view affichage);
  // Ends the server (asked, then forced after a few seconds) and removes its
  // password file. Nothing when it does not run.
  void arreter();

  qint64 pid() const { return processus_.processId(); }
  const std::string& mot_de_passe() const { return mot_de_passe_; }
  std::filesystem::path fichier_mot_de_passe() const { return fichier_ ? fichier_->chemin() : std::filesystem::path(); }

 private:
  std::filesystem::path dossier_runtime_;
  std::unique_ptr<FichierMotDePasse> fichier_;
  std::string mot_de_passe_;
  // Last: destroyed first, while what its finished() handler touches lives.
  QProcess processus_;
};

}  // namespace corvel::alvo::aide
