#pragma once
// TTemperature: a thermometer bar on nine labels, the value in degrees, the
// highest, lowest and mean values received, and the column's chart.
#include "repetiteurs/extremes.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class CourbeHistorique;

class TTemperature : public VueJauge {
  Q_OBJECT

 public:
  TTemperature(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  const Extremes& extremes() const { return extremes_; }
  int barre() const { return hauteur_barre(def_.echelle, valeur_); }
  const CourbeHistorique* courbe() const { return courbe_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  Extremes extremes_;
  double valeur_ = 0;
  CourbeHistorique* courbe_;
};

}  // namespace corvel::repetiteurs
