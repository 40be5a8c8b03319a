// The own ship drawn on a chart picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "../../support/temp_dir.hpp"
#include "alvo/ownship/dessin_navire.hpp"

namespace corvel::alvo::ownship {
namespace {

int argc_ = 1;
char arg0_[] = "test";
char* argv_[] = {arg0_, nullptr};

class Dessin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) new QGuiApplication(argc_, argv_);
  }
  TempDir dir_;
  QImage image_{200, 200, QImage::Format_ARGB32};
  t_navire navire_;
  void SetUp() override {
    image_.fill(Qt::white);
    navire_.nom = "Alcyone";
    navire_.position = {47.5, -3.25};
    navire_.fond = {6, 90};
  }
  int non_blancs(QRect zone) const {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x)
        if (image_.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
  }
};

TEST_F(Dessin, ShipInViewGetsAnIconAndACourseLineInTheStateColour) {
  ResultatDessinNavire r;
  {
    QPainter p(&image_);
    OptionsDessinNavire o;
    o.gps_valide = true;
    r = dessiner_navire(p, navire_, QPoint(100, 100), o, dir_.path());
  }
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.icone, "\\bd\\navact.bmp");
  EXPECT_GT(non_blancs(QRect(93, 93, 16, 16)), 0);
  // Course 90: the line runs east from the icon, in green.
  EXPECT_EQ(image_.pixel(115, 101), qRgb(0, 0x80, 0));
  EXPECT_FALSE(r.texte_position.isEmpty());
}

TEST_F(Dessin, ShipOutOfViewDrawsNothingButGivesThePositionText) {
  QPainter p(&image_);
  const auto r = dessiner_navire(p, navire_, std::nullopt, {}, dir_.path());
  p.end();
  EXPECT_FALSE(r.visible);
  EXPECT_EQ(non_blancs(image_.rect()), 0);
  EXPECT_TRUE(r.texte_position.contains(QStringLiteral("47")));
}

TEST_F(Dessin, FleetModeUsesTheShipsOwnIconAndRedPen) {
  std::filesystem::create_directories(dir_.path() / "icon" / "navires");
  QImage icone(16, 16, QImage::Format_RGB32);
  icone.fill(Qt::blue);
  ASSERT_TRUE(icone.save(QString::fromStdString((dir_.path() / "icon" / "navires" / "Alcyone.bmp").string())));
  QPainter p(&image_);
  OptionsDessinNavire o;
  o.mode_flotte = true;
  o.vent = true;
  navire_.vent_reel = {15, 45};
  navire_.etiquette_vent = 1;
  const auto r = dessiner_navire(p, navire_, QPoint(100, 100), o, dir_.path());
  p.end();
  EXPECT_EQ(r.icone, "\\icon\\navires\\Alcyone.bmp");
  EXPECT_EQ(image_.pixel(95, 95), qRgb(0, 0, 255));
  EXPECT_EQ(image_.pixel(115, 101), qRgb(255, 0, 0));
  EXPECT_GT(non_blancs(QRect(80, 40, 40, 40)), 0) << "wind indicator missing";
}

}  // namespace
}  // namespace corvel::alvo::ownship
