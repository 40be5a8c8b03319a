#include "alvo/navdata/module_marques.hpp"

#include <QApplication>
#include <QFileDialog>

#include "alvo/gsm/lien_gsm.hpp"
#include "alvo/navdata/schemas.hpp"
#include "alvo/targets/ttm.hpp"
#include "alvo/targets/ui/fenetre_cible_radar.hpp"
#include "alvo/noyau/compas.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/affichage_wp.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::alvo::navdata {

std::set<int> conditions_proximite(double distance, const ownship::Seuil& mini, const ownship::Seuil& maxi) {
  std::set<int> c;
  if (const auto v = ownship::valeur_seuil(mini, 100); v && distance < *v) c.insert(3);
  if (const auto v = ownship::valeur_seuil(maxi, 100); v && distance > *v) c.insert(7);
  return c;
}

namespace {

QString choisir_fichier(QWidget* parent, const QString& titre, const QString& dossier, const QString& filtre) {
  return QFileDialog::getOpenFileName(parent, titre, dossier, filtre);
}

// The radar target window the targets module shows, when there is one.
void montrer_cible_radar(const std::filesystem::path& dossier, const std::string& nom) {
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<targets::ui::Tcible_radar*>(w)) {
      f->montrer_cible(nom);
      return;
    }
  auto* f = new targets::ui::Tcible_radar(dossier);
  f->setAttribute(Qt::WA_DeleteOnClose);
  if (!f->montrer_cible(nom)) f->close();
}

}  // namespace

ModuleMarques::ModuleMarques(Contexte& c, std::function<Seuils()> seuils)
    : c_(c), seuils_(std::move(seuils)), source_(c.marques) {
  c_.vue.marques = &source_;
  ui::ServicesMarques s;
  s.marques = &c_.marques;
  s.noms_calques = [this] {
    std::array<std::string, kDernierCalque> n;
    for (int i = 0; i < kDernierCalque; ++i) {
      n[i] = std::string(kNomsCalques[i]);
      if (i < kCalquesUtilisateur)
        n[i] = c_.registre.read_string(platform::kKeyCorvel, platform::kSectionAlvo,
                                       "Calque" + std::to_string(i + 1), n[i]);
    }
    return n;
  };
  s.afficher_calque = [this](int calque) {
    if (calque >= kPremierCalque && calque <= kDernierCalque) c_.vue.options.calques[calque - 1] = true;
  };
  s.redessiner = [this] {
    source_.invalider();
    if (c_.redessiner) c_.redessiner();
  };
  s.centrer = [this](const shared::t_position& p) { c_.navigation.centrage_zoom_maxi(p); };
  s.activer_wp = [this](const std::string& nom) { return activer_wp(nom); };
  s.wp_actif = [this] { return wp_.nom_actif(); };
  s.derniere_marque = [this] { return wp_.derniere_marque; };
  s.est_cible_radar = [this](const std::string& nom) { return targets::CiblesRadar::existe(c_.dossier, nom); };
  s.ouvrir_cible_radar = [this](const std::string& nom) { montrer_cible_radar(c_.dossier, nom); };
  s.gsm_present = [] { return gsm::gsm_present(); };
  s.envoyer_gsm = [](int numero) { return gsm::envoyer_marque(numero); };
  s.ouvrir_document = [](const QUrl& url) {
    return platform::open_document(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
  };
  s.choisir_fichier = choisir_fichier;
  s.informer = c_.informer;
  s.signaler = [this](const std::string& m) {
    if (c_.signaler) c_.signaler(m);
  };
  fenetres_ = std::make_unique<ui::FenetresMarques>(std::move(s));
}

bool ModuleMarques::activer_wp(const std::string& nom) {
  const auto m = c_.marques.lire(nom);
  if (!m) return false;
  activer_wp(m->nom, m->position);
  return true;
}

void ModuleMarques::activer_wp(const std::string& nom, const shared::t_position& position) {
  wp_.activer(nom, position, c_.navire.position);
  c_.fenetre.Edit_wp->setText(QString::fromStdString(wp_.nom_actif()));
  c_.vue.wp_actif = wp_.nom_actif();
  c_.redessiner();
}

void ModuleMarques::liberer_wp() {
  wp_.liberer();
  c_.vue.wp_actif.clear();
  afficher_wp(std::nullopt);
  contrats::ecrire_vtrack(c_.chemin(contrats::kFichierVtrack), contrats::EnregistrementVtrack{});
  c_.redessiner();
}

void ModuleMarques::afficher_wp(const std::optional<contrats::EnregistrementVtrack>& v) {
  auto& f = c_.fenetre;
  const bool actif = v && v->route_active();
  const auto a = ownship::affichage_wp(actif ? v : std::nullopt, 0);
  f.Label_distance->setText(QString::fromStdString(a.distance));
  f.Label_xte->setText(QString::fromStdString(a.xte));
  f.Edit_wp->setText(QString::fromStdString(actif ? v->nom_wp : std::string()));
  f.placer_xte(actif ? std::optional<int>(a.x_repere_xte) : std::nullopt);
  if (actif) {
    const auto cp = compas(v->navire_wp.cap, c_.navire.fond.direction);
    f.allumer_feux(cp.allumes);
    f.Label_ecart->setText(QString::number(cp.ecart));
  } else {
    f.allumer_feux({});
    f.Label_ecart->clear();
  }
}

std::vector<TableInstallation> ModuleMarques::tables() { return {{"mark.db", schema_mark}}; }

void ModuleMarques::enregistrer(Registre& r) {
  r.menu("Marques", QString::fromUtf8("Créer une marque"), "Creer_marque", [this] {
    fenetres_->ouvrir_creation(ui::Genre::Marque, c_.navire.position, {});
  });
  r.menu("Marques", QString::fromUtf8("Base de données des marques"), "Base_marques",
         [this] { fenetres_->ouvrir_base(""); });
  r.menu("Marques", "Rechercher une marque", "Rechercher_marque", [this] { fenetres_->ouvrir_recherche(); });
  r.menu("Marques", "Importer des marques", "Importer_marques", [this] {
    const QString f = fenetres_->services().choisir_fichier(&c_.fenetre, "Importer des marques", QString::fromStdString(c_.dossier.string()),
                                      "Fichiers texte (*.txt);;Tous les fichiers (*)");
    if (!f.isEmpty()) fenetres_->importer(f.toStdString());
  });
  r.fermeture("fenêtres des marques", [this] {
    fenetres_->creation().close();
    fenetres_->recherche().close();
    fenetres_->base().close();
    fenetres_->timer_import.stop();
  });
  r.pas(EtapeCycle::Navire, "route active", [this](EtatCycle& e) {
    e.route = {wp_.nom_actif(), wp_.depart(), wp_.position()};
  });
  r.pas(EtapeCycle::Vtrack, "proximité du WP", [this](EtatCycle& e) {
    if (!e.vtrack || !e.vtrack->route_active() || !seuils_) return;
    const auto s = seuils_();
    const auto c = conditions_proximite(e.vtrack->navire_wp.distance, s.mini, s.maxi);
    e.conditions.insert(c.begin(), c.end());
  });
  // A restart in the middle of a passage keeps the waypoint being steered
  // to: the route state of the last cycle names it and where its leg began.
  r.demarrage([this] {
    try {
      const auto v = contrats::lire_vtrack(c_.chemin(contrats::kFichierVtrack));
      if (!v || !v->route_active()) return;
      const auto m = c_.marques.lire(v->nom_wp);
      if (!m) return;
      wp_.activer(m->nom, m->position, v->depart);
      c_.vue.wp_actif = wp_.nom_actif();
      c_.fenetre.Edit_wp->setText(QString::fromStdString(wp_.nom_actif()));
    } catch (const std::exception& e) {
      if (c_.signaler) c_.signaler(std::string("vtrack.dat : ") + e.what());
    }
  });
  r.pas(EtapeCycle::Dessin, "affichage du WP", [this](EtatCycle& e) {
    c_.vue.wp_actif = wp_.nom_actif();
    afficher_wp(e.vtrack);
  });
}

}  // namespace corvel::alvo::navdata
