#pragma once
// The alarm entry point: which alarm is shown, when it is recorded in
// "bd/log.db", when it sounds and when the GSM program is told. The window
// (Talarmes) shows what this logic decides; the logic needs no widget.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/table.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::alarms {

inline constexpr int kPremiereAlarme = 1;
inline constexpr int kDerniereAlarme = 25;
inline constexpr int kLignesLogGardees = 2000;
inline constexpr std::string_view kAucuneAlarme = "Aucune alarme";
inline constexpr std::string_view kNomParDefaut = "Sans nom";

// Text of an alarm kind (1 to 25); empty outside.
std::string_view texte_alarme(int genre);
// Kinds 1 to 17 are alarms proper (sound, window); 18 to 25 level changes.
inline bool alarme_propre(int genre) { return genre >= 1 && genre < 18; }

// The boat name for the log: "Journal"/"nom" of sponsor.ini, "Sans nom" when
// the file or key is missing.
std::string nom_bateau(const std::filesystem::path& sponsor_ini);

// The alarm-box levels and relays after an event.
struct EtatsBoitier {
  std::array<bool, 4> niveaux{};  // "AL1" to "AL4"
  std::array<bool, 2> relais{};   // "R1", "R2"
  bool operator==(const EtatsBoitier&) const = default;
};

// Appends one event row: first trims the table to 2000 rows (oldest first),
// carries the six box states from the boat's last row (all off when it has
// none), applies the level change of kinds 18 to 25, posts. Returns the
// states written.
EtatsBoitier enregistrer_alarme(const std::filesystem::path& dossier, int genre, const std::string& bateau,
                                shared::DateTime date);
// The same on an open events table (inside the caller's transaction).
EtatsBoitier enregistrer_alarme(platform::Table& t, int genre, const std::string& bateau, shared::DateTime date);

// The alarm kind of an alarm-box message: level 1 to 4 on (lparam != 0)
// gives 17 + level, off gives 21 + level; 0 for a level outside 1 to 4.
int genre_boitier(std::int64_t niveau, std::int64_t lparam);

// What the program around the logic provides.
struct EnvironnementAlarmes {
  std::filesystem::path dossier;      // data directory (log.db)
  std::filesystem::path sponsor_ini;
  std::function<shared::DateTime()> maintenant = [] { return shared::DateTime::now(); };
  std::function<bool(int)> signaler_gsm;  // posts 1124 when "Alvo_gsm" exists; true when posted
  std::function<void()> alarme_reelle_gsm;  // posts 1125 to "Alvo_gsm"
  // Records the event row. Unset: written at once into "bd/log.db". The
  // program gives a writer that queues the row when the table is held, so
  // that a busy log never delays or silences an alarm.
  std::function<void(int genre, const std::string& bateau, shared::DateTime date)> enregistrer;
};

// What one call asks of the window.
struct ActionsAlarme {
  bool enregistree = false;       // a log row was written (or queued to be)
  bool jouer_son = false;
  bool montrer_fenetre = false;   // after one second, at the left edge, 200 px from the top
  std::string erreur;             // why the row could not be written; the alarm stands anyway
};

class Alarmes {
 public:
  explicit Alarmes(EnvironnementAlarmes env) : env_(std::move(env)) {}

  // `sonore`: "Alarme sonore" ticked; `parametres_visibles`: the settings
  // window is shown (no sound then); `fenetre_visible`: the alarm window is.
  ActionsAlarme activation(int genre, bool sonore, bool parametres_visibles, bool fenetre_visible);

  // The two halves of activation(), for a window that sounds and shows
  // before anything is written: what to do, then the record of an onset
  // (`a.enregistree` set by decider() when one is due).
  ActionsAlarme decider(int genre, bool sonore, bool parametres_visibles, bool fenetre_visible);
  void enregistrer(int genre, ActionsAlarme& a);

  // A condition still present after its onset: sounds and shows again, and
  // writes nothing.
  ActionsAlarme rappel(int genre, bool sonore, bool parametres_visibles);

  // The window was closed: the next occurrence is recorded again.
  void fermer();

  const std::string& texte_bouton() const { return texte_; }
  bool bouton_actif() const { return bouton_actif_; }

 private:
  EnvironnementAlarmes env_;
  std::string texte_ = std::string(kAucuneAlarme);
  bool bouton_actif_ = true;
  bool propre_ = false;  // whether the last recorded kind is an alarm proper
};

}  // namespace corvel::alvo::alarms
