#pragma once
// The magnifier in alvo_exe: `TLoupe` created hidden at start, shown docked
// at the right of the main window on message 1124 with wParam 1, or
// floating from the "Affichage" menu ("Loupe"); its place and size in the
// registry ("toploupe", "leftloupe", "widthloupe", "heightloupe").
#include <memory>
#include <vector>

#include "alvo/loupe/ui/tloupe.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/targets/module_cibles.hpp"

namespace corvel::alvo::loupe {

class ModuleLoupe : public Module {
 public:
  ModuleLoupe(Contexte& c, targets::ModuleCibles& cibles);
  ~ModuleLoupe() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  ui::TLoupe& fenetre() { return *fenetre_; }
  // Floating, where the registry last had it.
  void montrer();
  // 1124 wParam 1: Timer2 docks it.
  void amarrer() { fenetre_->amarrer(); }

 private:
  Contexte& c_;
  std::unique_ptr<ui::TLoupe> fenetre_;
};

}  // namespace corvel::alvo::loupe
