#include "alvo/navdata/module_marques.hpp"

#include "alvo/navdata/schemas.hpp"
#include "alvo/noyau/compas.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/affichage_wp.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::alvo::navdata {

std::set<int> conditions_proximite(double distance, const ownship::Seuil& mini, const ownship::Seuil& maxi) {
  std::set<int> c;
  if (const auto v = ownship::valeur_seuil(mini, 100); v && distance < *v) c.insert(3);
  if (const auto v = ownship::valeur_seuil(maxi, 100); v && distance > *v) c.insert(7);
  return c;
}

ModuleMarques::ModuleMarques(Contexte& c, std::function<Seuils()> seuils)
    : c_(c), seuils_(std::move(seuils)), source_(c.marques) {
  c_.vue.marques = &source_;
}

bool ModuleMarques::activer_wp(const std::string& nom) {
  const auto m = c_.marques.lire(nom);
  if (!m) return false;
  wp_.activer(m->nom, m->position, c_.navire.position);
  c_.fenetre.Edit_wp->setText(QString::fromStdString(wp_.nom_actif()));
  c_.vue.wp_actif = wp_.nom_actif();
  c_.redessiner();
  return true;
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
