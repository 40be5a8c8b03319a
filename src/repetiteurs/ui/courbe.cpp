/*
 * A bare chart view with one line series on two value axes, built once. montrer replaces every
 * point on each refresh and refits both axes to the data.
 */
#include "repetiteurs/ui/courbe.hpp"

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace corvel::repetiteurs {

CourbeHistorique::CourbeHistorique(QWidget* parent)
    : QChartView(parent), serie_(new QLineSeries), axe_x_(new QValueAxis), axe_y_(new QValueAxis) {
  // The chart takes over the series and axes as they are added, and the view takes over the chart
  // in setChart.
  auto* c = new QChart;
  c->legend()->hide();
  c->setMargins(QMargins(0, 0, 0, 0));
  c->setBackgroundRoundness(0);
  c->addSeries(serie_);
  QFont f;
  f.setPointSize(6);
  for (auto* a : {axe_x_, axe_y_}) {
    a->setLabelsFont(f);
    a->setLabelFormat("%.0f");
    a->setTickCount(3);
  }
  c->addAxis(axe_x_, Qt::AlignBottom);
  c->addAxis(axe_y_, Qt::AlignLeft);
  serie_->attachAxis(axe_x_);
  serie_->attachAxis(axe_y_);
  setChart(c);
  setRenderHint(QPainter::Antialiasing);
  setFrameShape(QFrame::NoFrame);
}

void CourbeHistorique::montrer(const std::vector<PointCourbe>& points, QColor couleur) {
  QList<QPointF> q;
  q.reserve(static_cast<qsizetype>(points.size()));
  // X is minutes before the newest point, which must be last: a point 0.01 days older sits at
  // -14.4.
  const double fin = points.empty() ? 0.0 : points.back().date;
  double bas = 0, haut = 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& p = points[i];
    q.append(QPointF((p.date - fin) * 1440.0, p.valeur));
    bas = i == 0 ? p.valeur : std::min(bas, p.valeur);
    haut = i == 0 ? p.valeur : std::max(haut, p.valeur);
  }
  // A flat line is widened by 1 each way: all 12.0 gives 11 to 13. An empty list keeps 0 to 1.
  if (haut - bas < 1e-9) bas -= 1, haut += 1;
  serie_->replace(q);
  serie_->setColor(couleur);
  // At least the last minute is shown; no points gives the last 60 minutes.
  axe_x_->setRange(q.isEmpty() ? -60.0 : std::min(-1.0, q.front().x()), 0.0);
  axe_y_->setRange(bas, haut);
  // One decimal when the span is under 5.
  axe_y_->setLabelFormat(haut - bas < 5 ? "%.1f" : "%.0f");
}

int CourbeHistorique::nombre_points() const { return static_cast<int>(serie_->count()); }

}  // namespace corvel::repetiteurs
