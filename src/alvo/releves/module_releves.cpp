#include "alvo/releves/module_releves.hpp"

#include <QMessageBox>
#include <QObject>

#include "alvo/navdata/nom_libre.hpp"
#include "alvo/noyau/etat_cycle.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::releves {

namespace {

const QString kLegende = QStringLiteral("Relevés");
// The GSM program leaves its message in the data directory.
constexpr std::string_view kMessageGsm = "alvogsm.txt";

}  // namespace

ModuleReleves::ModuleReleves(Contexte& c, journal::ModuleJournal& journal, mouillage::ModuleMouillage& mouillage,
                             navdata::ModuleMarques& marques)
    : c_(c),
      mouillage_(mouillage),
      marques_(marques),
      journal_(journal),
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
