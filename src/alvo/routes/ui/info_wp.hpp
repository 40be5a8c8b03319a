#pragma once
// TInfo_wp "Informations WP": the active waypoint's values and
// "Libérer le WP".
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "alvo/routes/info_wp.hpp"

namespace corvel::alvo::routes::ui {

class TInfo_wp : public QDialog {
  Q_OBJECT
 public:
  explicit TInfo_wp(QWidget* parent = nullptr);
  void afficher(const std::string& nom, const ValeursWp& v);
  void vider();

  QLineEdit* Edit_nom;
  QLineEdit* Edit_position;
  QLineEdit* Edit_cap;
  QLineEdit* Edit_gisement;
  QLineEdit* Edit_distance;
  QLineEdit* Edit_cmg;
  QLineEdit* Edit_vitesse;
  QLineEdit* Edit_duree;
  QPushButton* Liberer;
};

}  // namespace corvel::alvo::routes::ui
