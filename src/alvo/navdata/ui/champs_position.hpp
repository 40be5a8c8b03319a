#pragma once
// The six position fields of the mark dialogs: degrees, minutes and
// hemisphere of the latitude and of the longitude, as the user types them.
#include <QLineEdit>

#include <optional>

#include "shared/types.hpp"

namespace corvel::alvo::navdata::ui {

class ChampsPosition {
 public:
  explicit ChampsPosition(QWidget* parent);

  QLineEdit* Edit_lat_deg;
  QLineEdit* Edit_lat_min;
  QLineEdit* Edit_lat_hem;
  QLineEdit* Edit_long_deg;
  QLineEdit* Edit_long_min;
  QLineEdit* Edit_long_hem;

  void remplir(const shared::t_position& p);
  void vider();
  // The three fields of the latitude (longitude) are all filled in.
  bool latitude_saisie() const;
  bool longitude_saisie() const;
  // The typed value in decimal degrees; nothing when a field is empty or not
  // valid (degrees above 80 / 180, minutes of 60 and above, a wrong letter).
  // Minutes take a comma or a point.
  std::optional<double> latitude() const;
  std::optional<double> longitude() const;
  std::optional<shared::t_position> position() const;
};

}  // namespace corvel::alvo::navdata::ui
