#pragma once
// One engine on the shared S-57 folder, centred on a position at a level.
#include <memory>

#include "chartengine/moteur.hpp"
#include "pair_ogrinfo.hpp"

namespace corvel::test {

inline std::shared_ptr<const chartengine::TablesS57> tables_s57() {
  static const auto tables = std::make_shared<const chartengine::TablesS57>();
  return tables;
}

inline std::unique_ptr<chartengine::Moteur> moteur_sur(double latitude, double longitude, int niveau,
                                                      int largeur = 1024, int hauteur = 768) {
  auto m = std::make_unique<chartengine::Moteur>(tables_s57());
  m->regler_dossier(dossier_s57());
  if (m->initialiser() != 0) return nullptr;
  m->regler_sur_zoom(true);
  m->regler_region(largeur, hauteur);
  m->centrer(chartengine::degres_vers_mercator(latitude, longitude));
  m->regler_niveau(niveau);
  return m;
}

}  // namespace corvel::test
