// The installation's small pictures drawn by scripts/make_pictures.py: found
// under the names the programs use, readable, of the size they are drawn at,
// on a white (transparent) background, and not upside down.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <ostream>
#include <string>
#include <utility>

#include "platform/paths.hpp"

namespace {

struct Picture {
  const char* relative;  // spelt as the programs spell it
  int width;
  int height;
  QRgb colour;           // a colour the drawing must use
  friend std::ostream& operator<<(std::ostream& os, const Picture& p) { return os << p.relative; }
};

const Picture kPictures[] = {
    {"\\bd\\navact.bmp", 16, 16, qRgb(0, 128, 0)},
    {"\\bd\\navnac.bmp", 16, 16, qRgb(255, 0, 0)},
    {"\\bd\\vent.bmp", 40, 40, qRgb(210, 40, 40)},
    {"bd/b1.bmp", 24, 14, qRgb(210, 40, 40)},
    {"bd/b2.bmp", 24, 14, qRgb(0, 170, 0)},
    {"\\icon\\navire.bmp", 16, 16, qRgb(0, 0, 139)},
    {"\\icon\\warpa.bmp", 16, 16, qRgb(255, 140, 0)},
    {"icon/rouge.bmp", 16, 16, qRgb(255, 0, 0)},
};

QImage load(const char* relative) {
  const auto path = corvel::platform::resolve_path(CORVEL_DATA_DIR, relative);
  return QImage(QString::fromStdString(path.string()));
}

bool white(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

// First and last rows holding a drawn (non-white) pixel.
std::pair<int, int> drawn_rows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!white(image, x, y)) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

int drawn_in_row(const QImage& image, int y) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x) n += white(image, x, y) ? 0 : 1;
  return n;
}

class Pictures : public ::testing::TestWithParam<Picture> {};

TEST_P(Pictures, LoadAtTheirSizeOnWhite) {
  const Picture& p = GetParam();
  const QImage image = load(p.relative);
  ASSERT_FALSE(image.isNull()) << p.relative;
  EXPECT_EQ(image.width(), p.width);
  EXPECT_EQ(image.height(), p.height);
  EXPECT_TRUE(white(image, 0, 0));
  EXPECT_TRUE(white(image, image.width() - 1, image.height() - 1));

  int drawn = 0;
  bool colour = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      drawn += white(image, x, y) ? 0 : 1;
      colour = colour || (image.pixel(x, y) & 0xFFFFFF) == (p.colour & 0xFFFFFF);
    }
  EXPECT_TRUE(colour) << "colour " << std::hex << (p.colour & 0xFFFFFF) << " missing";
  EXPECT_GT(drawn, image.width() * image.height() / 8);
}

INSTANTIATE_TEST_SUITE_P(Installation, Pictures, ::testing::ValuesIn(kPictures));

TEST(PicturesUpright, ShipsHaveTheirHullAtTheBottom) {
  for (const char* name : {"\\bd\\navact.bmp", "\\bd\\navnac.bmp", "\\icon\\navire.bmp"}) {
    const QImage image = load(name);
    ASSERT_FALSE(image.isNull()) << name;
    const auto [top, bottom] = drawn_rows(image);
    ASSERT_GE(top, 0) << name;
    EXPECT_GT(drawn_in_row(image, bottom), 2 * drawn_in_row(image, top)) << name;
  }
}

TEST(PicturesUpright, TargetPointsNorth) {
  const QImage image = load("\\icon\\warpa.bmp");
  ASSERT_FALSE(image.isNull());
  const auto [bow, stern] = drawn_rows(image);
  ASSERT_GE(bow, 0);
  EXPECT_LT(drawn_in_row(image, bow), drawn_in_row(image, stern));
}

TEST(PicturesUpright, WindRoseMarksNorthAtTheTop) {
  const QImage image = load("\\bd\\vent.bmp");
  ASSERT_FALSE(image.isNull());
  const QRgb north = qRgb(210, 40, 40) & 0xFFFFFF;
  int above = 0, below = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == north) (y < 10 ? above : below) += 1;
  EXPECT_GT(above, 0);
  EXPECT_EQ(below, 0);
}

TEST(PicturesSwitch, KnobLeftWhenOffRightWhenOn) {
  // Knob colours: red on the grey switch, pale grey on the green one.
  const QImage off = load("bd/b1.bmp");
  const QImage on = load("bd/b2.bmp");
  ASSERT_FALSE(off.isNull());
  ASSERT_FALSE(on.isNull());
  const int y = off.height() / 2;
  EXPECT_EQ(off.pixel(7, y) & 0xFFFFFF, qRgb(210, 40, 40) & 0xFFFFFF);
  EXPECT_NE(off.pixel(17, y) & 0xFFFFFF, qRgb(210, 40, 40) & 0xFFFFFF);
  EXPECT_EQ(on.pixel(17, y) & 0xFFFFFF, qRgb(236, 236, 236) & 0xFFFFFF);
  EXPECT_EQ(on.pixel(7, y) & 0xFFFFFF, qRgb(0, 170, 0) & 0xFFFFFF);
}

}  // namespace
