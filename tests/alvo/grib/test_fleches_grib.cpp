// The arrows: drawn only for points the view says are inside, from the point
// towards where the wind comes from, in the speed's colour.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "alvo/grib/fleches_grib.hpp"
#include "qt_application.hpp"

namespace corvel::alvo::grib {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

TEST(FlechesGrib, DepuisLePointVersLOrigineDuVent) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Points placed by their latitude (x) and longitude (y) in pixels.
  const std::vector<PointGrib> champ{
      {{50, 50}, 20, 0, 20},    // blowing towards the east, 20 kn: line goes west
      {{150, 150}, 0, 5, 5},    // towards the north, 5 kn: line goes down
      {{500, 50}, 10, 10, 14},  // outside
  };
  int n = 0;
  {
    QPainter p(&image);
    n = dessiner_fleches(p, champ, [](const shared::t_position& q) -> std::optional<QPoint> {
      if (q.latitude > 199) return std::nullopt;
      return QPoint(static_cast<int>(q.latitude), static_cast<int>(q.longitude));
    });
  }
  EXPECT_EQ(n, 2);
  // 20 kn: fuchsia, along (30..50, 50); nothing east of the point.
  EXPECT_EQ(image.pixelColor(40, 50), QColor(255, 0, 255));
  EXPECT_EQ(image.pixelColor(60, 50), QColor(Qt::white));
  // 5 kn: blue, along (150, 150..155).
  EXPECT_EQ(image.pixelColor(150, 154), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(150, 140), QColor(Qt::white));
}

TEST(FlechesGrib, UneFlecheParCaseQuandLesPointsSeSerrent) {
  QImage image(400, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Points 5 px apart along a row: one arrow per 28 px square, the first of each.
  std::vector<PointGrib> serres;
  for (int i = 0; i < 40; ++i) serres.push_back({{5.0 * i, 50}, 0, -3, 3});
  QPainter p(&image);
  const auto vers_pixel = [](const shared::t_position& q) -> std::optional<QPoint> {
    return QPoint(static_cast<int>(q.latitude), static_cast<int>(q.longitude));
  };
  EXPECT_EQ(dessiner_fleches(p, serres, vers_pixel), 7);  // x = 0 to 195: squares 0 to 6
  // Spread wider than a square, every point has its arrow.
  std::vector<PointGrib> espaces;
  for (int i = 0; i < 10; ++i) espaces.push_back({{30.0 * i, 50}, 0, -3, 3});
  EXPECT_EQ(dessiner_fleches(p, espaces, vers_pixel), 10);
  EXPECT_EQ(dessiner_fleches(p, serres, vers_pixel, 0), 40);
}

}  // namespace
}  // namespace corvel::alvo::grib
