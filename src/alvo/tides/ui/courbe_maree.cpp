/*
 * Draws a day's heights as a filled area over 24 hours, either in the window's chart view or onto
 * an image. creer_courbe builds the empty chart once; remplir_courbe then replaces its points and
 * rescales the height axis for each day.
 */
#include "alvo/tides/ui/courbe_maree.hpp"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace corvel::alvo::tides::ui {

std::array<double, 96> quarts_heure(const marees::JourMaree& j) {
  std::array<double, 96> h{};
  // Every 15th minute: k = 4 reads minute 60, k = 95 reads minute 1425.
  for (int k = 0; k < 96; ++k) h[k] = j.hauteurs[k * 15];
  return h;
}

QChart* creer_courbe() {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  auto* haut = new QLineSeries(chart);
  auto* bas = new QLineSeries(chart);
  // The area is filled between the height line and a flat line at the axis floor.
  auto* aire = new QAreaSeries(haut, bas);
  aire->setName(QStringLiteral("hauteur"));
  aire->setBrush(QColor(70, 130, 200, 160));
  aire->setPen(QPen(QColor(20, 60, 140), 2));
  chart->addSeries(aire);
  auto* x = new QValueAxis;
  x->setRange(0, 24);
  x->setTickCount(13);  // a mark every 2 hours
  x->setLabelFormat(QStringLiteral("%d h"));
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.0f m"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  aire->attachAxis(x);
  aire->attachAxis(y);
  return chart;
}

void remplir_courbe(QChart& chart, const QString& titre, const std::array<double, 96>& hauteurs) {
  chart.setTitle(titre);
  // Relies on the area being the chart's first series, as creer_courbe adds it.
  auto* aire = qobject_cast<QAreaSeries*>(chart.series().value(0));
  if (!aire) return;
  QList<QPointF> haut, bas;
  const double mini = *std::min_element(hauteurs.begin(), hauteurs.end());
  const double maxi = *std::max_element(hauteurs.begin(), hauteurs.end());
  // The floor is 0 unless heights go below it: a minimum of -0.3 gives -1.
  const double plancher = std::min(0.0, std::floor(mini));
  for (int k = 0; k < 96; ++k) {
    haut.append({k / 4.0, hauteurs[k]});
    bas.append({k / 4.0, plancher});
  }
  aire->upperSeries()->replace(haut);
  aire->lowerSeries()->replace(bas);
  const auto axes = chart.axes(Qt::Vertical);
  if (!axes.isEmpty()) {
    auto* y = static_cast<QValueAxis*>(axes.first());
    // Half a metre of headroom, rounded up: 6.2 gives 7, 6.6 gives 8.
    const double plafond = std::ceil(maxi + 0.5);
    y->setRange(plancher, plafond);
    // A mark every metre, or every two on the big tides.
    const int metres = static_cast<int>(plafond - plancher);
    // From -1 to 7 is 8 metres and 9 marks; 12 metres give 7 marks.
    y->setTickCount(metres <= 10 ? metres + 1 : metres / 2 + 1);
  }
}

QImage image_courbe(const QString& titre, const std::array<double, 96>& hauteurs, QSize taille) {
  QGraphicsScene scene;
  auto* chart = creer_courbe();
  // The scene takes ownership of the chart and deletes it when it goes out of scope.
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), taille));
  remplir_courbe(*chart, titre, hauteurs);
  // The chart lays its title and axes out on posted events.
  QCoreApplication::sendPostedEvents();
  QImage image(taille, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  scene.render(&p, QRectF(QPointF(0, 0), taille), QRectF(QPointF(0, 0), taille));
  return image;
}

}  // namespace corvel::alvo::tides::ui
