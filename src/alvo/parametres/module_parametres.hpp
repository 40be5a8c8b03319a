#pragma once
// The settings in alvo_exe: the window Tparametres opened by "Configurer
// votre logiciel", "Valider" applied to the running session at once, the
// thresholds handed to the position cycle as they are edited, the ten
// layers' names and visibility (built at start, at window show and at window
// close) and the restart notice when the window closes.
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>

#include "alvo/noyau/contexte.hpp"
#include "alvo/parametres/calques.hpp"
#include "alvo/parametres/masques.hpp"
#include "alvo/parametres/ui/fenetre_parametres.hpp"
#include "alvo/parametres/valeurs.hpp"

#include <initializer_list>

namespace corvel::alvo::parametres {

// What the session offers the settings.
struct LiensParametres {
  std::function<ValeursGenerales()> generales;  // the values in force
  // "Valider" accepted: the session puts the values in force (timers, track,
  // follow margin, approach circle) as `consequences` says.
  std::function<void(const ValeursGenerales&, const Consequences&)> appliquer;
  std::function<SeuilsFenetre()> seuils;  // the ship record's alarm fields
  std::function<void(const SeuilsFenetre&)> changer_seuils;
  std::function<Visibilites()> visibilites_depart;  // "Acalque" as read at start
  std::function<double()> variation;                // magnetic variation, east positive
  std::function<Ecran()> ecran;
};

class ModuleParametres : public Module {
 public:
  ModuleParametres(Contexte& c, LiensParametres liens);
  ~ModuleParametres() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  ui::Tparametres& fenetre() { return *fenetre_; }
  QPushButton& bouton() { return *bouton_; }
  void montrer();
  // The window on its "Alarmes" page.
  void montrer_alarmes();
  // Unticks these thresholds in the ship record (their values kept), and in
  // the window when it is shown.
  void desarmer(std::initializer_list<Seuil> seuils);

  // "Valider": the thresholds read again (one that cannot be taken is
  // unticked), the repeat interval written, the general values applied.
  // False when something was refused: a general field (then nothing of that
  // page changed), the repeat interval (the stored one kept) or a threshold.
  bool valider();
  // Message 1131: seconds between the last two reads centrale asked for.
  void afficher_delai_lecture(int secondes);
  // Both panes' layer switches as they are now (raster: the chart's menu).
  Visibilites visibilites() const;
  bool vectoriel(int calque) const { return vectoriels_.at(static_cast<std::size_t>(calque - 1)); }
  std::string declinaison() const;
  bool redemarrage() const { return redemarrage_; }

 private:
  void construire_calques();
  void fermee();
  bool valider_rappel();
  bool valider_generales();
  // On stderr and the status bar.
  void avertir(const std::string& message);

  Contexte& c_;
  LiensParametres liens_;
  std::unique_ptr<ui::Tparametres> fenetre_;
  QPushButton* bouton_ = nullptr;  // owned by the tab page
  std::array<bool, kNombreCalques> vectoriels_{};
  bool redemarrage_ = false;
};

}  // namespace corvel::alvo::parametres
