#pragma once
// The chart link's module: it owns the `TVueVectorielle` of the session and
// sends the server its close request when the main window closes.
#include <memory>

#include "alvo/chartlink/vue_vectorielle.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::chartlink {

class ModuleLienCarte : public Module {
 public:
  explicit ModuleLienCarte(Contexte& c);
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  TVueVectorielle& vue() { return *vue_; }

 private:
  Contexte& c_;
  std::unique_ptr<TVueVectorielle> vue_;
};

}  // namespace corvel::alvo::chartlink
