#include "alvo/mouillage/module_mouillage.hpp"

#include <QMessageBox>

#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::mouillage {

namespace {

const QString kLegende = QStringLiteral("Contrôle du mouillage");

}  // namespace

ModuleMouillage::ModuleMouillage(Contexte& c, navdata::ModuleMarques& marques,
                                 parametres::ModuleParametres& parametres, routes::ModuleRoutes& routes)
    : c_(c), marques_(marques), parametres_(parametres), routes_(routes) {
  bouton_ = new QPushButton(QString::fromUtf8(kActiver));
  bouton_->setObjectName(QStringLiteral("Mouillage"));
  TX25::ajouter_outil(c_.fenetre.page_navigation, bouton_);
  QObject::connect(bouton_, &QPushButton::clicked, bouton_, [this] {
    if (actif())
      desactiver();
    else
      activer();
  });
  question = [this](const QString& texte) {
    return QMessageBox::question(&c_.fenetre, kLegende, texte, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
}

bool ModuleMouillage::actif() const { return bouton_->text() == QString::fromUtf8(kDesactiver); }

void ModuleMouillage::desarmer_alarmes() {
  using parametres::Seuil;
  parametres_.desarmer({Seuil::MaxiDistanceWp, Seuil::MiniSondeur, Seuil::MaxiSondeur});
}

void ModuleMouillage::activer() {
  c_.marques.ecrire_marque(kMarqueMouillage, (c_.dossier / "icon" / "ancre.bmp").string(), navdata::kPasDeRoute, 1,
                           c_.navire.position, "Mouillage le " + shared::DateTime::now().to_short_text());
  c_.vue.options.calques[0] = true;
  marques_.activer_wp(kMarqueMouillage);
  bouton_->setText(QString::fromUtf8(kDesactiver));
  // The swinging radius and depths belong to this anchorage: armed again by
  // the skipper once set.
  desarmer_alarmes();
  auto* boite = new QMessageBox(QMessageBox::Information, kLegende,
                                QStringLiteral("Vérifiez les valeurs des alarmes éloignement_WP et sondeur"),
                                QMessageBox::Ok, &c_.fenetre);
  boite->setAttribute(Qt::WA_DeleteOnClose);
  boite->open();
  parametres_.montrer_alarmes();
}

void ModuleMouillage::desactiver() {
  if (marques_.wp().nom_actif() == kMarqueMouillage) marques_.liberer_wp();
  // A route that took the anchorage as a waypoint keeps it.
  c_.marques.supprimer_marque("", kMarqueMouillage, false, routes_.course().noms());
  if (c_.redessiner) c_.redessiner();
  if (question(QStringLiteral("Voulez-vous désactiver les alarmes du contrôle de mouillage"))) {
    bouton_->setText(QString::fromUtf8(kActiver));
    desarmer_alarmes();
  }
}

void ModuleMouillage::enregistrer(Registre& r) {
  // At anchor when the program stopped: the watch goes on.
  r.demarrage([this] {
    if (c_.marques.exist_marque(kMarqueMouillage)) bouton_->setText(QString::fromUtf8(kDesactiver));
  });
}

}  // namespace corvel::alvo::mouillage
