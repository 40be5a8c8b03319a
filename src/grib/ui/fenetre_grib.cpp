/*
 * Builds the Alvo GRIB window and runs each import through it. A file picked in the dialog, or a
 * step picked in the combo for the file already open, goes through importer_grib into the folder
 * given at construction. On success the labels and the combo are refilled from the returned
 * ChampVent and `ecrit` is called. A failed import leaves the labels, combo and last file as they
 * were, and only shows the error in red. Closing the window calls `fin`.
 */
#include "grib/ui/fenetre_grib.hpp"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QVBoxLayout>

#include <exception>

#include "grib/gribdata.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::grib::ui {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

FenetreGrib::FenetreGrib(std::filesystem::path dossier, std::function<void()> ecrit, QWidget* parent)
    : QWidget(parent), dossier_(std::move(dossier)), ecrit_(std::move(ecrit)) {
  setWindowTitle(q(std::string(contrats::kTitreGrib)));
  setObjectName(QStringLiteral("AlvoGrib"));
  auto* formulaire = new QFormLayout;
  etiquette_fichier = new QLabel(QStringLiteral("(aucun)"), this);
  etiquette_fichier->setObjectName(QStringLiteral("fichier"));
  echeance = new QComboBox(this);
  echeance->setObjectName(QStringLiteral("echeance"));
  etiquette_validite = new QLabel(this);
  etiquette_validite->setObjectName(QStringLiteral("validite"));
  etiquette_points = new QLabel(this);
  etiquette_points->setObjectName(QStringLiteral("points"));
  formulaire->addRow(QStringLiteral("Fichier :"), etiquette_fichier);
  formulaire->addRow(QStringLiteral("Échéance :"), echeance);
  formulaire->addRow(QStringLiteral("Validité :"), etiquette_validite);
  formulaire->addRow(QStringLiteral("Points :"), etiquette_points);
  bouton_ouvrir = new QPushButton(QStringLiteral("Ouvrir un fichier GRIB…"), this);
  bouton_ouvrir->setObjectName(QStringLiteral("ouvrir"));
  etat = new QLabel(this);
  etat->setObjectName(QStringLiteral("etat"));
  etat->setWordWrap(true);
  auto* pile = new QVBoxLayout(this);
  pile->addLayout(formulaire);
  pile->addWidget(bouton_ouvrir);
  pile->addWidget(etat);
  resize(460, 200);
  connect(bouton_ouvrir, &QPushButton::clicked, this, [this] { choisir_fichier(); });
  // remplissage_ ignores the signals montrer fires while it clears and refills the combo; without
  // it each refill would start another import. Index -1 (cleared combo) and no file yet opened are
  // ignored too.
  connect(echeance, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (remplissage_ || i < 0 || fichier_.empty()) return;
    // The item data is the step in hours, as montrer stored it.
    ouvrir(fichier_, echeance->itemData(i).toLongLong());
  });
}

bool FenetreGrib::ouvrir(const std::filesystem::path& fichier, std::optional<long> e) {
  try {
    const ChampVent champ = importer_grib(fichier, dossier_, e);
    // fichier_ changes only after a successful import, so a later step choice re-reads the last
    // file that worked.
    fichier_ = fichier;
    erreur_.clear();
    montrer(champ);
    if (ecrit_) ecrit_();
    return true;
  } catch (const std::exception& ex) {
    // erreur_ keeps the message for erreur(); the next success clears it.
    erreur_ = QString::fromUtf8(ex.what());
    etat->setText(erreur_ + QStringLiteral("\nLe vent affiché reste celui du fichier précédent."));
    etat->setStyleSheet(QStringLiteral("color: #b00000"));
    return false;
  }
}

void FenetreGrib::montrer(const ChampVent& champ) {
  etiquette_fichier->setText(q(champ.fichier.filename().string()));
  // clear, addItem and setCurrentIndex can each emit currentIndexChanged, hence the flag around
  // all three.
  remplissage_ = true;
  echeance->clear();
  for (long h : champ.echeances) echeance->addItem(QStringLiteral("%1 h").arg(h), QVariant::fromValue<qlonglong>(h));
  // Selects the step actually imported; if it is not among champ.echeances, findData gives -1 and
  // nothing is selected.
  echeance->setCurrentIndex(echeance->findData(QVariant::fromValue<qlonglong>(champ.echeance)));
  remplissage_ = false;
  etiquette_validite->setText(q(champ.validite));
  etiquette_points->setText(QString::number(champ.points.size()));
  QString s = QStringLiteral("%1 écrit (GRIB%2, %3%4)")
                  .arg(QString::fromLatin1(kFichierGribdata.data(), static_cast<qsizetype>(kFichierGribdata.size())))
                  .arg(champ.edition)
                  .arg(q(champ.grille))
                  .arg(champ.tourne_au_nord ? QStringLiteral(", composantes ramenées au nord vrai") : QString());
  etat->setText(s);
  // Clearing the style sheet drops the red left by an earlier failure.
  etat->setStyleSheet(QString());
}

void FenetreGrib::choisir_fichier() {
  const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Fichier GRIB"), QString::fromStdString(dossier_.string()),
                                                 QStringLiteral("GRIB (*.grb *.grib *.grb2 *.grib2);;Tous (*)"));
  // A cancelled dialog returns an empty string and nothing is imported; no step is given, so the
  // file's first step is used.
  if (!f.isEmpty()) ouvrir(std::filesystem::path(f.toStdString()));
}

void FenetreGrib::terminer() { close(); }

void FenetreGrib::closeEvent(QCloseEvent* e) {
  // The program has no other window: hidden and alive, it would stay on the
  // bus unseen, and after alvo_exe is gone.
  e->accept();
  // fin quits the application unless replaced.
  if (fin) fin();
}

}  // namespace corvel::grib::ui
