#pragma once
// THisto: a speed and its unit, the lowest and highest speeds received, and
// the column's chart.
#include "repetiteurs/extremes.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class CourbeHistorique;

class THisto : public VueJauge {
  Q_OBJECT

 public:
  THisto(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  const Extremes& extremes() const { return extremes_; }
  const CourbeHistorique* courbe() const { return courbe_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  Extremes extremes_{100, 0};
  CourbeHistorique* courbe_;
};

}  // namespace corvel::repetiteurs
