/*
 * Qt front end for the readings. A button on the navigation page opens a window whose actions
 * record a reading, save the position as a mark, and erase, purge, archive, append to an archive
 * or print; an analysis dialog works on a working copy of a chosen source. Each action calls the
 * releves functions and turns any exception into a non-blocking warning through alerter, then
 * refreshes with afficher and the redraw callback. The module also records a reading at each new
 * position of the history cycle while polar recording is on, supplies the logbook's releve
 * callback, and mirrors the text of the anchor-watch button.
 */
#include "alvo/releves/module_releves.hpp"

#include <QMessageBox>
#include <QObject>

#include "alvo/journal/journal.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/etat_cycle.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/dessin/copie_sqlite.hpp"
#include "alvo/releves/analyse.hpp"
#include "alvo/releves/gestion_releves.hpp"
#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "alvo/track/trace_historique.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/registry.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves {

namespace fs = std::filesystem;

namespace {

const QString kLegende = QStringLiteral("Relevés");
const QString kLegendeArchivage = QStringLiteral("Achivage des relevés");
const QString kLegendeAnalyse = QStringLiteral("Preparation des relevés");
// Registry key for the minimum spacing text; it defaults to "0,50", with a comma as the decimal
// sign.
constexpr std::string_view kEspacement = "deltreleves";
// The GSM program leaves its message in the data directory.
constexpr std::string_view kMessageGsm = "alvogsm.txt";

}  // namespace

// Every connection uses contexte_qt_ as its context object. Qt drops those connections when it is
// destroyed, so the lambdas capturing this cannot outlive the module.
ModuleReleves::ModuleReleves(Contexte& c, journal::ModuleJournal& journal, mouillage::ModuleMouillage& mouillage,
                             navdata::ModuleMarques& marques, track::ModuleTrace* trace)
    : c_(c),
      mouillage_(mouillage),
      marques_(marques),
      journal_(journal),
      trace_(trace),
      contexte_qt_(std::make_unique<QObject>()),
      fenetre_(std::make_unique<ui::Treleves>(&c.fenetre)),
      preparation_(std::make_unique<ui::Tpreparation_releves>(&c.fenetre)) {
  auto* ctx = contexte_qt_.get();
  bouton_ = new QPushButton(kLegende);
  bouton_->setObjectName(QStringLiteral("Releves"));
  TX25::ajouter_outil(c_.fenetre.page_navigation, bouton_);
  QObject::connect(bouton_, &QPushButton::clicked, ctx, [this] { ouvrir(); });

  auto& f = *fenetre_;
  QObject::connect(f.Enregistrer, &QPushButton::clicked, ctx, [this] { p_enregistrer(); });
  QObject::connect(f.Enregistrer_marque, &QPushButton::clicked, ctx, [this] { enregistrer_comme_marque(); });
  // Erases only after a Yes to the confirmation question.
  QObject::connect(f.Supprimer, &QPushButton::clicked, ctx, [this] {
    if (question(QStringLiteral("Suppression des relevés en cours"),
                 QStringLiteral("Voulez-vous supprimer l'ensemble des relevés en cours ?")))
      effacer();
  });
  QObject::connect(f.Purger, &QPushButton::clicked, ctx, [this] { purger(); });
  QObject::connect(f.Archiver, &QPushButton::clicked, ctx, [this] { archiver(); });
  QObject::connect(f.Ajouter_archive, &QPushButton::clicked, ctx, [this] { ajouter_a_archive(); });
  QObject::connect(f.Imprimer_en_cours, &QPushButton::clicked, ctx,
                   [this] { journal_.imprimer_releves(fichier_releves(c_.dossier)); });
  QObject::connect(f.Imprimer_archive, &QPushButton::clicked, ctx, [this] {
    // Prints the archive that the trace has selected, or an empty path when there is none.
    journal_.imprimer_releves(trace_ && trace_->archive() ? *trace_->archive() : std::filesystem::path{});
  });
  f.Edit_espacement->setText(QString::fromStdString(
      c_.registre.read_string(platform::kKeyCorvel, platform::kSectionAlvo, kEspacement, "0,50")));
  relier_trace();
  QObject::connect(f.Mouillage, &QPushButton::clicked, ctx, [this] {
    if (mouillage_.actif())
      mouillage_.desactiver();
    else
      mouillage_.activer();
    montrer_mouillage();
  });
  // Either button of the watch may change it: this one mirrors the other.
  QObject::connect(&mouillage_.bouton(), &QPushButton::clicked, ctx, [this] { montrer_mouillage(); });
  // Held as a replaceable callable. The box is modal and returns true only for Yes.
  question = [this](const QString& legende, const QString& texte) {
    QMessageBox boite(QMessageBox::Question, legende, texte, QMessageBox::Yes | QMessageBox::No, fenetre_.get());
    boite.setObjectName(QStringLiteral("Question_supprimer"));
    return boite.exec() == QMessageBox::Yes;
  };
  // Cleared again in the destructor, so the logbook never calls into a destroyed module.
  journal_.releve = [this] { releve_journal(); };
  montrer_mouillage();

  QObject::connect(f.Analyser, &QPushButton::clicked, ctx, [this] { analyser(); });
  auto& p = *preparation_;
  QObject::connect(p.Rafraichir, &QPushButton::clicked, ctx, [this] {
    try {
      preparation_->charger(charger_releves(source_analyse_, c_.navire.nom));
    } catch (const std::exception& e) {
      alerter(kLegendeAnalyse, QString::fromUtf8(e.what()));
    }
  });
  QObject::connect(p.Comparer_en_cours, &QPushButton::clicked, ctx, [this] { comparer_polaires(false); });
  QObject::connect(p.Comparer_reference, &QPushButton::clicked, ctx, [this] { comparer_polaires(true); });
  QObject::connect(p.Simulation, &QPushButton::clicked, ctx, [this] { simulation(); });
  QObject::connect(&p, &QDialog::finished, ctx, [this] { fermer_analyse(); });
  p.periode_changee = [this](const std::optional<std::pair<shared::DateTime, shared::DateTime>>& periode) {
    if (trace_ && preparation_->isVisible()) trace_->set_periode_analyse(periode);
  };
}

fs::path ModuleReleves::copie_travail() const { return platform::resolve_path(platform::common_folder(), "releves.db"); }

void ModuleReleves::analyser() {
  fs::path source;
  // The source is the logbook table when the trace shows the logbook. Otherwise it is the path in
  // sponsor.ini; if that is unreadable or empty, the current readings file is used.
  if (trace_ && trace_->source() == track::SourceTrace::Journal) {
    source = trace_->table_type(track::kTypeJournal);
  } else {
    try {
      source = platform::IniFile(c_.chemin("sponsor.ini")).read_string("Journal", "Releves", "");
    } catch (const std::exception&) {
    }
    if (source.empty()) source = fichier_releves(c_.dossier);
  }
  std::vector<ReleveAnalyse> releves;
  try {
    // The working copy is made again from the source at each opening.
    fs::create_directories(copie_travail().parent_path());
    dessin::copier_base(source, copie_travail());
    releves = charger_releves(source, c_.navire.nom);
  } catch (const std::exception& e) {
    alerter(kLegendeAnalyse, QString::fromUtf8(e.what()));
    return;
  }
  // Set only after loading has succeeded. Refreshing and the polar comparison read from it until
  // fermer_analyse clears it.
  source_analyse_ = source;
  // Polar recording is forced on while the analysis is open; fermer_analyse restores the earlier
  // state.
  polaires_avant_ = fenetre_->Enregistr_polaires->isChecked();
  fenetre_->Enregistr_polaires->setChecked(true);
  auto& p = *preparation_;
  p.setWindowTitle(QString::fromStdString(source.string()) + QStringLiteral(" -") +
                   QString::fromStdString(c_.navire.nom) + QStringLiteral("-"));
  p.montrer_reglages(ReglagesAnalyse::lire(c_.registre));
  p.show();
  p.raise();
  p.charger(std::move(releves));
  try {
    // Remembering the file is optional, so a failed write is ignored.
    c_.registre.write_string(platform::kKeyCorvel, platform::kSectionAlvo, "Anfichier", source.string());
  } catch (const std::exception&) {
  }
  fenetre_->close();
}

void ModuleReleves::comparer_polaires(bool reference) {
  const fs::path copie = copie_travail();
  int restants = 0;
  try {
    // Applies the dialog's settings to the working copy and returns how many readings remain.
    restants = preparer_copie(source_analyse_, copie, c_.navire.nom, preparation_->reglages());
  } catch (const std::exception& e) {
    alerter(kLegendeAnalyse, QString::fromUtf8(e.what()));
    return;
  }
  if (restants == 0) return;  // nothing left to compare
  if (comparer) comparer(copie, reference);
  // The workbook is opened after the optional comparer callback has run.
  const fs::path classeur = platform::resolve_path(platform::common_folder(), "relevés.xls");
  if (!fs::exists(classeur) || !platform::open_document(classeur.string()))
    alerter(kLegendeAnalyse, QStringLiteral("Impossible d'ouvrir ") + QString::fromStdString(classeur.string()));
}

void ModuleReleves::simulation() {
  const auto& p = *preparation_;
  const fs::path util = c_.chemin("util");
  try {
    // The parameters file must exist before the simulator starts, because the simulator reads it
    // from util.
    ecrire_parametres(platform::resolve_path(util, "parametres.txt"), c_.navire.nom, p.releves(),
                      preparation_->fenetre_temps().dedans());
  } catch (const std::exception& e) {
    alerter(kLegendeAnalyse, QString::fromUtf8(e.what()));
    return;
  }
  // The outside simulator reads that file from its own folder.
  auto recherche = platform::ProgramSearch::current();
  recherche.data_folder = c_.dossier;
  const auto r = platform::start_program("\\util\\simu.exe", util, recherche);
  // Anything other than a started process is reported as a missing simulator.
  if (r.status != platform::StartStatus::started)
    alerter(kLegendeAnalyse, QStringLiteral("Le simulateur de relevés (util/simu) est introuvable"));
}

// Runs on any end of the dialog. It saves the settings, restores the polar checkbox, clears the
// trace's analysis interval and period, and forgets the source.
void ModuleReleves::fermer_analyse() {
  try {
    preparation_->reglages().ecrire(c_.registre);
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
  }
  fenetre_->Enregistr_polaires->setChecked(polaires_avant_);
  if (trace_) {
    trace_->set_intervalle({});
    trace_->set_periode_analyse(std::nullopt);
  }
  source_analyse_.clear();
}

void ModuleReleves::relier_trace() {
  auto& f = *fenetre_;
  auto* ctx = contexte_qt_.get();
  // The logbook choice is hidden in Flotte mode.
  f.Journal->setVisible(c_.mode != Mode::Flotte);
  // Without a trace, the source controls are disabled and never connected; the other methods test
  // trace_ before using it.
  if (!trace_) {
    for (QWidget* w : {static_cast<QWidget*>(f.Aucun), static_cast<QWidget*>(f.Releves_en_cours),
                       static_cast<QWidget*>(f.Archive_selectionnee), static_cast<QWidget*>(f.Journal),
                       static_cast<QWidget*>(f.Selectionner_archive), static_cast<QWidget*>(f.Definir_trace)})
      w->setEnabled(false);
    return;
  }
  // Button ids are SourceTrace values; montrer_source uses the same cast in reverse.
  QObject::connect(f.Choix_source, &QButtonGroup::idClicked, ctx, [this](int id) {
    trace_->choisir_source(static_cast<track::SourceTrace>(id));
    montrer_source();
  });
  QObject::connect(f.Selectionner_archive, &QPushButton::clicked, ctx, [this] {
    const QString fichier =
        fenetre_->choisir_fichier(QStringLiteral("Sélectionner une archive"), dossier_archives(), false);
    if (fichier.isEmpty()) return;
    trace_->selectionner_archive(fichier.toStdString());
    montrer_source();
  });
  QObject::connect(f.Definir_trace, &QPushButton::clicked, ctx, [this] { trace_->ouvrir_deftrace(); });
  // Clicking the spacing field switches the trace source to Aucun, unless it is already Aucun.
  f.clic_espacement = [this] {
    if (trace_->source() == track::SourceTrace::Aucun) return;
    trace_->choisir_source(track::SourceTrace::Aucun);
    montrer_source();
  };
  // An invalid value is warned about and then neither applied nor stored. A registry failure is
  // only reported, after the trace has already taken the new spacing.
  QObject::connect(f.Edit_espacement, &QLineEdit::editingFinished, ctx, [this] {
    double e = 0;
    if (!lire_espacement(e)) return;
    const std::string texte = fenetre_->Edit_espacement->text().toStdString();
    trace_->set_espacement(texte);
    try {
      c_.registre.write_string(platform::kKeyCorvel, platform::kSectionAlvo, kEspacement, texte);
    } catch (const std::exception& ex) {
      if (c_.signaler) c_.signaler(ex.what());
    }
  });
}

void ModuleReleves::montrer_source() {
  if (!trace_) return;
  if (auto* b = fenetre_->Choix_source->button(static_cast<int>(trace_->source()))) b->setChecked(true);
}

// On unreadable text, this warns and returns false, leaving espacement untouched.
bool ModuleReleves::lire_espacement(double& espacement) {
  const auto e = track::lire_espacement(fenetre_->Edit_espacement->text().toStdString());
  if (!e) {
    alerter(kLegende, QStringLiteral("Distance minimum entre 2 points incorrecte : ") + fenetre_->Edit_espacement->text());
    return false;
  }
  espacement = *e;
  return true;
}

QString ModuleReleves::dossier_archives() const { return QString::fromStdString(c_.chemin("Releves").string()); }

void ModuleReleves::purger() {
  double espacement = 0;
  // The purge uses the spacing currently in the field, which may not have been saved yet.
  if (!lire_espacement(espacement)) return;
  try {
    releves::purger(c_.dossier, espacement);
  } catch (const std::exception& e) {
    alerter(kLegende, QString::fromUtf8(e.what()));
    return;
  }
  afficher();
  if (c_.redessiner) c_.redessiner();
}

void ModuleReleves::archiver() {
  QString choisi = fenetre_->choisir_fichier(QStringLiteral("Archiver les relevés"), dossier_archives(), true);
  if (choisi.isEmpty()) return;
  std::filesystem::path fichier = choisi.toStdString();
  // A name without an extension gets ".db", so "saison" becomes "saison.db".
  if (!fichier.has_extension()) fichier += ".db";
  try {
    // On failure, the logbook is left untouched and nothing is refreshed.
    releves::archiver(c_.dossier, c_.navire.nom, fichier);
  } catch (const std::exception& e) {
    alerter(kLegendeArchivage, QString::fromUtf8(e.what()));
    return;
  }
  alerter(kLegendeArchivage, QStringLiteral("Archivage terminé"));
  // The logbook starts again with the archive: kept beside it.
  try {
    // Runs only after a successful archive. A failure here is reported, but the archive is kept.
    journal::raz_journal(c_.dossier, c_.navire.nom);
    journal_.entree_auto();
  } catch (const std::exception& e) {
    alerter(kLegendeArchivage, QString::fromUtf8(e.what()));
  }
  afficher();
  if (c_.redessiner) c_.redessiner();
}

void ModuleReleves::ajouter_a_archive() {
  const QString choisi =
      fenetre_->choisir_fichier(QStringLiteral("Ajouter à une archive"), dossier_archives(), false);
  if (choisi.isEmpty()) return;
  try {
    releves::ajouter_a_archive(c_.dossier, choisi.toStdString());
  } catch (const std::exception& e) {
    alerter(kLegendeArchivage, QString::fromUtf8(e.what()));
    return;
  }
  alerter(kLegendeArchivage, QStringLiteral("Ajout à la base ") + choisi + QStringLiteral(" terminé"));
}

// Removes the callback installed in the constructor.
ModuleReleves::~ModuleReleves() { journal_.releve = nullptr; }

// Declares the readings file this module installs, together with its schema.
std::vector<TableInstallation> ModuleReleves::tables() { return {{"releves.db", schema_releves}}; }

void ModuleReleves::enregistrer(Registre& r) {
  // For polar studies, a reading at each new position, once the history
  // row of that position is written.
  r.pas(EtapeCycle::Historique, "relevé à chaque position", [this](EtatCycle& e) {
    // Skipped in Flotte mode, when polar recording is off, or when the cycle carries no new
    // position.
    if (c_.mode == Mode::Flotte || !fenetre_->polaires() || !e.transfert.position) return;
    p_enregistrer();
  });
  r.demarrage([this] { montrer_mouillage(); });
  r.fermeture("relevés", [this] {
    preparation_->close();
    fenetre_->close();
  });
}

void ModuleReleves::releve_journal() {
  // A logbook entry records a reading only when polar recording is off; otherwise the history step
  // already records each position.
  if (!fenetre_->polaires()) p_enregistrer();
}

// Returns false on failure instead of throwing, so the cycle goes on. The window is refreshed only
// when it is shown.
bool ModuleReleves::p_enregistrer() {
  try {
    releves::p_enregistrer(c_.dossier, c_.fichiers.historique,
                           instantane(c_.navire, shared::DateTime::now()), c_.chemin(kMessageGsm));
  } catch (const std::exception& e) {
    // Automatic recording must not stop the cycle: told on the status bar.
    if (c_.signaler) c_.signaler(std::string("Relevés : ") + e.what());
    return false;
  }
  if (fenetre_->isVisible()) afficher();
  return true;
}

void ModuleReleves::enregistrer_comme_marque() {
  // Takes a free mark name beginning with "M"; an existing name is refused before anything is
  // written.
  const std::string nom = navdata::nom_libre("M", c_.marques);
  if (c_.marques.exist_marque(nom)) {
    alerter(kLegende, QStringLiteral("Marque existante en base de données"));
    return;
  }
  const auto& p = c_.navire.position;
  try {
    // The position is stored as text with nine decimals.
    c_.marques.ajouter_marque(nom, shared::format_fixed(p.latitude, 9), shared::format_fixed(p.longitude, 9));
  } catch (const std::exception& e) {
    alerter(kLegende, QString::fromUtf8(e.what()));
    return;
  }
  if (c_.redessiner) c_.redessiner();
  marques_.fenetres().ouvrir_base(nom);
}

// The display and the chart are refreshed even after a failed erase.
void ModuleReleves::effacer() {
  try {
    releves::effacer(c_.dossier, c_.navire.nom);
  } catch (const std::exception& e) {
    alerter(QStringLiteral("Suppression des relevés en cours"), QString::fromUtf8(e.what()));
  }
  afficher();
  if (c_.redessiner) c_.redessiner();
}

void ModuleReleves::ouvrir() {
  fenetre_->Label_nom->setText(QString::fromStdString(c_.navire.nom));
  montrer_source();
  montrer_mouillage();
  afficher();
  fenetre_->show();
  fenetre_->raise();
}

void ModuleReleves::ouvrir_gestion() {
  ouvrir();
  // Opens the window, then selects the management tab.
  fenetre_->Onglets->setCurrentWidget(fenetre_->Page_gestion);
}

// On failure, an empty reading is shown before the warning, so stale values do not remain on
// screen.
void ModuleReleves::afficher() {
  try {
    fenetre_->afficher(dernier_releve(c_.dossier, c_.navire.nom));
  } catch (const std::exception& e) {
    fenetre_->afficher(std::nullopt);
    alerter(kLegende, QString::fromUtf8(e.what()));
  }
}

void ModuleReleves::montrer_mouillage() { fenetre_->Mouillage->setText(mouillage_.bouton().text()); }

// Non-modal, so the caller is not blocked, and WA_DeleteOnClose frees the box once it is closed.
void ModuleReleves::alerter(const QString& legende, const QString& texte) {
  auto* boite = new QMessageBox(QMessageBox::Warning, legende, texte, QMessageBox::Ok, fenetre_.get());
  boite->setAttribute(Qt::WA_DeleteOnClose);
  boite->open();
}

}  // namespace corvel::alvo::releves
