#include "shared/qt/fleche_vent.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

namespace corvel::shared {
namespace {

class FlecheVent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_fleche_vent";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) app_ = new QGuiApplication(argc, argv);
  }
  static QImage blank() {
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
  }
  static inline QGuiApplication* app_ = nullptr;
};

TEST_F(FlecheVent, ColourFollowsTheSpeedBands) {
  struct Case {
    int speed;
    QColor colour;
  };
  const Case cases[] = {{-3, QColor(0, 0, 255)},   {9, QColor(0, 0, 255)},    {10, QColor(0, 0, 128)},
                        {19, QColor(0, 0, 128)},   {20, QColor(255, 0, 255)}, {29, QColor(255, 0, 255)},
                        {30, QColor(255, 0, 0)},   {80, QColor(255, 0, 0)}};
  for (const auto& c : cases) EXPECT_EQ(couleur_vent(c.speed), c.colour) << c.speed;
}

TEST_F(FlecheVent, DrawsTheDotAndTheLineInTheWindColour) {
  QImage img = blank();
  fleche_vent(img, QPoint(20, 50), QPoint(80, 50), false, 25, 3);
  const QRgb fuchsia = QColor(255, 0, 255).rgb();
  EXPECT_EQ(img.pixel(20, 50), fuchsia);   // the dot
  EXPECT_EQ(img.pixel(20, 47), fuchsia);   // top of the dot, above the line's width
  EXPECT_EQ(img.pixel(50, 50), fuchsia);   // along the line
  EXPECT_EQ(img.pixel(50, 51), fuchsia);   // line width 3
  EXPECT_EQ(img.pixel(50, 40), QColor(Qt::white).rgb());
}

int coloured_rows_near(const QImage& img, int x0, int x1, int y0, int y1) {
  int rows = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (img.pixel(x, y) != QColor(Qt::white).rgb()) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(FlecheVent, LabelGoesAboveTheEndWhenTheArrowPointsUp) {
  QImage up = blank();
  fleche_vent(up, QPoint(10, 90), QPoint(50, 60), true, 12, 1);
  // Text 15 pixels higher than the end point: ink above y = 60.
  EXPECT_GT(coloured_rows_near(up, 52, 99, 40, 59), 0);

  QImage down = blank();
  fleche_vent(down, QPoint(10, 10), QPoint(50, 40), true, 12, 1);
  // Written from the end point downwards: nothing above it to the right.
  EXPECT_EQ(coloured_rows_near(down, 52, 99, 0, 39), 0);
  EXPECT_GT(coloured_rows_near(down, 52, 99, 40, 70), 0);
}

TEST_F(FlecheVent, NoLabelWritesNoText) {
  QImage img = blank();
  fleche_vent(img, QPoint(10, 10), QPoint(50, 40), false, 12, 1);
  EXPECT_EQ(coloured_rows_near(img, 52, 99, 40, 70), 0);
}

TEST_F(FlecheVent, NullImageIsIgnored) {
  QImage none;
  fleche_vent(none, QPoint(0, 0), QPoint(10, 10), true, 5, 1);
  EXPECT_TRUE(none.isNull());
}

}  // namespace
}  // namespace corvel::shared
