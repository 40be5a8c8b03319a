#pragma once
// The local FTP server of the updater's tests (serveur_ftp.py under the
// system's python, which has pyftpdlib): a user and password made here and
// given on its standard input, a port chosen by the system.
#include <QProcess>

#include <filesystem>
#include <string>

#include "temp_dir.hpp"
#include "updater/reglages_ftp.hpp"

namespace corvel::test {

struct OptionsServeur {
  int debit = 0;          // bytes a second, 0 unthrottled
  int coupe = 0;          // a download stops after this many bytes
  std::string tls;        // certificate and key file: explicit TLS
  bool muet = false;      // accepts and never answers
};

class ServeurFtp {
 public:
  explicit ServeurFtp(OptionsServeur options = {});
  ~ServeurFtp();
  ServeurFtp(const ServeurFtp&) = delete;
  ServeurFtp& operator=(const ServeurFtp&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& racine() const { return racine_.path(); }
  const std::string& utilisateur() const { return utilisateur_; }
  const std::string& mot_de_passe() const { return mot_de_passe_; }
  qint64 pid() const { return processus_.processId(); }

  // Writes a file below the served folder ("updater/fich.updater").
  void deposer(const std::string& relatif, const std::string& contenu) const;
  // Settings that reach this server as its user, short delays.
  updater::ReglagesFtp reglages() const;

 private:
  TempDir racine_;
  std::string utilisateur_, mot_de_passe_;
  QProcess processus_;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 (key and certificate in one file), made with openssl.
std::filesystem::path certificat(const std::filesystem::path& dossier);

// A port on 127.0.0.1 where nothing listens.
int port_ferme();

}  // namespace corvel::test
