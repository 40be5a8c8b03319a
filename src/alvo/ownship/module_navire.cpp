#include "alvo/ownship/module_navire.hpp"

#include <QLineEdit>
#include <QPoint>

#include "alvo/charts/orthodromie.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/dessin_navire.hpp"
#include "alvo/ownship/schemas.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"
#include "shared/contrats/vtrack.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::ownship {

ModuleNavire::ModuleNavire(Contexte& c, ReglagesNavire reglages) : c_(c), reglages_(std::move(reglages)) {}

void ModuleNavire::appliquer(const EtatCycle& e) {
  auto& n = c_.navire;
  const auto& t = e.transfert;
  if (t.position) {
    n.position = *t.position;
    sauver_position(n, c_.fichiers);
  }
  if (t.cap_fond) n.fond.direction = *t.cap_fond;
  if (t.vitesse_fond) n.fond.longueur = *t.vitesse_fond;
  if (t.cap_surface) n.surface.direction = *t.cap_surface;
  if (t.vitesse_surface) n.surface.longueur = *t.vitesse_surface;
  if (t.sondeur) n.sondeur = *t.sondeur;
  if (t.vent_apparent_vitesse) n.vent_apparent.longueur = *t.vent_apparent_vitesse;
  if (t.vent_apparent_direction) n.vent_apparent.direction = *t.vent_apparent_direction;
  if (t.vent_reel_direction) n.vent_reel.direction = *t.vent_reel_direction;
  if (t.vent_reel_vitesse) n.vent_reel.longueur = *t.vent_reel_vitesse;
  if (t.declinaison) variation_ = *t.declinaison;
  gps_valide_ = e.fix;
}

std::int64_t ModuleNavire::position_journal() {
  const auto log = c_.chemin("bd/log.db");
  if (!std::filesystem::exists(log)) return 1;
  auto t = platform::Table::open(log);
  if (t.is_empty()) return 1;
  t.last();
  const std::string id = t.as_string("Identification");
  if (id != c_.navire.nom) {
    platform::IniFile(c_.chemin("sponsor.ini")).write_string("Journal", "nom", id);
    if (changement_navire) changement_navire();
    return 1;
  }
  // Alarm rows carry no position: the ship's last row that has one is used,
  // and none at all leaves the ship where it is.
  for (;;) {
    if (t.as_string("Identification") == c_.navire.nom && !t.is_null("RLatitude") && !t.is_null("Rlongitude") &&
        !(t.as_float("RLatitude") == 0.0 && t.as_float("Rlongitude") == 0.0)) {
      c_.navire.position = {t.as_float("RLatitude"), t.as_float("Rlongitude")};
      c_.navire.fond = {t.as_float("Vitesse_fond"), t.as_float("Cap_fond")};
      break;
    }
    t.prior();
    if (t.bof()) return 1;
  }
  if (reglages_.journal_auto) reglages_.journal_auto();
  c_.navigation.centrage_zoom_maxi(c_.navire.position);
  c_.afficher_carte();
  if (centrer_volet_vectoriel) centrer_volet_vectoriel();
  return 1;
}

std::vector<TableInstallation> ModuleNavire::tables() { return {{"historique.db", schema_historique}, {"trace.db", schema_trace}, {"positions.db", schema_positions}}; }

void ModuleNavire::enregistrer(Registre& r) {
  r.pas(EtapeCycle::Navire, "valeurs reçues", [this](EtatCycle& e) {
    if (c_.mode == Mode::Flotte) {
      // A control station follows the ship's mark.
      if (const auto m = c_.marques.lire(c_.navire.nom)) c_.navire.position = m->position;
      return;
    }
    appliquer(e);
  });
  r.pas(EtapeCycle::Historique, "historique, trace, vtrack", [this](EtatCycle& e) {
    auto distance_cap = [this](const shared::t_position& a, const shared::t_position& b) {
      const auto d = charts::distance_et_cap(a, b, c_.vue.carte());
      return DistanceCap{d.distance, static_cast<double>(d.cap)};
    };
    ContexteCycle k{c_.fichiers,
                    c_.chemin(contrats::kFichierVtrack),
                    e.route,
                    {0.0, vitesse_theorique ? vitesse_theorique() : 0.0, c_.navire.ravs, std::nullopt, e.colonnes},
                    e.maintenant,
                    reglages_.longueur_trace ? reglages_.longueur_trace() : kLongueurTraceDefaut,
                    reglages_.pilote_inverse && reglages_.pilote_inverse(),
                    distance_cap,
                    reglages_.seuils ? reglages_.seuils() : SeuilsAlarmes{},
                    variation_,
                    reglages_.ecart_route,
                    c_.ecritures};
    const auto res = actualiser_navire(c_.navire, k);
    e.vtrack = res.vtrack;
    e.conditions.insert(res.alarmes.begin(), res.alarmes.end());
    for (const auto& erreur : res.erreurs)
      if (c_.signaler) c_.signaler(erreur);
    // A rule row naming a history column that does not exist is told once;
    // the column is left out and every later cycle still runs.
    for (const auto& colonne : res.colonnes_absentes)
      if (colonnes_signalees_.insert(colonne).second && c_.signaler)
        c_.signaler("Colonne « " + colonne + " » absente de historique.db : ignorée");
  });
  r.pas(EtapeCycle::Dessin, "position affichée", [this](EtatCycle&) {
    const auto t = shared::position_vers_textes(c_.navire.position.latitude, c_.navire.position.longitude);
    c_.fenetre.Edit_position->setText(QString::fromStdString(t.latitude + " " + t.longitude));
    c_.vue.navire.connu = true;
    c_.vue.navire.position = c_.navire.position;
    c_.vue.navire.fond = c_.navire.fond;
    c_.vue.navire.surface = c_.navire.surface;
    c_.vue.navire.nom = c_.navire.nom;
  });
  c_.vue.dessin_navire = [this](charts::ContexteCalque& k) {
    const auto px = k.carte.geo_vers_pixel(c_.navire.position, false);
    const auto res = dessiner_navire(k.painter, c_.navire,
                                     px.dans_vue ? std::optional(QPoint(px.x, px.y)) : std::nullopt,
                                     options_dessin(k.options), c_.dossier);
    c_.fenetre.Edit_position->setText(res.texte_position);
  };
  r.message(contrats::vers_alvo::kPositionJournal, [this](const platform::BusMessage&) { return position_journal(); });
  r.message(contrats::vers_alvo::kValeurNavire, [this](const platform::BusMessage& m) -> std::int64_t {
    const double v = static_cast<double>(m.lparam) / 100.0;
    switch (m.wparam) {
      case 1: c_.navire.sondeur = v; return 1;
      case 2: c_.navire.fond.direction = v; return 1;
      case 3: c_.navire.fond.longueur = v; return 1;
      default: return 0;
    }
  });
}

OptionsDessinNavire ModuleNavire::options_dessin(const charts::OptionsAffichage& a) const {
  OptionsDessinNavire o;
  o.mode_flotte = c_.mode == Mode::Flotte;
  o.nom = a.nom_navire;
  o.route_fond = a.route_fond;
  o.route_surface = a.route_surface;
  o.vent = a.vent;
  o.gps_valide = gps_valide_;
  return o;
}

void ModuleNavire::dessiner(QPainter& p, QPoint pixel, const charts::OptionsAffichage& a) const {
  dessiner_navire(p, c_.navire, pixel, options_dessin(a), c_.dossier);
}

}  // namespace corvel::alvo::ownship
