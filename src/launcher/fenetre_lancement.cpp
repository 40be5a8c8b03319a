/*
 * Builds the launcher window and runs its four actions. The window has a fixed size and stays on
 * top. On its first show it is placed on its screen; after kDelaiDepartMs a repeating timer moves
 * the two title halves apart kPasPixels at a time until the left one has passed x -170, then hides
 * them and shows the buttons beneath. Launching, restoring routes and marks from a removable
 * volume, and starting restauration_bases close the window once something was started, while
 * putting a damaged table back leaves it open. Message boxes, the source folder and the copy
 * choice go through settable functions, with real dialogs when none is set.
 */
#include "launcher/fenetre_lancement.hpp"

#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "launcher/lancement.hpp"
#include "launcher/placement.hpp"
#include "launcher/restauration.hpp"
#include "launcher/volumes.hpp"
#include "platform/bus_client.hpp"
#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"

namespace corvel::launcher {

namespace fs = std::filesystem;

namespace {

// Shown line by line in a read-only memo with wrapping off, so each entry stays one visual line
// with its spacing.
const char* const kAvertissement[] = {
    "  Aucun  service  hydrographique  officiel  n'a vérifié les informations  ",
    "contenues  dans  ce document et ne peut être tenu responsable de ",
    "la fidélité de leur reproduction ou de toute modification ultérieure.",
    "  La   possession   de   ce  document   n'exonère  pas  de l'obligation",
    "d'utiliser   les   documents   nautiques   appropriés   prévus   par   les ",
    "réglements nationaux ou internationaux.",
};

QString q(const std::string& s) { return QString::fromStdString(s); }

// The user picks the backup's folder on a removable volume; none mounted
// is said by an empty list.
std::optional<fs::path> choisir_sur_volume(QWidget* parent, const std::vector<fs::path>& volumes) {
  // volumes.front() is only the dialog's starting folder; the caller returns before this when the
  // list is empty.
  const QString choisi = QFileDialog::getExistingDirectory(
      parent, QStringLiteral("Dossier de la sauvegarde des routes et des marques"), q(volumes.front().string()));
  if (choisi.isEmpty()) return std::nullopt;
  return fs::path(choisi.toStdString());
}

bool contient_sauvegarde(const fs::path& source) {
  std::error_code ec;
  // Either file is enough; the error_code overload makes an unreadable path count as absent
  // instead of throwing.
  for (const char* nom : {"routes.db", "mark.db"})
    if (fs::is_regular_file(platform::resolve_path(source, nom), ec)) return true;
  return false;
}

}  // namespace

FenetreLancement::FenetreLancement(fs::path dossier, platform::ProgramSearch recherche)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      dossier_(std::move(dossier)),
      recherche_(std::move(recherche)) {
  setWindowTitle(QStringLiteral("Lancement logiciel Alvo"));
  // The hard-coded geometries below assume this 361 × 263 client area.
  setFixedSize(361, 263);
  construire(preparer_sponsor(dossier_));
  depart_.setSingleShot(true);
  depart_.setInterval(kDelaiDepartMs);
  glissement_.setInterval(kPasMs);
  // The single-shot start timer fires once and only starts the repeating slide timer.
  connect(&depart_, &QTimer::timeout, this, [this] { glissement_.start(); });
  connect(&glissement_, &QTimer::timeout, this, &FenetreLancement::glisser_un_pas);
}

void FenetreLancement::construire(const TextesSponsor& t) {
  const char* noms[] = {"Label1", "Label2", "Label3"};
  const std::string* textes[] = {&t.texte1, &t.texte2, &t.version};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(q(*textes[i]), this);
    l->setObjectName(QString::fromLatin1(noms[i]));
    // Labels stacked 17 px apart from y 4: at 4, 21 and 38.
    l->setGeometry(8, 4 + 17 * i, 345, 16);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  }

  // The buttons sit under the title halves and show once these have slid away.
  const char* legendes[] = {"Lancer le logiciel Alvo", "Restaurer les routes et les marques a partir d'une clef USB",
                            "Quitter", "Restaurer les bases de données"};
  for (int i = 0; i < 4; ++i) {
    boutons_[i] = new QPushButton(QString::fromUtf8(legendes[i]), this);
    boutons_[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    // Buttons at y 58, 82, 106 and 130, all inside the band 56–156 the halves cover, so they stay
    // under them until the slide ends.
    boutons_[i]->setGeometry(8, 58 + 24 * i, 345, 22);
    QFont f = boutons_[i]->font();
    f.setPointSizeF(8);
    boutons_[i]->setFont(f);
    boutons_[i]->hide();
  }
  connect(boutons_[0], &QPushButton::clicked, this, &FenetreLancement::lancer);
  connect(boutons_[1], &QPushButton::clicked, this, &FenetreLancement::restaurer_routes_marques);
  connect(boutons_[2], &QPushButton::clicked, this, &QWidget::close);
  connect(boutons_[3], &QPushButton::clicked, this, &FenetreLancement::restaurer_bases);

  // Each half is 175 px wide: the left one at x 2 with right-aligned text, the right one at x 177
  // with left-aligned text, so "ALVO" and "-3G" meet at the middle of the window.
  auto moitie = [this](const char* panel, const char* label, const char* texte, int gauche, Qt::Alignment a) {
    auto* p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(panel));
    p->setFrameShape(QFrame::NoFrame);
    p->setAutoFillBackground(true);
    p->setGeometry(gauche, 56, 175, 100);
    auto* l = new QLabel(QString::fromLatin1(texte), p);
    l->setObjectName(QString::fromLatin1(label));
    l->setGeometry(0, 0, 175, 100);
    l->setAlignment(a | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(40);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #0b3d91;"));
    // Raised above the buttons created earlier, which would otherwise be drawn over the halves.
    p->raise();
    return p;
  };
  panel5_ = moitie("Panel5", "Label4", "ALVO", 2, Qt::AlignRight);
  panel6_ = moitie("Panel6", "Label5", "-3G", 177, Qt::AlignLeft);

  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("Memo2"));
  memo->setReadOnly(true);
  memo->setGeometry(2, 160, 357, 100);
  QFont f = memo->font();
  f.setPointSizeF(7);
  memo->setFont(f);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList lignes;
  for (const char* l : kAvertissement) lignes << QString::fromUtf8(l);
  memo->setPlainText(lignes.join(QLatin1Char('\n')));
}

void FenetreLancement::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // place_ makes the placement and the start timer happen on the first show only; hiding and
  // showing again does not restart the slide.
  if (place_) return;
  place_ = true;
  // Uses the primary screen when the widget has none yet; with neither, the window is not moved
  // but the timer still starts.
  if (const auto* ecran = screen() ? screen() : QGuiApplication::primaryScreen())
    move(placement(ecran->availableGeometry(), frameGeometry().size()));
  depart_.start();
}

void FenetreLancement::glisser_un_pas() {
  // fini_ makes a timeout still queued after the end do nothing.
  if (fini_) return;
  panel5_->move(panel5_->x() - kPasPixels, panel5_->y());
  panel6_->move(panel6_->x() + kPasPixels, panel6_->y());
  // Example: the left half starts at x 2; after 34 steps it is at -168, after 35 at -173, which
  // ends the slide about 525 ms after it began (35 × 15 ms). The right half is then at 352.
  if (panel5_->x() < -170) {
    glissement_.stop();
    fini_ = true;
    // Whatever is left of the halves at the edges would cover the buttons.
    panel5_->hide();
    panel6_->hide();
    for (auto* b : boutons_) {
      b->show();
      b->raise();
    }
  }
}

QMessageBox::StandardButton FenetreLancement::boite(QMessageBox::Icon icone, const QString& texte,
                                                    QMessageBox::StandardButtons boutons) {
  // A set boite_ replaces the modal box entirely; its return value counts as the button pressed.
  if (boite_) return boite_(icone, texte, boutons);
  QMessageBox m(icone, windowTitle(), texte, boutons, this);
  return QMessageBox::StandardButton(m.exec());
}

bool FenetreLancement::lancement() {
  const auto l = lancement_normal(dossier_, recherche_);
  switch (l.issue) {
    case IssueLancement::Restaure:
    case IssueLancement::Demarre:
      // Bringing an already running program forward counts as launched, like a fresh start;
      // lancee_ is what suite_lancee reports.
      lancee_ = true;
      return true;
    case IssueLancement::Introuvable:
      boite(QMessageBox::Warning, QStringLiteral("Le logiciel Alvo (alvo_exe) est introuvable"));
      return false;
    case IssueLancement::Echec:
      boite(QMessageBox::Warning, QStringLiteral("Le logiciel Alvo n'a pas pu être lancé : ") + q(l.programme.string()));
      return false;
  }
  // Reached only if the issue holds a value outside the enum.
  return false;
}

void FenetreLancement::lancer() {
  // On failure the launcher stays open, so another action can still be tried.
  if (lancement()) close();
}

void FenetreLancement::restaurer_routes_marques() {
  // Tables swapped under a running program would be lost or corrupted.
  if (platform::find_window(kTitreAlvo)) {
    boite(QMessageBox::Warning,
          QStringLiteral("Alvo est ouvert : quittez-le avant de restaurer les routes et les marques."));
    return;
  }
  std::optional<fs::path> source;
  // A set choix_source_ replaces the whole removable-volume search, including its empty-list
  // message.
  if (choix_source_) {
    source = choix_source_(this);
  } else {
    const auto volumes = volumes_amovibles();
    if (volumes.empty()) {
      boite(QMessageBox::Information,
            QStringLiteral("Aucune clef USB n'est branchée. Branchez la clef qui porte la sauvegarde puis recommencez."));
      return;
    }
    source = choisir_sur_volume(this, volumes);
  }
  if (!source) return;
  // Checked before the confirmation, so a folder holding neither database never asks the question.
  if (!contient_sauvegarde(*source)) {
    boite(QMessageBox::Information, QStringLiteral("Ni routes ni marques à restaurer dans ") + q(source->string()));
    return;
  }
  // Anything but Yes, including closing the box, cancels.
  if (boite(QMessageBox::Question,
            QStringLiteral("Les routes et les marques de la sauvegarde vont remplacer celles de l'installation "
                           "(les anciennes sont gardées à côté, suffixe « %1 »). Continuer ?")
                .arg(QString::fromLatin1(kSuffixeAncien)),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Files refused by the restore are only reported; the ones restored still stand.
  const auto bilan = launcher::restaurer_routes_marques(*source, platform::resolve_path(dossier_, "bd"));
  if (!bilan.refus.empty()) {
    QStringList refus;
    for (const auto& r : bilan.refus) refus << q(r);
    boite(QMessageBox::Warning, QStringLiteral("Fichiers non restaurés, laissés tels quels :\n") + refus.join('\n'));
  }
  // Launches only when at least one file was restored; if the launch fails the window stays open.
  if (bilan.restaures.empty()) return;
  if (lancement()) close();
}

void FenetreLancement::remettre(const CopieEndommagee& copie) {
  // A table swapped under a running program would be lost or corrupted.
  if (platform::find_window(kTitreAlvo)) {
    boite(QMessageBox::Warning, QStringLiteral("Alvo est ouvert : quittez-le avant de remettre une table en place."));
    return;
  }
  const auto bilan = remettre_copie(copie, platform::resolve_path(dossier_, "bd"));
  if (!bilan.refus.empty()) {
    boite(QMessageBox::Warning,
          QStringLiteral("Table non remise en place, laissée telle quelle :\n") + q(bilan.refus.front()));
    return;
  }
  // No launch follows; the window stays open for another action.
  boite(QMessageBox::Information,
        QStringLiteral("La table « %1 » est remise en place ; celle qu'elle remplace est gardée à côté (suffixe « %2 »).")
            .arg(q(copie.table), QString::fromLatin1(kSuffixeAncien)));
}

void FenetreLancement::restaurer_bases() {
  const fs::path bd = platform::resolve_path(dossier_, "bd");
  // The copy dialog appears only when the bd folder holds set-aside copies; otherwise the restore
  // program starts directly.
  if (const auto copies = copies_endommagees(bd); !copies.empty()) {
    const auto choix = choix_copie_ ? choix_copie_(this, copies) : choisir_copie(this, copies);
    switch (choix.action) {
      case ChoixCopie::Action::Annuler: return;
      case ChoixCopie::Action::Remettre:
        // An index past the list, as a replaced chooser could return, does nothing.
        if (choix.index < copies.size()) remettre(copies[choix.index]);
        return;
      case ChoixCopie::Action::Programme: break;
    }
  }
  // Searched first with bd as the data folder, then, only when not found, with the search given at
  // construction.
  auto recherche = recherche_;
  recherche.data_folder = bd;
  auto r = platform::start_program("restauration_bases.exe", bd, recherche);
  if (r.status == platform::StartStatus::not_found) r = platform::start_program("restauration_bases.exe", bd, recherche_);
  switch (r.status) {
    case platform::StartStatus::started:
      // The launcher closes only once the restore program has started; both failures leave it open
      // with a message.
      close();
      return;
    case platform::StartStatus::not_found:
      boite(QMessageBox::Warning,
            QStringLiteral("Le programme de restauration des bases (restauration_bases) est introuvable"));
      return;
    case platform::StartStatus::failed:
      boite(QMessageBox::Warning, QStringLiteral("Le programme de restauration des bases n'a pas pu être lancé : ") +
                                      q(r.program.string()));
      return;
  }
}

}  // namespace corvel::launcher
