#pragma once
// The small history chart under a gauge: the column's values of the boat's
// history rows, minutes before the newest on the x axis.
#include <QtCharts/QChartView>

#include <vector>

#include "repetiteurs/releve.hpp"

class QLineSeries;
class QValueAxis;

namespace corvel::repetiteurs {

class CourbeHistorique : public QChartView {
  Q_OBJECT

 public:
  explicit CourbeHistorique(QWidget* parent);
  void montrer(const std::vector<PointCourbe>& points, QColor couleur);
  int nombre_points() const;

 private:
  QLineSeries* serie_;
  QValueAxis* axe_x_;
  QValueAxis* axe_y_;
};

}  // namespace corvel::repetiteurs
