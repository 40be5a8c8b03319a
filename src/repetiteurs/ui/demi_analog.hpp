#pragma once
// Tdemi_analog: a half-dial of five labels with one needle, the value and
// its unit, the lowest and highest values received, and the column's chart.
#include "repetiteurs/extremes.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class CourbeHistorique;

class Tdemi_analog : public VueJauge {
  Q_OBJECT

 public:
  Tdemi_analog(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  void montrer(double v);
  const Extremes& extremes() const { return extremes_; }
  Pointe pointe() const { return pointe_demi(def_.echelle, valeur_, def_.absolu); }
  const CourbeHistorique* courbe() const { return courbe_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  Extremes extremes_;
  double valeur_ = 0;
  CourbeHistorique* courbe_;
};

}  // namespace corvel::repetiteurs
