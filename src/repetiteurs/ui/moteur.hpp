#pragma once
// TMoteur: a round dial of nine labels with the main needle, and a green
// and a red mark needle drawn when their value is not 0 (the close-hauled
// angles, VMG, the theoretical speed); the number in the centre panel.
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class TMoteur : public VueJauge {
  Q_OBJECT

 public:
  TMoteur(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  // Green mark, red mark, needle value, number.
  void montrer(double vert, double rouge, double aiguille, double nombre);
  double aiguille() const { return aiguille_; }
  double vert() const { return vert_; }
  double rouge() const { return rouge_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  double vert_ = 0, rouge_ = 0, aiguille_ = 0;
};

}  // namespace corvel::repetiteurs
