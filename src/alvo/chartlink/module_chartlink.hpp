#pragma once
// The chart link's module: it owns the `TVueVectorielle` of the session and
// sends the server its close request when the main window closes.
#include <functional>
#include <memory>
#include <optional>

#include "alvo/chartlink/vue_vectorielle.hpp"
#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::chartlink {

class ModuleLienCarte : public Module {
 public:
  explicit ModuleLienCarte(Contexte& c);
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  TVueVectorielle& vue() { return *vue_; }
  // The vector pane's picture and centre when it is shown: the server's
  // window and its watchdog follow them instead of the chart zone.
  std::function<std::optional<QRect>()> bornes_volet;
  std::function<std::optional<t_position>()> centre_volet;

 private:
  Contexte& c_;
  std::unique_ptr<TVueVectorielle> vue_;
};

}  // namespace corvel::alvo::chartlink
