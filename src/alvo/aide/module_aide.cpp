/*
 * Wires the help menu into the main window and carries out its commands. The constructor adds one
 * button to each of three pages, and all three open the same menu. ouvrir_menu rebuilds the menu
 * from contenu_menu and binds each action to executer, which dispatches on Commande. The help page
 * path is found once at startup, and the assistance server is made on first use and stopped by the
 * close hook registered in enregistrer.
 */
#include "alvo/aide/module_aide.hpp"

#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <exception>

#include "alvo/aide/adresses.hpp"
#include "alvo/aide/document.hpp"
#include "alvo/aide/programmes.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"
#include "shared/registre.hpp"

namespace corvel::alvo::aide {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

const QString kLegendeAssistance = QStringLiteral("Assistance à distance");
const QString kLegendeMiseAJour = QStringLiteral("Mise à jour");

}  // namespace

ModuleAide::ModuleAide(Contexte& c) : c_(c) {
  // The menu is parented to the window, so Qt deletes it with the window, and the QPointer then
  // reads null.
  menu_ = new QMenu(&c_.fenetre);
  menu_->setObjectName(QStringLiteral("Menu_aide"));
  auto& f = c_.fenetre;
  const std::pair<QWidget*, const char*> pages[] = {{f.page_navigation, "Aide_en_ligne_navigation"},
                                                    {f.page_routes, "Aide_en_ligne_routes"},
                                                    {f.page_cartographie, "Aide_en_ligne_cartographie"}};
  for (const auto& [page, nom] : pages) {
    auto* b = new QPushButton(QStringLiteral("Aide en ligne"));
    b->setObjectName(QString::fromLatin1(nom));
    TX25::ajouter_outil(page, b);
    // Using menu_ as the context object disconnects the slot once the menu is destroyed.
    QObject::connect(b, &QPushButton::clicked, menu_, [this] { ouvrir_menu(); });
  }
}

ModuleAide::~ModuleAide() = default;

void ModuleAide::enregistrer(Registre& r) {
  // The help page is looked for once, at show, as the chart packs are.
  r.demarrage([this] {
    // With no installation folder, page_aide_ stays empty and aide_alvo shows its install message.
    if (auto installation = shared::dossier_installation(c_.registre))
      page_aide_ = page_aide(platform::resolve_path(*installation, "alvobase.ini"));
  });
  r.fermeture("assistance", [this] {
    // serveur_ exists only after a first assistance request, hence the null check.
    if (serveur_) serveur_->arreter();
  });
}

void ModuleAide::ouvrir_menu() {
  // Rebuilt at each opening: sponsor.ini is read as it is now.
  menu_->clear();
  for (const auto& e : contenu_menu(platform::resolve_path(c_.dossier, "sponsor.ini"))) {
    if (e.separateur) {
      menu_->addSeparator();
      continue;
    }
    auto* a = menu_->addAction(q(e.texte));
    a->setObjectName(q(e.nom_objet));
    a->setEnabled(e.actif);
    // e is captured by value because the list from contenu_menu is a temporary, gone by the time
    // the action fires.
    QObject::connect(a, &QAction::triggered, menu_, [this, e] { executer(e); });
  }
  menu_->popup(QCursor::pos());
}

void ModuleAide::executer(const ElementMenu& e) {
  try {
    switch (e.commande) {
      case Commande::AideAlvo:
        aide_alvo();
        break;
      case Commande::MeteoAlvo:
      case Commande::InstructionsNautiques:
      case Commande::Corvel:
        ouvrir_page(e);
        break;
      case Commande::MiseAJour:
        mise_a_jour();
        break;
      case Commande::Assistance:
        assistance();
        break;
      case Commande::ConfigurerAssistance:
        configurer_assistance();
        break;
    }
  } catch (const std::exception& ex) {
    // Every exception escaping a command lands here. It is reported only when the context supplies
    // signaler, and dropped otherwise.
    if (c_.signaler) c_.signaler(ex.what());
  }
}

void ModuleAide::aide_alvo() {
  std::error_code ec;
  // The file is checked at each click, so a manual removed after startup still gets the install
  // message.
  if (page_aide_.empty() || !std::filesystem::is_regular_file(page_aide_, ec)) {
    QMessageBox::critical(&c_.fenetre, QStringLiteral("Aide Alvo"),
                          QStringLiteral("Installer le manuel Easy_Alvo à partir de votre CD-ROM"));
    return;
  }
  ElementMenu e;
  e.texte = "Aide Alvo";
  e.cible = page_aide_.string();
  // The path goes through the same checks as the web items, so an unusable path yields a warning
  // instead of an opener call.
  ouvrir_page(e);
}

void ModuleAide::ouvrir_page(const ElementMenu& e) {
  try {
    const std::string cible = cible_document(e.cible, c_.dossier);
    // false means no program took the target. A refused target is reported by the catch below,
    // with its own message.
    if (!platform::open_document(cible))
      QMessageBox::warning(&c_.fenetre, q(e.texte), q("Aucun programme n'a pu ouvrir " + cible));
  } catch (const CibleRefusee& ex) {
    QMessageBox::warning(&c_.fenetre, q(e.texte), q(ex.what()));
  }
}

void ModuleAide::mise_a_jour() {
  const auto r = platform::start_program("updater.exe", c_.dossier, recherche_programmes(c_.dossier));
  switch (r.status) {
    case platform::StartStatus::started:
      // The updater replaces files of the installation: the program leaves,
      // through its own close (settings and companions).
      c_.fenetre.close();
      return;
    case platform::StartStatus::not_found:
      QMessageBox::warning(&c_.fenetre, kLegendeMiseAJour,
                           QStringLiteral("Le programme de mise à jour (updater) est introuvable"));
      return;
    case platform::StartStatus::failed:
      QMessageBox::warning(&c_.fenetre, kLegendeMiseAJour,
                           q("Le programme de mise à jour n'a pas pu être lancé : " + r.program.string()));
      return;
  }
}

bool ModuleAide::question(const QString& texte) const {
  // Any answer other than Yes, closing the box included, counts as No.
  return QMessageBox::question(&c_.fenetre, kLegendeAssistance, texte, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void ModuleAide::assistance() {
  const auto programme = serveur_assistance(recherche_programmes(c_.dossier));
  // No server program was found, so updating is offered instead; accepting may close the window.
  if (!programme) {
    if (question(QStringLiteral("Pour accéder a l'assistance à distance, vous devez mettre à jour votre logiciel "
                                "Alvo\nDésirez vous mettre à jour votre logiciel Alvo?")))
      mise_a_jour();
    return;
  }
  // The desktop is shared only once the skipper has agreed.
  if (!question(QStringLiteral("Pour accéder a l'assistance à distance vous devez:\n"
                               "1) vous connecter à Internet en ADSL\n"
                               "2) Appelez téléphoniquement le support Alvo\n"
                               "3) Communiquer au support Alvo l'adresse IP qui vous sera donnée dans la fenêtre "
                               "suivante\nDésirez vous continuer?")))
    return;
  try {
    // The server object is made once and kept. While its process still runs, demarrer hands back
    // the same password.
    if (!serveur_) serveur_ = std::make_unique<ServeurAssistance>(platform::bus_runtime_folder());
    // An unset DISPLAY gives an empty string, which demarrer refuses with ErreurAssistance.
    const std::string mot_de_passe = serveur_->demarrer(*programme, qEnvironmentVariable("DISPLAY").toStdString());
    QMessageBox::information(&c_.fenetre, kLegendeAssistance, q(texte_acces(adresses_machine(), mot_de_passe)));
  } catch (const std::exception& ex) {
    QMessageBox::warning(&c_.fenetre, kLegendeAssistance, q(ex.what()));
  }
}

void ModuleAide::configurer_assistance() {
  // Absent or not startable: ignored, as every outside program of the installation.
  platform::start_program("\\atelier\\vncconfig.exe", c_.dossier, recherche_programmes(c_.dossier));
}

}  // namespace corvel::alvo::aide
