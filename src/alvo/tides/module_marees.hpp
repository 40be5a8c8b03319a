#pragma once
// The tides in alvo_exe: the window `Tmar`, created hidden at start and
// recomputing every minute, tied to the magnifier (its tide fields, its
// prediction time and wanted port, "Voir l'onde de marée"), and the tables
// "reference.db", "harmoniques.db",
// "maree.db" and "courants.db".
#include <memory>
#include <vector>

#include "alvo/loupe/module_loupe.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/tides/ui/tmar.hpp"

namespace corvel::alvo::tides {

class ModuleMarees : public Module {
 public:
  // Without `loupe` the window computes for itself alone.
  ModuleMarees(Contexte& c, loupe::ModuleLoupe* loupe);
  ~ModuleMarees() override;
  static std::vector<TableInstallation> tables();
  void enregistrer(Registre& r) override;

  ui::Tmar& fenetre() { return *fenetre_; }

 private:
  void relier(loupe::ui::TLoupe& l);

  Contexte& c_;
  std::unique_ptr<ui::Tmar> fenetre_;
};

}  // namespace corvel::alvo::tides
