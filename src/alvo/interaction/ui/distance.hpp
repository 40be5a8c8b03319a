#pragma once
// Tdistance: bearing and distance from the quick mark to the cursor target,
// from the ship to the cursor target and from the ship to the quick mark,
// with the quick mark's relative bearing and time to go.
#include <QLabel>
#include <QWidget>

#include "alvo/interaction/infos_curseur.hpp"

namespace corvel::alvo::interaction::ui {

class Tdistance : public QWidget {
  Q_OBJECT
 public:
  explicit Tdistance(QWidget* parent = nullptr);
  void afficher(const InfosDistance& i);

  QLabel* Label_marque_curseur;
  QLabel* Label_navire_curseur;
  QLabel* Label_navire_marque;
  QLabel* Label_gisement;
  QLabel* Label_duree;
};

}  // namespace corvel::alvo::interaction::ui
