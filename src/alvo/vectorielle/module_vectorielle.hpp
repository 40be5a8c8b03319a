#pragma once
// The vector pane's module: the pane beside the raster one (check box
// "Vectorielle", or two panes at start), its step in the position cycle, its
// redraw with the main window's, and what it keeps at the close.
#include <memory>

#include "alvo/chartlink/module_chartlink.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/vectorielle/volet_vectoriel.hpp"

namespace corvel::alvo::vectorielle {

class ModuleVectorielle : public Module {
 public:
  ModuleVectorielle(Contexte& c, chartlink::ModuleLienCarte& lien);
  ~ModuleVectorielle() override;
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  VoletVectoriel& volet() { return *volet_; }
  // The windows' module fills the entries it owns.
  Ouvertures& ouvertures() { return volet_->ouvertures; }

 private:
  Contexte& c_;
  chartlink::ModuleLienCarte& lien_;
  std::unique_ptr<VoletVectoriel> volet_;
};

}  // namespace corvel::alvo::vectorielle
