#include "alvo/alarms/module_alarmes.hpp"

#include "alvo/gsm/lien_gsm.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/noyau/registre.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::alarms {

std::set<int> Apparitions::nouvelles(const std::set<int>& presentes) {
  std::set<int> n;
  for (int a : presentes)
    if (!precedentes_.count(a)) n.insert(a);
  precedentes_ = presentes;
  return n;
}

ModuleAlarmes::ModuleAlarmes(Contexte& c, std::function<bool()> sonore) : c_(c) {
  EnvironnementAlarmes env;
  env.dossier = c_.dossier;
  env.sponsor_ini = c_.chemin("sponsor.ini");
  env.signaler_gsm = [](int genre) { return gsm::signaler_alarme(genre); };
  env.alarme_reelle_gsm = [] { gsm::envoyer_alarme_reelle(); };
  alarmes_ = std::make_unique<ui::Talarmes>(std::move(env), c_.chemin(ui::kFichierSonAlarme));
  alarmes_->sonore = std::move(sonore);
  alarmes_->parametres_visibles = [] { return false; };
  c_.alarme = [this](int genre) { declencher(genre); };
}

void ModuleAlarmes::declencher(int genre) {
  derniere_ = genre;
  alarmes_->activation(genre);
}

std::vector<TableInstallation> ModuleAlarmes::tables() { return {{"log.db", intake::schema_log}}; }

void ModuleAlarmes::enregistrer(Registre& r) {
  r.pas(EtapeCycle::Alarmes, "apparitions", [this](EtatCycle& e) {
    for (int a : apparitions_.nouvelles(e.conditions)) declencher(a);
  });
  r.message(contrats::vers_alvo::kAlarmeBoitier, [this](const platform::BusMessage& m) -> std::int64_t {
    // The I/O box has four alarm inputs.
    if (m.wparam < 1 || m.wparam > 4) return 0;
    declencher(static_cast<int>(m.wparam) + (m.lparam != 0 ? 17 : 21));
    Contexte::poster(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kAlarme);
    return 1;
  });
  r.fermeture("fenêtre des alarmes", [this] { alarmes_->hide(); });
}

}  // namespace corvel::alvo::alarms
