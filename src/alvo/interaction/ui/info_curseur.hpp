#pragma once
// TInfo_curseur: the cursor window, the cursor target's position and its
// bearing, distance, relative bearing and time to go from the ship.
#include <QLabel>
#include <QWidget>

#include "alvo/interaction/infos_curseur.hpp"

namespace corvel::alvo::interaction::ui {

class TInfo_curseur : public QWidget {
  Q_OBJECT
 public:
  explicit TInfo_curseur(QWidget* parent = nullptr);
  void afficher(const InfosCurseur& i);

  QLabel* Label_latitude;
  QLabel* Label_longitude;
  QLabel* Label_relevement;
  QLabel* Label_distance;
  QLabel* Label_gisement;
  QLabel* Label_duree;
};

}  // namespace corvel::alvo::interaction::ui
