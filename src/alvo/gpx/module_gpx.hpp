#pragma once
// GPX in alvo_exe: "Exporter en GPX..." writes the marks of the layers shown
// and every stored route; "Importer un fichier GPX..." brings waypoints and
// routes in and shows what was left out.
#include <vector>

#include "alvo/noyau/contexte.hpp"

namespace corvel::alvo::gpx {

class ModuleGpx : public Module {
 public:
  explicit ModuleGpx(Contexte& c) : c_(c) {}
  // It owns no table: it writes the marks' and the routes' own.
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

 private:
  void exporter();
  void importer();
  Contexte& c_;
};

}  // namespace corvel::alvo::gpx
