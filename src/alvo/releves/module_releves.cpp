#include "alvo/releves/module_releves.hpp"

#include <QMessageBox>
#include <QObject>

#include "alvo/journal/journal.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/etat_cycle.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/releves/gestion_releves.hpp"
#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "alvo/track/trace_historique.hpp"
#include "platform/registry.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves {

namespace {

const QString kLegende = QStringLiteral("Relevés");
const QString kLegendeArchivage = QStringLiteral("Achivage des relevés");
constexpr std::string_view kEspacement = "deltreleves";
// The GSM program leaves its message in the data directory.
constexpr std::string_view kMessageGsm = "alvogsm.txt";

}  // namespace

ModuleReleves::ModuleReleves(Contexte& c, journal::ModuleJournal& journal, mouillage::ModuleMouillage& mouillage,
                             navdata::ModuleMarques& marques, track::ModuleTrace* trace)
    : c_(c),
      mouillage_(mouillage),
      marques_(marques),
      journal_(journal),
      trace_(trace),
      contexte_qt_(std::make_unique<QObject>()),
      fenetre_(std::make_unique<ui::Treleves>(&c.fenetre)) {
  auto* ctx = contexte_qt_.get();
  bouton_ = new QPushButton(kLegende);
  bouton_->setObjectName(QStringLiteral("Releves"));
  TX25::ajouter_outil(c_.fenetre.page_navigation, bouton_);
  QObject::connect(bouton_, &QPushButton::clicked, ctx, [this] { ouvrir(); });

  auto& f = *fenetre_;
  QObject::connect(f.Enregistrer, &QPushButton::clicked, ctx, [this] { p_enregistrer(); });
  QObject::connect(f.Enregistrer_marque, &QPushButton::clicked, ctx, [this] { enregistrer_comme_marque(); });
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
  question = [this](const QString& legende, const QString& texte) {
    QMessageBox boite(QMessageBox::Question, legende, texte, QMessageBox::Yes | QMessageBox::No, fenetre_.get());
    boite.setObjectName(QStringLiteral("Question_supprimer"));
    return boite.exec() == QMessageBox::Yes;
  };
  journal_.releve = [this] { releve_journal(); };
  montrer_mouillage();
}

void ModuleReleves::relier_trace() {
  auto& f = *fenetre_;
  auto* ctx = contexte_qt_.get();
  f.Journal->setVisible(c_.mode != Mode::Flotte);
  if (!trace_) {
    for (QWidget* w : {static_cast<QWidget*>(f.Aucun), static_cast<QWidget*>(f.Releves_en_cours),
                       static_cast<QWidget*>(f.Archive_selectionnee), static_cast<QWidget*>(f.Journal),
                       static_cast<QWidget*>(f.Selectionner_archive), static_cast<QWidget*>(f.Definir_trace)})
      w->setEnabled(false);
    return;
  }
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
  f.clic_espacement = [this] {
    if (trace_->source() == track::SourceTrace::Aucun) return;
    trace_->choisir_source(track::SourceTrace::Aucun);
    montrer_source();
  };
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
  if (!fichier.has_extension()) fichier += ".db";
  try {
    releves::archiver(c_.dossier, c_.navire.nom, fichier);
  } catch (const std::exception& e) {
    alerter(kLegendeArchivage, QString::fromUtf8(e.what()));
    return;
  }
  alerter(kLegendeArchivage, QStringLiteral("Archivage terminé"));
  // The logbook starts again with the archive: kept beside it.
  try {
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

ModuleReleves::~ModuleReleves() { journal_.releve = nullptr; }

std::vector<TableInstallation> ModuleReleves::tables() { return {{"releves.db", schema_releves}}; }

void ModuleReleves::enregistrer(Registre& r) {
  // For polar studies, a reading at each new position, once the history
  // row of that position is written.
  r.pas(EtapeCycle::Historique, "relevé à chaque position", [this](EtatCycle& e) {
    if (c_.mode == Mode::Flotte || !fenetre_->polaires() || !e.transfert.position) return;
    p_enregistrer();
  });
  r.demarrage([this] { montrer_mouillage(); });
  r.fermeture("relevés", [this] { fenetre_->close(); });
}

void ModuleReleves::releve_journal() {
  if (!fenetre_->polaires()) p_enregistrer();
}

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
  const std::string nom = navdata::nom_libre("M", c_.marques);
  if (c_.marques.exist_marque(nom)) {
    alerter(kLegende, QStringLiteral("Marque existante en base de données"));
    return;
  }
  const auto& p = c_.navire.position;
  try {
    c_.marques.ajouter_marque(nom, shared::format_fixed(p.latitude, 9), shared::format_fixed(p.longitude, 9));
  } catch (const std::exception& e) {
    alerter(kLegende, QString::fromUtf8(e.what()));
    return;
  }
  if (c_.redessiner) c_.redessiner();
  marques_.fenetres().ouvrir_base(nom);
}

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

void ModuleReleves::afficher() {
  try {
    fenetre_->afficher(dernier_releve(c_.dossier, c_.navire.nom));
  } catch (const std::exception& e) {
    fenetre_->afficher(std::nullopt);
    alerter(kLegende, QString::fromUtf8(e.what()));
  }
}

void ModuleReleves::montrer_mouillage() { fenetre_->Mouillage->setText(mouillage_.bouton().text()); }

void ModuleReleves::alerter(const QString& legende, const QString& texte) {
  auto* boite = new QMessageBox(QMessageBox::Warning, legende, texte, QMessageBox::Ok, fenetre_.get());
  boite->setAttribute(Qt::WA_DeleteOnClose);
  boite->open();
}

}  // namespace corvel::alvo::releves
