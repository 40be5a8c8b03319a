#pragma once
// Treservoir: three tank levels as bars, "Reservoir 1" to "Reservoir 3".
#include <array>

#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class Treservoir : public VueJauge {
  Q_OBJECT

 public:
  Treservoir(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  const std::array<ValeurColonne, 3>& niveaux() const { return niveaux_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  std::array<ValeurColonne, 3> niveaux_{};
  QColor barre_;
};

}  // namespace corvel::repetiteurs
