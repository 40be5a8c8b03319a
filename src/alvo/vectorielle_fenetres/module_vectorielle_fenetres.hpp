#pragma once
// The vector-chart windows' module: the configuration, ports, information,
// tide and stream windows, filled by the chart server's answers 4, 5, 6 and
// 10, and the menu "Carte vectorielle" that opens them.
#include <memory>

#include "alvo/chartlink/vue_vectorielle.hpp"
#include "alvo/noyau/contexte.hpp"
#include "alvo/vectorielle/ouvertures.hpp"
#include "alvo/vectorielle_fenetres/ui/fenetres_vectorielles.hpp"

namespace corvel::alvo::vectorielle_fenetres {

class ModuleVectorielleFenetres : public Module {
 public:
  ModuleVectorielleFenetres(Contexte& c, chartlink::TVueVectorielle& vue);
  static std::vector<TableInstallation> tables() { return {}; }
  void enregistrer(Registre& r) override;

  // The pane's entries to these windows; its centre and scale in return.
  void relier(vectorielle::Ouvertures& o);
  // The pane's conversions: a position's point on its image, the image's
  // width and screen corner, distance and course as the pane measures them.
  struct VueVectorielle {
    std::function<std::optional<QPoint>(const ui::t_position&)> vers_ecran;
    std::function<int()> largeur_image;
    std::function<QPoint()> origine_image;
    std::function<ui::DistanceCap(const ui::t_position&, const ui::t_position&)> distance_cap;
  };
  void relier_vue(VueVectorielle v);

  ui::FenetresVectorielles& fenetres() { return *fenetres_; }

 private:
  void chainer_coins();
  Contexte& c_;
  chartlink::TVueVectorielle& vue_;
  vectorielle::Ouvertures* ouvertures_ = nullptr;
  std::unique_ptr<ui::FenetresVectorielles> fenetres_;
};

}  // namespace corvel::alvo::vectorielle_fenetres
