#pragma once
// The logbook in alvo_exe: the window "Journal de bord" (one ship's entries,
// "Informations" typed in, the erase handed over by the repeaters with
// message 1226, each shown entry told to them with 1225), and the reports of
// the button "Sauvegardes/Impressions": "journal.txt", "Route.txt",
// "Marques.txt", the chart picture "ecran_scann.bmp", and "Releves.txt" for
// the readings window.
#include <QImage>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alvo/journal/effacement.hpp"
#include "alvo/journal/journal.hpp"
#include "alvo/journal/ui/etats.hpp"
#include "alvo/journal/ui/journal.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/routes/course.hpp"

class QObject;

namespace corvel::alvo::journal {

class ModuleJournal : public Module {
 public:
  // The route the chart shows, for "Route active".
  using RouteAffichee = std::function<const routes::t_course&()>;

  ModuleJournal(Contexte& c, RouteAffichee route);
  ~ModuleJournal() override;
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  // Records a reading after each automatic entry; set by the readings.
  std::function<void()> releve;
  // The vector pane's picture, overlays included, while it is the active
  // pane; a null image otherwise. Set by the vector pane.
  std::function<QImage()> image_vectorielle;

  // The automatic entry of the own ship (nothing in fleet mode).
  bool entree_auto();
  // Opens "Journal de bord" on the ship's last entry, under the tab strip.
  void ouvrir_journal();
  // "Effacer" once the user said Yes.
  void effacer_confirme();
  bool effacement_en_attente() const { return effacement_.en_attente(); }

  // The reports, each written then shown. A failure is told and the
  // earlier file kept.
  void imprimer_journal();
  void imprimer_route();
  void imprimer_marques();
  void imprimer_carte();
  // "Releves.txt" of a readings table; an empty path is no archive selected.
  void imprimer_releves(const std::filesystem::path& table);
  // The menu "Sauvegardes/Impressions" where the button pops it up.
  void montrer_menu();

  ui::Tjournal& journal() { return *journal_; }
  ui::Tetats& etats() { return *etats_; }
  QPushButton& bouton_journal() { return *bouton_journal_; }
  QPushButton& bouton_impressions() { return *bouton_impressions_; }

 private:
  void afficher();
  void deplacer(void (CurseurJournal::*mouvement)());
  void garder_informations();
  void effacer_maintenant();
  void fermer_table();
  void redessiner();
  void montrer_fichier(const std::filesystem::path& fichier);
  void alerter(const QString& legende, const QString& texte, bool annuler = false);
  template <class F>
  void rapport(F ecrire);

  Contexte& c_;
  RouteAffichee route_;
  std::unique_ptr<QObject> contexte_qt_;
  std::unique_ptr<ui::Tjournal> journal_;
  std::unique_ptr<ui::Tetats> etats_;
  QPushButton* bouton_journal_ = nullptr;
  QPushButton* bouton_impressions_ = nullptr;
  std::unique_ptr<CurseurJournal> curseur_;  // the table, open while the window is
  EffacementJournal effacement_;
};

}  // namespace corvel::alvo::journal
