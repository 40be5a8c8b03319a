#pragma once
// TCompas: the heading in whole degrees, the position, and a rose strip
// scrolled so that the heading sits under the lubber line.
#include <QPixmap>

#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class TCompas : public VueJauge {
  Q_OBJECT

 public:
  TCompas(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  void montrer(const QString& position, double cap);
  int bord() const { return bord_; }
  QString position() const { return position_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  QString position_;
  int bord_ = bord_rose(0);
  QPixmap rose_;
};

// The rose strip: one turn plus the window it is seen through.
QPixmap dessiner_rose(int largeur_fenetre, int hauteur);

}  // namespace corvel::repetiteurs
