#pragma once
// The window "Mise à jour Alvo": the connection toggle with its picture, the
// status memo and its state tag, the dated log, the transfer panel, and the
// hidden "Messages en attente" page (listing, mask, settings).
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "updater/analyse.hpp"
#include "updater/reglages_ftp.hpp"
#include "updater/verification.hpp"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace corvel::updater {

class TravailFtp;

class FenetreMiseAJour : public QWidget {
  Q_OBJECT

 public:
  // `installation`: pictures and updater.ini; `dossier_local`: descriptor and log.
  FenetreMiseAJour(ReglagesFtp reglages, std::filesystem::path installation, std::filesystem::path dossier_local);
  ~FenetreMiseAJour() override;

  Statut statut() const { return statut_; }
  bool connecte() const { return tag_image_ == 1; }
  // True while the worker runs a connection or a disconnection.
  bool occupe() const { return occupe_; }
  const QStringList& lignes_journal() const { return journal_; }

  // What a click on the "Connexion" group or its picture does.
  void basculer_connexion();
  // What a click on the status memo does.
  void clic_statut();

  // Delay between the download and the analysis.
  static constexpr int kDelaiAnalyseMs = 1000;

 signals:
  // The maker's page was asked for (tags 1 and 3), with the address opened.
  void page_ouverte(const QString& adresse);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void construire();
  void journaliser(int message, const QString& detail);
  void montrer_connexion(bool oui);
  void montrer_statut(Statut s, const std::string& offerte);
  void progression(int phase, const QString& fichier, qint64 recu, qint64 total, double secondes);
  void connexion_terminee(int issue);
  void analyser();
  void deconnecter();

  ReglagesFtp reglages_;
  std::filesystem::path installation_, dossier_local_;
  VersionInstallee version_;
  QPixmap image_connecte_, image_deconnecte_;
  int tag_image_ = 0;
  Statut statut_ = Statut::Depart;
  bool occupe_ = false;
  qint64 max_ = 0;
  QStringList journal_;

  QThread fil_;
  TravailFtp* travail_ = nullptr;  // lives on fil_, deleted when it ends

  QGroupBox* connexion_ = nullptr;
  QLabel* image_ = nullptr;
  QTextEdit* memo_statut_ = nullptr;
  QPlainTextEdit* memo_journal_ = nullptr;
  QGroupBox* transfert_ = nullptr;
  QProgressBar* barre_ = nullptr;
  QPlainTextEdit* memo_transfert_ = nullptr;
  QWidget* messages_ = nullptr;
  QListWidget* liste_ = nullptr;
  QLineEdit* masque_ = nullptr;
};

}  // namespace corvel::updater
