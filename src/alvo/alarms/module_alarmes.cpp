/*
 * Connects the alarm window to the rest of alvo_exe: the constructor hands it the GSM calls and a
 * log writer, routes the context's alarm service to declencher, and starts a one-second timer for
 * reminders. The cycle step and that timer both go through suivi_, so an onset raises a full alarm
 * once while a lasting condition only sounds and shows again. The I/O box message maps its input
 * number to an alarm kind.
 */
#include "alvo/alarms/module_alarmes.hpp"

#include "alvo/gsm/lien_gsm.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/parametres/rappel_alarme.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::alarms {


ModuleAlarmes::ModuleAlarmes(Contexte& c, std::function<bool()> sonore) : c_(c) {
  EnvironnementAlarmes env;
  env.dossier = c_.dossier;
  env.sponsor_ini = c_.chemin("sponsor.ini");
  env.signaler_gsm = [](int genre) { return gsm::signaler_alarme(genre); };
  env.alarme_reelle_gsm = [] { gsm::envoyer_alarme_reelle(); };
  // The row goes through the write queue: a log held by another program
  // delays the record, never the alarm.
  env.enregistrer = [this](int genre, const std::string& bateau, shared::DateTime date) {
    auto ecrire = [genre, bateau, date](platform::Table& t) { enregistrer_alarme(t, genre, bateau, date); };
    // Without a write queue the log is opened and written at once, on this thread.
    if (!c_.ecritures) {
      auto t = intake::ouvrir_log(c_.dossier);
      ecrire(t);
      return;
    }
    c_.ecritures->write(intake::chemin_table(c_.dossier, intake::kFichierLog), intake::schema_log(), ecrire,
                        "l'alarme « " + std::string(texte_alarme(genre)) + " » dans log.db");
  };
  alarmes_ = std::make_unique<ui::Talarmes>(std::move(env), c_.chemin(ui::kFichierSonAlarme));
  alarmes_->sonore = std::move(sonore);
  alarmes_->parametres_visibles = [] { return false; };
  alarmes_->signaler = [this](const std::string& m) {
    if (c_.signaler) c_.signaler(m);
  };
  c_.alarme = [this](int genre) { declencher(genre); };
  minuterie_rappel_.setInterval(1000);
  // The window is the connection's context, so the reminders stop when it is destroyed.
  QObject::connect(&minuterie_rappel_, &QTimer::timeout, alarmes_.get(),
                   [this] { rappeler_dus(SuiviConditions::Horloge::now()); });
  minuterie_rappel_.start();
}

void ModuleAlarmes::declencher(int genre) {
  derniere_ = genre;
  alarmes_->activation(genre);
}

void ModuleAlarmes::conditions(const std::set<int>& presentes, SuiviConditions::Horloge::time_point t) {
  // Onsets count as alerted at t, so with a positive period the reminder check that follows skips
  // them.
  for (int a : suivi_.nouvelles(presentes, t)) declencher(a);
  rappeler_dus(t);
}

void ModuleAlarmes::rappeler_dus(SuiviConditions::Horloge::time_point t) {
  for (int a : suivi_.rappels_dus(t, periode_rappel())) {
    derniere_ = a;
    ++rappels_;
    alarmes_->rappel(a);
  }
}

std::chrono::seconds ModuleAlarmes::periode_rappel() const {
  return std::chrono::seconds(parametres::rappel_alarme_s(c_.registre));
}

std::vector<TableInstallation> ModuleAlarmes::tables() { return {{"log.db", intake::schema_log}}; }

void ModuleAlarmes::enregistrer(Registre& r) {
  r.pas(EtapeCycle::Alarmes, "apparitions", [this](EtatCycle& e) {
    conditions(e.conditions, SuiviConditions::Horloge::now());
  });
  r.message(contrats::vers_alvo::kAlarmeBoitier, [this](const platform::BusMessage& m) -> std::int64_t {
    // The I/O box has four alarm inputs.
    if (m.wparam < 1 || m.wparam > 4) return 0;
    // Input 2 gives kind 19 when lparam is nonzero and 23 when it is zero.
    declencher(static_cast<int>(m.wparam) + (m.lparam != 0 ? 17 : 21));
    Contexte::poster(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kAlarme);
    // 1 marks the message handled; inputs outside 1 to 4 return 0.
    return 1;
  });
  r.fermeture("fenêtre des alarmes", [this] { alarmes_->hide(); });
}

}  // namespace corvel::alvo::alarms
