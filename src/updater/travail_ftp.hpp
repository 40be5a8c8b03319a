#pragma once
// The FTP session on its own thread, so that the window stays live while a
// server is slow or silent. Results come back as queued signals.
#include <QObject>
#include <QStringList>

#include <atomic>
#include <filesystem>

#include "updater/client_ftp.hpp"

namespace corvel::updater {

class TravailFtp : public QObject {
  Q_OBJECT

 public:
  TravailFtp(ReglagesFtp reglages, std::filesystem::path dossier_local);
  // Set from the window's thread: the operation under way gives up.
  void arreter() { arret_ = true; }

 public slots:
  void connecter();
  void deconnecter();

 signals:
  void journal(int message, const QString& detail);
  void connecte(bool oui);
  void liste(const QStringList& noms);
  // phase: 0 start, 1 under way, 2 end; total 0 when unknown.
  void progression(int phase, const QString& fichier, qint64 recu, qint64 total, double secondes);
  // An IssueConnexion.
  void connexion_terminee(int issue);
  void deconnexion_terminee();

 private:
  ReglagesFtp reglages_;
  std::filesystem::path dossier_local_;
  std::atomic<bool> arret_{false};
  ClientFtp client_;
};

}  // namespace corvel::updater
