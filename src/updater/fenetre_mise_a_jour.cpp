/*
 * Builds the update window and drives a TravailFtp worker that lives on the window's own thread
 * fil_. Clicks on the connection group, its picture or the status memo become queued calls to the
 * worker. The worker's signals come back to update the picture, the log, the listing and the
 * transfer panel. occupe_ is set before each queued connection or disconnection and cleared only
 * when the worker reports the end, so one operation runs at a time. After a download the window
 * waits kDelaiAnalyseMs, analyses the descriptor, shows the status and disconnects.
 */
#include "updater/fenetre_mise_a_jour.hpp"

#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"
#include "updater/journal.hpp"
#include "updater/messages.hpp"
#include "updater/travail_ftp.hpp"

namespace corvel::updater {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The installation's picture, or a plain lamp when it is missing.
QPixmap image(const fs::path& installation, const char* nom, const QColor& repli) {
  QPixmap p;
  // The picture is looked up under bd/ of the installation; a failed load falls through to a drawn
  // 48x48 transparent square with a circle of the given colour, 4 px in from each edge.
  const auto fichier = platform::resolve_path(installation, std::string("bd/") + nom);
  if (p.load(QString::fromStdString(fichier.string()))) return p;
  p = QPixmap(48, 48);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(repli);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawEllipse(4, 4, 40, 40);
  return p;
}

QString taille_octets(qint64 recu, qint64 max) {
  return QString::number(recu) + QStringLiteral(" / ") + QString::number(max) + QStringLiteral(" octets");
}

bool adresse_web(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }

}  // namespace

FenetreMiseAJour::FenetreMiseAJour(ReglagesFtp reglages, fs::path installation, fs::path dossier_local)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      reglages_(std::move(reglages)),
      installation_(std::move(installation)),
      dossier_local_(std::move(dossier_local)) {
  version_ = lire_version(installation_);
  // Both pictures must exist before construire, which puts the disconnected one on the label.
  image_connecte_ = image(installation_, "i1.bmp", QColor(0, 170, 0));
  image_deconnecte_ = image(installation_, "i2.bmp", QColor(200, 0, 0));
  construire();

  // The worker has no parent so it can be moved to fil_; from then its slots run on fil_, and each
  // signal connected below reaches this window as a queued call on the window's thread.
  travail_ = new TravailFtp(reglages_, dossier_local_);
  travail_->moveToThread(&fil_);
  // The worker is never deleted by the window: ending fil_ in the destructor schedules its
  // deletion.
  connect(&fil_, &QThread::finished, travail_, &QObject::deleteLater);
  connect(travail_, &TravailFtp::journal, this, &FenetreMiseAJour::journaliser);
  connect(travail_, &TravailFtp::connecte, this, &FenetreMiseAJour::montrer_connexion);
  connect(travail_, &TravailFtp::liste, this, [this](const QStringList& noms) {
    liste_->clear();
    liste_->addItems(noms);
  });
  connect(travail_, &TravailFtp::progression, this, &FenetreMiseAJour::progression);
  connect(travail_, &TravailFtp::connexion_terminee, this, &FenetreMiseAJour::connexion_terminee);
  connect(travail_, &TravailFtp::deconnexion_terminee, this, [this] { occupe_ = false; });
  // Started after every connection is made, so no early signal of the worker is lost.
  fil_.start();
}

FenetreMiseAJour::~FenetreMiseAJour() {
  // The stop flag makes a connection under way give up, so quit and wait below do not block for a
  // whole server timeout before the window's members are destroyed.
  if (travail_) travail_->arreter();
  fil_.quit();
  fil_.wait();
}

void FenetreMiseAJour::construire() {
  setWindowTitle(QStringLiteral("Mise à jour Alvo"));
  setFixedSize(640, 232);
  if (const auto* ecran = QGuiApplication::primaryScreen()) {
    const auto zone = ecran->availableGeometry();
    // Centres the fixed 640x232 frame on the primary screen's free area; with no screen it stays
    // where Qt puts it.
    move(zone.center() - rect().center());
  }

  connexion_ = new QGroupBox(QStringLiteral("Connexion"), this);
  connexion_->setObjectName(QStringLiteral("Connexion"));
  connexion_->setGeometry(8, 4, 130, 112);
  connexion_->setCursor(Qt::PointingHandCursor);
  // The group, its label and the memo's viewport all route clicks to eventFilter; a QTextEdit gets
  // its mouse events on the viewport, not on itself.
  connexion_->installEventFilter(this);
  image_ = new QLabel(connexion_);
  image_->setObjectName(QStringLiteral("Image"));
  image_->setGeometry(10, 22, 110, 82);
  image_->setAlignment(Qt::AlignCenter);
  image_->setPixmap(image_deconnecte_);
  image_->installEventFilter(this);

  memo_statut_ = new QTextEdit(this);
  memo_statut_->setObjectName(QStringLiteral("Memo2"));
  memo_statut_->setReadOnly(true);
  memo_statut_->setGeometry(146, 8, 486, 92);
  memo_statut_->viewport()->installEventFilter(this);
  montrer_statut(Statut::Depart, {});

  memo_journal_ = new QPlainTextEdit(this);
  memo_journal_->setObjectName(QStringLiteral("Journal"));
  memo_journal_->setReadOnly(true);
  memo_journal_->setGeometry(8, 122, 300, 102);

  transfert_ = new QGroupBox(QStringLiteral("Téléchargement du serveur vers le poste local"), this);
  transfert_->setObjectName(QStringLiteral("Transfert"));
  transfert_->setGeometry(316, 106, 316, 118);
  barre_ = new QProgressBar(transfert_);
  barre_->setObjectName(QStringLiteral("Progression"));
  barre_->setGeometry(8, 22, 300, 20);
  barre_->setRange(0, 100);
  barre_->setValue(0);
  memo_transfert_ = new QPlainTextEdit(transfert_);
  memo_transfert_->setObjectName(QStringLiteral("MemoTransfert"));
  memo_transfert_->setReadOnly(true);
  memo_transfert_->setGeometry(8, 48, 300, 62);

  // The page of pending messages, kept hidden: the listing, its mask and the
  // settings the connection uses (password masked).
  messages_ = new QWidget(this);
  messages_->setObjectName(QStringLiteral("MessagesEnAttente"));
  messages_->setWindowTitle(QStringLiteral("Messages en attente"));
  messages_->hide();
  auto* actualiser = new QPushButton(QStringLiteral("Actualiser"), messages_);
  actualiser->setObjectName(QStringLiteral("Actualiser"));
  connect(actualiser, &QPushButton::clicked, this, [this] {
    // Refresh starts a connection only when disconnected and idle; otherwise the click does
    // nothing.
    if (!connecte() && !occupe_) basculer_connexion();
  });
  liste_ = new QListWidget(messages_);
  liste_->setObjectName(QStringLiteral("Liste"));
  masque_ = new QLineEdit(q(reglages_.masque), messages_);
  masque_->setObjectName(QStringLiteral("Masque"));
  masque_->setReadOnly(true);
  for (const auto& [nom, valeur] : {std::pair{"Serveur", reglages_.serveur}, std::pair{"Utilisateur", reglages_.utilisateur},
                                    std::pair{"MotDePasse", reglages_.mot_de_passe}, std::pair{"Dossier", reglages_.dossier}}) {
    auto* champ = new QLineEdit(q(valeur), messages_);
    champ->setObjectName(QString::fromLatin1(nom));
    champ->setReadOnly(true);
    // Every field is read-only and named after its setting; only the password is shown masked.
    if (std::string_view(nom) == "MotDePasse") champ->setEchoMode(QLineEdit::Password);
  }
}

bool FenetreMiseAJour::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    // Returning true swallows the release, so the clicked widget never handles it as well.
    if (objet == connexion_ || objet == image_) {
      basculer_connexion();
      return true;
    }
    if (objet == memo_statut_->viewport()) {
      clic_statut();
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

void FenetreMiseAJour::journaliser(int message, const QString& detail) {
  const QString ligne = ligne_journal(QDateTime::currentDateTime(), message, detail.toStdString());
  // Each line is kept twice: in journal_ for the file written at close, and in the visible log.
  journal_ << ligne;
  memo_journal_->appendPlainText(ligne);
}

void FenetreMiseAJour::montrer_connexion(bool oui) {
  // tag_image_ is the window's only record of the connection state; connecte() and
  // basculer_connexion read it.
  tag_image_ = oui ? 1 : 0;
  image_->setPixmap(oui ? image_connecte_ : image_deconnecte_);
}

void FenetreMiseAJour::basculer_connexion() {
  // One operation at a time: a click during one is not a new request.
  if (occupe_) return;
  occupe_ = true;
  // The tag turns 1 before the worker answers; a failed connection puts it back to 0 through
  // connexion_terminee.
  if (tag_image_ == 0) {
    tag_image_ = 1;
    QMetaObject::invokeMethod(travail_, &TravailFtp::connecter, Qt::QueuedConnection);
  } else {
    // Reached when connected, for example after PasDeMiseAJour, which leaves the session open.
    deconnecter();
  }
}

void FenetreMiseAJour::deconnecter() {
  occupe_ = true;
  // The picture and tag turn disconnected at once, while occupe_ stays true until
  // deconnexion_terminee clears it.
  montrer_connexion(false);
  QMetaObject::invokeMethod(travail_, &TravailFtp::deconnecter, Qt::QueuedConnection);
}

void FenetreMiseAJour::connexion_terminee(int issue) {
  switch (IssueConnexion(issue)) {
    case IssueConnexion::Telecharge:
      // occupe_ stays true through the delay and the analysis; analyser ends in deconnecter, whose
      // completion clears it.
      QTimer::singleShot(kDelaiAnalyseMs, this, &FenetreMiseAJour::analyser);
      return;
    case IssueConnexion::PasDeMiseAJour:
      // The worker has already shown the connected picture and left the session open, so the next
      // click disconnects.
      occupe_ = false;
      return;
    case IssueConnexion::Echec:
      // The worker closed the session itself; this also resets the tag when the failure came
      // before any connecte signal, as with no server set.
      montrer_connexion(false);
      occupe_ = false;
      return;
  }
}

namespace {
// Adapts a callable to Observateur for journal only; the other notifications keep their empty
// defaults.
class JournalFenetre : public Observateur {
 public:
  explicit JournalFenetre(std::function<void(int, const std::string&)> f) : f_(std::move(f)) {}
  void journal(int n, const std::string& d) override { f_(n, d); }

 private:
  std::function<void(int, const std::string&)> f_;
};
}  // namespace

void FenetreMiseAJour::analyser() {
  JournalFenetre o([this](int n, const std::string& d) { journaliser(n, q(d)); });
  const auto r = analyser_descripteur(dossier_local_, version_, o);
  // On a descriptor error the status stays as it was and the bar is untouched, but the session is
  // still closed below.
  if (r.erreur.empty()) {
    montrer_statut(r.statut, r.offerte);
    barre_->setRange(0, 100);
    barre_->setValue(100);
  }
  deconnecter();
}

void FenetreMiseAJour::montrer_statut(Statut s, const std::string& offerte) {
  statut_ = s;
  QStringList lignes;
  const std::string web = reglages_.web.empty() ? std::string("(adresse du site non réglée)") : reglages_.web;
  for (const auto& l : lignes_statut(s, offerte, web)) lignes << q(l);
  memo_statut_->setPlainText(lignes.join(QLatin1Char('\n')));
  // The hand cursor tells that a click acts; in Depart clic_statut does nothing, so the text
  // cursor stays.
  memo_statut_->viewport()->setCursor(s == Statut::Depart ? Qt::IBeamCursor : Qt::PointingHandCursor);
  if (s == Statut::Disponible) {
    // The instructions take the room of the connection group and the log.
    connexion_->hide();
    memo_journal_->hide();
    const QRect g = memo_statut_->geometry();
    // Worked numbers from the start layout (146,8,486,92): the memo becomes x 8, width 559, height
    // 426, so its bottom is 433, the transfer group moves to y 441 and the window height to
    // 441+117+9 = 567; the width stays 640 since 566+9 is less.
    memo_statut_->setGeometry(8, g.top(), g.width() + 73, g.height() + 334);
    transfert_->move(transfert_->x(), memo_statut_->geometry().bottom() + 8);
    setFixedSize(std::max(width(), memo_statut_->geometry().right() + 9),
                 transfert_->geometry().bottom() + 9);
  }
}

void FenetreMiseAJour::clic_statut() {
  switch (statut_) {
    case Statut::Impossible:
    case Statut::Disponible:
      // Only an http or https address is opened; otherwise the window logs it and stays open and
      // connected.
      if (adresse_web(reglages_.web)) {
        platform::open_document(reglages_.web);
        emit page_ouverte(q(reglages_.web));
      } else {
        journaliser(kEtapeConnexion, QStringLiteral("adresse du site de mise à jour non réglée (Web)"));
        return;
      }
      // Closing the session first keeps the window from leaving an open server connection behind.
      if (tag_image_ == 1) deconnecter();
      close();
      return;
    case Statut::AJour:
      // A new check or a disconnection, as the tag decides.
      basculer_connexion();
      return;
    case Statut::Depart:
      return;
  }
}

void FenetreMiseAJour::progression(int phase, const QString& fichier, qint64 recu, qint64 total,
                                   double secondes) {
  switch (Progression::Phase(phase)) {
    case Progression::Phase::Debut:
      // max_ keeps the largest total seen in this transfer, so a later report with a smaller or
      // zero total does not shrink the bar's base.
      max_ = std::max(max_, total);
      memo_transfert_->setPlainText(fichier + QStringLiteral("\n0.00 Kb/s\n") + taille_octets(0, max_));
      barre_->setRange(0, 100);
      barre_->setValue(0);
      return;
    case Progression::Phase::Cours: {
      max_ = std::max(max_, total);
      // Rate in Kb/s from all bytes received over elapsed seconds: 512000 bytes in 4 s gives
      // 125.00.
      const QString debit = secondes > 0 ? QString::number(double(recu) / 1024.0 / secondes, 'f', 2)
                                         : QStringLiteral("0.00");
      memo_transfert_->setPlainText(fichier + QLatin1Char('\n') + debit + QStringLiteral(" Kb/s\n") +
                                    taille_octets(recu, max_));
      if (max_ > 0) {
        barre_->setRange(0, 100);
        // Worked number: 512000 of 1024000 bytes rounds to 50.
        barre_->setValue(int(std::lround(double(recu) / double(max_) * 100.0)));
      } else {
        barre_->setRange(0, 0);  // size unknown: a busy bar, never a division by zero
      }
      return;
    }
    case Progression::Phase::Fin:
      // An empty file name clears the panel instead of showing a bare "Transfert Complet : ".
      memo_transfert_->setPlainText(fichier.isEmpty() ? QString() : QStringLiteral("Transfert Complet : ") + fichier);
      barre_->setRange(0, 100);
      barre_->setValue(100);
      // Reset so the next transfer's Debut starts from its own total.
      max_ = 0;
      return;
  }
}

void FenetreMiseAJour::closeEvent(QCloseEvent* e) {
  if (travail_) travail_->arreter();
  // The log is written into the local folder the window was given, replacing the whole file; the
  // result of the save is not checked.
  enregistrer_journal(journal_, dossier_local_ / kFichierJournal);
  e->accept();
}

}  // namespace corvel::updater
