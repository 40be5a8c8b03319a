#include "alvo/parametres/module_parametres.hpp"

#include <QAction>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

#include "alvo/common/message_box.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/parametres/rappel_alarme.hpp"

namespace corvel::alvo::parametres {

namespace {
constexpr int kMessageRedemarrage = 15;
}  // namespace

ModuleParametres::ModuleParametres(Contexte& c, LiensParametres liens)
    : c_(c), liens_(std::move(liens)), fenetre_(std::make_unique<ui::Tparametres>(&c.fenetre)) {
  bouton_ = new QPushButton(QStringLiteral("Configurer votre logiciel"));
  bouton_->setObjectName(QStringLiteral("Configurer"));
  TX25::ajouter_outil(c_.fenetre.page_navigation, bouton_);
  QObject::connect(bouton_, &QPushButton::clicked, fenetre_.get(), [this] { montrer(); });

  auto& f = *fenetre_;
  f.valider = [this] { valider(); };
  f.seuil_change = [this](Seuil s) {
    if (!liens_.seuils || !liens_.changer_seuils) return;
    auto tout = liens_.seuils();
    tout.seuils[static_cast<std::size_t>(s)] = fenetre_->seuil(s);
    liens_.changer_seuils(tout);
  };
  f.alarme_changee = [this](bool oui) {
    if (!liens_.seuils || !liens_.changer_seuils) return;
    auto tout = liens_.seuils();
    tout.alarme = oui;
    liens_.changer_seuils(tout);
  };
  f.montree = [this] {
    if (liens_.generales) fenetre_->afficher_generales(liens_.generales());
    if (liens_.seuils) fenetre_->afficher_seuils(liens_.seuils());
    fenetre_->afficher_rappel(rappel_alarme_s(c_.registre));
    fenetre_->Edit48->setText(QString::fromStdString(declinaison()));
    construire_calques();
  };
  f.fermee = [this] { fermee(); };
}

ModuleParametres::~ModuleParametres() = default;

void ModuleParametres::enregistrer(Registre& r) {
  r.demarrage([this] {
    // The ship record's alarm fields, and the layers as the last session left
    // them. A box ticked over a value that arms nothing is unticked and said.
    if (liens_.seuils) {
      fenetre_->afficher_seuils(liens_.seuils());
      for (int i = 0; i < NombreSeuils; ++i)
        if (const auto r = fenetre_->refus(static_cast<Seuil>(i)); !r.empty()) avertir(r);
    }
    if (liens_.generales) fenetre_->afficher_generales(liens_.generales());
    if (liens_.visibilites_depart) {
      const auto v = liens_.visibilites_depart();
      for (int i = 0; i < kNombreCalques; ++i) {
        c_.vue.options.calques[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].raster;
        vectoriels_[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].vectoriel;
      }
    }
    construire_calques();
    if (c_.redessiner) c_.redessiner();
  });
  r.fermeture("fenêtre des paramètres", [this] {
    // The program's close is not the window's: no restart notice then.
    fenetre_->fermee = nullptr;
    fenetre_->hide();
  });
}

void ModuleParametres::montrer() {
  fenetre_->show();
  fenetre_->raise();
  fenetre_->activateWindow();
}

void ModuleParametres::montrer_alarmes() {
  montrer();
  fenetre_->PageControl1->setCurrentIndex(1);
}

void ModuleParametres::desarmer(std::initializer_list<Seuil> seuils) {
  if (!liens_.seuils || !liens_.changer_seuils) return;
  auto tout = liens_.seuils();
  for (const Seuil s : seuils) tout.seuils[static_cast<std::size_t>(s)].actif = false;
  liens_.changer_seuils(tout);
  if (fenetre_->isVisible()) fenetre_->afficher_seuils(tout);
}

bool ModuleParametres::valider() {
  // The alarm page first: a threshold that cannot be taken is unticked
  // whatever the general page holds.
  bool tout = true;
  for (const auto& r : fenetre_->valider_seuils()) {
    avertir(r);
    tout = false;
  }
  tout = valider_rappel() && tout;
  return valider_generales() && tout;
}

bool ModuleParametres::valider_rappel() {
  const int en_vigueur = rappel_alarme_s(c_.registre);
  const auto l = lire_rappel(fenetre_->texte_rappel());
  std::string refus;
  if (!l.secondes) {
    refus = message_rappel_refuse(l, en_vigueur);
  } else {
    try {
      ecrire_rappel_alarme(c_.registre, *l.secondes);
      fenetre_->afficher_rappel(*l.secondes);
      return true;
    } catch (const std::exception& e) {
      refus = "Rappel des alarmes non enregistré (" + std::string(e.what()) + ") ; la valeur " +
              std::to_string(en_vigueur) + " s reste en vigueur.";
    }
  }
  fenetre_->refuser_rappel(refus);
  avertir(refus);
  return false;
}

bool ModuleParametres::valider_generales() {
  const Ecran e = liens_.ecran ? liens_.ecran() : Ecran{};
  const auto v = parametres::valider(fenetre_->textes_generaux(), e);
  if (!v.valeurs) {
    auto* boite = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(ui::kLegendeParametres),
                                  QString::fromStdString(message_refus(*v.refus)), QMessageBox::Ok,
                                  fenetre_.get());
    boite->setObjectName(QStringLiteral("Refus_parametres"));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::WindowModal);
    boite->open();
    return false;
  }
  const ValeursGenerales avant = liens_.generales ? liens_.generales() : ValeursGenerales{};
  const auto c = consequences(avant, *v.valeurs);
  if (liens_.appliquer) liens_.appliquer(*v.valeurs, c);
  redemarrage_ = redemarrage_ || c.redemarrage;
  fenetre_->afficher_generales(liens_.generales ? liens_.generales() : *v.valeurs);
  return true;
}

void ModuleParametres::avertir(const std::string& message) {
  std::fprintf(stderr, "alvo_exe: %s\n", message.c_str());
  c_.fenetre.statusBar()->showMessage(QString::fromStdString(message));
}

void ModuleParametres::afficher_delai_lecture(int secondes) {
  fenetre_->Edit7->setText(QString::number(secondes));
}

Visibilites ModuleParametres::visibilites() const {
  Visibilites v;
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {c_.vue.options.calques[i], vectoriels_[i]};
  return v;
}

std::string ModuleParametres::declinaison() const {
  return texte_declinaison(liens_.variation ? liens_.variation() : 0.0);
}

void ModuleParametres::construire_calques() {
  // Names from the settings; the switches stay as the menus left them.
  NomsCalques noms;
  try {
    noms = lire_noms(c_.registre);
  } catch (const std::exception& e) {
    for (int i = 1; i <= kNombreCalques; ++i) noms[static_cast<std::size_t>(i - 1)] = nom_calque(i, "");
    if (c_.signaler) c_.signaler(e.what());
  }
  fenetre_->afficher_noms(noms);
  for (int i = 1; i <= kNombreCalques; ++i) {
    const auto texte = QStringLiteral("%1 - %2").arg(i).arg(QString::fromStdString(noms[static_cast<std::size_t>(i - 1)]));
    for (auto* a : c_.fenetre.findChildren<QAction*>(QStringLiteral("Calque%1").arg(i))) a->setText(texte);
  }
}

void ModuleParametres::fermee() {
  try {
    ecrire_noms(c_.registre, fenetre_->noms_calques());
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(e.what());
  }
  construire_calques();
  if (!redemarrage_) return;
  message_info(kMessageRedemarrage, &c_.fenetre);
  QTimer::singleShot(0, &c_.fenetre, &QWidget::close);
}

}  // namespace corvel::alvo::parametres
