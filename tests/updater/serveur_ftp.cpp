#include "serveur_ftp.hpp"

#include <QTcpServer>

#include <fstream>
#include <random>
#include <stdexcept>

namespace corvel::test {

namespace fs = std::filesystem;

namespace {

std::string aleatoire(std::size_t n) {
  static const char kLettres[] = "abcdefghijkmnpqrstuvwxyz23456789";
  std::random_device rd;
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += kLettres[rd() % (sizeof kLettres - 1)];
  return s;
}

}  // namespace

ServeurFtp::ServeurFtp(OptionsServeur options)
    : utilisateur_("u" + aleatoire(6)), mot_de_passe_("p" + aleatoire(14)) {
  QStringList arguments{QStringLiteral(CORVEL_SERVEUR_FTP), QStringLiteral("--racine"),
                        QString::fromStdString(racine().string())};
  if (options.debit > 0) arguments << QStringLiteral("--debit") << QString::number(options.debit);
  if (options.coupe > 0) arguments << QStringLiteral("--coupe") << QString::number(options.coupe);
  if (!options.tls.empty()) arguments << QStringLiteral("--tls") << QString::fromStdString(options.tls);
  if (options.muet) arguments << QStringLiteral("--muet");
  processus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  processus_.start(QStringLiteral("/usr/bin/python3"), arguments);
  if (!processus_.waitForStarted(10000)) throw std::runtime_error("python3 n'a pas démarré");
  processus_.write(QByteArray::fromStdString(utilisateur_ + "\n" + mot_de_passe_ + "\n"));
  processus_.closeWriteChannel();
  while (port_ == 0) {
    if (!processus_.canReadLine() && !processus_.waitForReadyRead(20000))
      throw std::runtime_error("le serveur FTP n'a pas donné son port");
    if (!processus_.canReadLine()) continue;
    const QByteArray ligne = processus_.readLine().trimmed();
    if (ligne.startsWith("PORT ")) port_ = ligne.mid(5).toInt();
  }
  fs::create_directories(racine() / "updater");
}

ServeurFtp::~ServeurFtp() {
  processus_.kill();
  processus_.waitForFinished(5000);
}

void ServeurFtp::deposer(const std::string& relatif, const std::string& contenu) const {
  const fs::path f = racine() / relatif;
  fs::create_directories(f.parent_path());
  std::ofstream(f, std::ios::binary) << contenu;
}

updater::ReglagesFtp ServeurFtp::reglages() const {
  updater::ReglagesFtp r;
  r.serveur = "127.0.0.1";
  r.port = port_;
  r.utilisateur = utilisateur_;
  r.mot_de_passe = mot_de_passe_;
  r.delai_connexion = 3;
  r.delai_reponse = 3;
  return r;
}

fs::path certificat(const fs::path& dossier) {
  const fs::path cle = dossier / "cle.pem", cert = dossier / "cert.pem", tout = dossier / "serveur.pem";
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                 "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", QString::fromStdString(cle.string()), "-out",
                 QString::fromStdString(cert.string())});
  if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
    throw std::runtime_error("openssl n'a pas fait le certificat");
  std::ofstream(tout) << std::ifstream(cert).rdbuf() << std::ifstream(cle).rdbuf();
  return tout;
}

int port_ferme() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  const int port = s.serverPort();
  s.close();
  return port;
}

}  // namespace corvel::test
