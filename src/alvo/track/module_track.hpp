#pragma once
// The tracks on the chart and the record details window in alvo_exe: the
// recent track behind the ship (menu "Trace"), the history track of the
// chosen readings source with its interval dialog, and Tmess_date, opened
// by a click on a history point or kept on the newest history row by the
// chart menu's "Analyse".
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/track/details_releve.hpp"
#include "alvo/track/trace_historique.hpp"
#include "alvo/track/trace_recente.hpp"
#include "alvo/track/ui/deftrace.hpp"
#include "alvo/track/ui/mess_date.hpp"

class QAction;

namespace corvel::alvo::track {

struct ReglagesTrace {
  std::function<int()> longueur_trace;  // "longueur_trace"
  std::function<std::string()> espacement;  // "deltreleves", read once the settings are
  // The polar table's boat speed for a record; 0 without polars.
  std::function<double(const EnregistrementDetails&)> vitesse_polaire;
};

class ModuleTrace : public Module {
 public:
  ModuleTrace(Contexte& c, interaction::ModuleInteraction& souris, ReglagesTrace reglages);
  ~ModuleTrace() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  // ---- the history track, as the readings window sets it ----
  SourceTrace source() const { return source_; }
  // A choice of "Visualiser les relevés"; the archive without a selected
  // archive is refused ("Veuillez sélectionner une archive", back to none).
  void choisir_source(SourceTrace s);
  const std::optional<std::filesystem::path>& archive() const { return archive_; }
  void selectionner_archive(const std::filesystem::path& fichier);
  double espacement() const { return espacement_; }
  // False (spacing unchanged) when the text is not a spacing.
  bool set_espacement(std::string_view texte);
  const Intervalle& intervalle() const { return intervalle_; }
  void set_intervalle(const Intervalle& i);
  // The analysis window's span, drawn in red; none when it is closed.
  void set_periode_analyse(const std::optional<Periode>& p);
  const std::optional<Periode>& periode_analyse() const { return analyse_periode_; }
  void ouvrir_deftrace();

  // ---- record details ----
  // The table of a record source type (1 to 4).
  std::filesystem::path table_type(int type) const;
  // Show(type, number, with button); in fleet mode the button's action runs
  // at once instead.
  void montrer_details(int type, int numero, bool avec_bouton);
  // The picture button: the record to the repeaters' log window.
  void bouton_details();
  // A click on the chart: a history point within 10 pixels opens its details.
  bool clic(int x, int y);

  ui::Tmess_date& mess_date() { return *mess_date_; }
  ui::Tdeftrace& deftrace() { return *deftrace_; }
  QAction* analyse() const { return analyse_; }
  QTimer& timer_analyse() { return timer_analyse_; }
  QTimer& timer_repetiteurs() { return timer_repetiteurs_; }
  const TraceRecente& trace_recente() const { return recente_; }
  const std::vector<PointHistorique>& trace_historique() const { return historique_; }
  const std::vector<PointDessine>& points_dessines() const { return dessines_; }

 private:
  void redessiner();
  void relire_historique();
  void dessiner_historique(charts::ContexteCalque& k);
  void analyse_cochee(bool coche);
  void rafraichir_analyse();
  void poster_journaux();

  Contexte& c_;
  interaction::ModuleInteraction& souris_;
  ReglagesTrace reglages_;
  TraceRecente recente_;
  std::string navire_trace_;     // the ship whose positions the list holds
  bool trace_a_relire_ = true;  // a full redraw came while the track was hidden
  SourceTrace source_ = SourceTrace::Aucun;
  std::optional<std::filesystem::path> archive_;
  double espacement_ = kEspacementDefaut;
  Intervalle intervalle_;
  std::optional<Periode> analyse_periode_;
  std::vector<PointHistorique> historique_;
  bool historique_perime_ = true;
  // The source as last read: rows written since (by this program or
  // another) change its size or time.
  struct EtatFichier {
    std::filesystem::path table;
    std::string navire;
    std::uintmax_t taille = 0, taille_wal = 0;
    std::filesystem::file_time_type date{}, date_wal{};
    bool operator==(const EtatFichier&) const = default;
  };
  EtatFichier etat_source() const;
  EtatFichier lu_;
  std::vector<PointDessine> dessines_;
  std::string erreur_signalee_;
  int type_montre_ = 0;
  int numero_montre_ = 0;
  std::unique_ptr<ui::Tmess_date> mess_date_;
  std::unique_ptr<ui::Tdeftrace> deftrace_;
  QAction* analyse_ = nullptr;
  QTimer timer_analyse_;        // 5000 ms, "Analyse" checked
  QTimer timer_repetiteurs_;    // one-shot 1000 ms after starting the repeaters
};

}  // namespace corvel::alvo::track
