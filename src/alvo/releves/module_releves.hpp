#pragma once
// The readings in alvo_exe: a reading after each automatic logbook entry, or
// at each new position while "Enregistr. polaires" is checked; the window
// "Relevés" (button of the "Navigation" page) with the last reading, a
// reading recorded now or as a mark, the history track's source, the
// readings printed, purged, archived, appended to an archive or deleted, and
// the anchor watch's second button.
#include <QPushButton>

#include <functional>
#include <memory>
#include <vector>

#include "alvo/journal/module_journal.hpp"
#include "alvo/mouillage/module_mouillage.hpp"
#include "alvo/navdata/module_marques.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/releves/ui/preparation_releves.hpp"
#include "alvo/releves/ui/releves.hpp"
#include "alvo/track/module_track.hpp"

class QObject;

namespace corvel::alvo::releves {

class ModuleReleves : public Module {
 public:
  // Without `trace`, the window offers no choice of history track.
  ModuleReleves(Contexte& c, journal::ModuleJournal& journal, mouillage::ModuleMouillage& mouillage,
                navdata::ModuleMarques& marques, track::ModuleTrace* trace = nullptr);
  ~ModuleReleves() override;
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  // Records a reading of the own ship now; false (told) when it failed.
  bool p_enregistrer();
  // "Enregistr. comme marque": a new mark "M…" at the ship.
  void enregistrer_comme_marque();
  // "Supprimer les relevés" once the user said Yes.
  void effacer();
  void ouvrir();
  // The window on its page "Gestion des relevés" (too many readings to close).
  void ouvrir_gestion();
  // "Purger les relevés" with the window's spacing.
  void purger();
  // "Archiver les relevés" into a new file chosen by the user.
  void archiver();
  // "Ajouter à une archive" chosen by the user.
  void ajouter_a_archive();

  // "Analyser les releves": the analysis window on the history track's
  // source (the logbook when chosen, else sponsor.ini's readings table).
  void analyser();
  // The analysis window's "Comparer…" buttons: the working copy prepared,
  // handed to `comparer` (current or reference polars), then the workbook
  // "relevés.xls" of the common folder opened.
  void comparer_polaires(bool reference);
  // The button without caption: "util/parametres.txt", then "util/simu".
  void simulation();
  // The polar comparison (set by the polar unit); none: the prepared copy
  // is left for the workbook alone.
  std::function<void(const std::filesystem::path& copie, bool reference)> comparer;

  ui::Treleves& fenetre() { return *fenetre_; }
  ui::Tpreparation_releves& preparation() { return *preparation_; }
  QPushButton& bouton() { return *bouton_; }

  // Asks a Yes/No question; the message box by default, for the tests.
  std::function<bool(const QString& legende, const QString& texte)> question;

 private:
  void releve_journal();
  void afficher();
  void montrer_mouillage();
  void alerter(const QString& legende, const QString& texte);
  void relier_trace();
  void montrer_source();
  bool lire_espacement(double& espacement);
  QString dossier_archives() const;
  void fermer_analyse();
  std::filesystem::path copie_travail() const;

  Contexte& c_;
  mouillage::ModuleMouillage& mouillage_;
  navdata::ModuleMarques& marques_;
  journal::ModuleJournal& journal_;
  track::ModuleTrace* trace_;
  std::unique_ptr<QObject> contexte_qt_;
  std::unique_ptr<ui::Treleves> fenetre_;
  std::unique_ptr<ui::Tpreparation_releves> preparation_;
  std::filesystem::path source_analyse_;
  bool polaires_avant_ = false;  // "Enregistr. polaires" before the analysis
  QPushButton* bouton_ = nullptr;  // owned by the tab page
};

}  // namespace corvel::alvo::releves
