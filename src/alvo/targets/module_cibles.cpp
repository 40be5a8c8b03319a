#include "alvo/targets/module_cibles.hpp"

#include "alvo/charts/orthodromie.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"

namespace corvel::alvo::targets {

ModuleCibles::ModuleCibles(Contexte& c) : c_(c), marques_cibles_(c.marques) {
  cible_radar_ = std::make_unique<targets::ui::Tcible_radar>(c_.dossier);
  cible_radar_->purge = [this] { purger_radar(); };
  // The vessels of the last session are gone: the table starts empty.
  targets::CiblesAis::vider(c_.dossier);
  ais_ = std::make_unique<targets::ui::TAIS>(c_.dossier);
  ais_->purge = [this] { purger_ais(); };
  ais_->redessiner = [this] { c_.redessiner(); };
  ais_->centrer = [this](const shared::t_position& p) {
    c_.navigation.centrage(p);
    c_.afficher_carte();
  };
  ais_->hauteur_principale = [this] { return c_.fenetre.height(); };
}

targets::CalculRelevement ModuleCibles::calcul_relevement() const {
  return [this](const shared::t_position& a, const shared::t_position& b) {
    const auto d = charts::distance_et_cap(a, b, c_.vue.carte());
    return targets::DistanceRelevement{d.distance, static_cast<double>(d.cap)};
  };
}

// The purges run from the windows' timers: a table held by another program
// is told and the next minute tries again.
void ModuleCibles::purger_ais() {
  try {
    targets::ContexteAis k{c_.dossier, c_.navire.position, shared::DateTime::now(), calcul_relevement(),
                          &marques_cibles_};
    if (cibles_ais_.purger(k) > 0) c_.redessiner();
    ais_->rafraichir();
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(std::string("Purge AIS : ") + e.what());
  }
}

void ModuleCibles::purger_radar() {
  try {
    targets::ContexteRadar k{c_.dossier, c_.navire.position, c_.navire.fond.direction, shared::DateTime::now(),
                            &marques_cibles_};
    if (cibles_radar_.purger(k) > 0) c_.redessiner();
  } catch (const std::exception& e) {
    if (c_.signaler) c_.signaler(std::string("Purge radar : ") + e.what());
  }
}

bool ModuleCibles::ouvrir(const std::string& nom) {
  if (nom.rfind("MMSI", 0) == 0) return ais_->montrer_navire(nom, targets::ui::PlacementAis::Flottant);
  if (nom.rfind("ARPA", 0) == 0) return cible_radar_->montrer_cible(nom);
  return false;
}

std::vector<TableInstallation> ModuleCibles::tables() { return {{"ais.db", intake::schema_ais}, {"arpa.db", intake::schema_arpa}}; }

void ModuleCibles::enregistrer(Registre& r) {
  // Target sentences are handed on while their layer is shown, once the
  // window has started.
  r.pas(EtapeCycle::Lecture, "cibles", [this](EtatCycle& e) {
    e.cibles.calque_visible = c_.demarree() && c_.vue.options.calques[navdata::kCalqueCibles - 1];
    const auto maintenant = e.maintenant;
    // A target table held by another program loses this cycle's targets,
    // told once: the own ship, the route and the alarms of the cycle go on,
    // and the next cycle brings the targets again.
    tables_cibles_tenues_ = false;
    auto table_tenue = [this](const platform::TableError& erreur) {
      if (tables_cibles_tenues_) return;
      tables_cibles_tenues_ = true;
      if (c_.signaler) c_.signaler(std::string("Cibles de ce cycle perdues : ") + erreur.what());
    };
    e.cibles.radar = [this, maintenant, table_tenue](std::string_view phrase) {
      if (tables_cibles_tenues_) return;
      try {
        cibles_radar_.phrase(phrase, {c_.dossier, c_.navire.position, c_.navire.fond.direction, maintenant,
                                      &marques_cibles_});
      } catch (const targets::ErreurTtm&) {
        // Counted by the decoder; the other targets of the buffer go on.
      } catch (const platform::TableError& erreur) {
        table_tenue(erreur);
      }
    };
    e.cibles.ais = [this, maintenant, table_tenue](std::string_view phrase, int position) {
      if (tables_cibles_tenues_) return;
      try {
        cibles_ais_.phrase(phrase, position,
                           {c_.dossier, c_.navire.position, maintenant, calcul_relevement(), &marques_cibles_});
      } catch (const platform::TableError& erreur) {
        table_tenue(erreur);
      }
    };
  });
  r.pas(EtapeCycle::Annonce, "liste AIS", [this](EtatCycle&) { ais_->rafraichir(); });
  r.demarrage([this] {
    ais_->Timer1.start();
    cible_radar_->Timer1.start();
  });
  r.fermeture("fenêtres des cibles", [this] {
    ais_->hide();
    cible_radar_->hide();
  });
}

}  // namespace corvel::alvo::targets
