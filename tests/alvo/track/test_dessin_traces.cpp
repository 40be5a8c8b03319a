// Both tracks drawn on a plain picture: colours, the analysed span in red,
// the labels and the last segment to the ship.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "alvo/charts/carte.hpp"
#include "alvo/track/dessin_traces.hpp"
#include "qt_application.hpp"

namespace corvel::alvo::track {
namespace {

// Registers a Qt application as a global test environment so that QImage and QPainter work in
// these tests; the pointer is kept only to force the registration during static initialisation.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

// Each test starts from a 400x400 white image over a chart running from 48N 4W to 47N 3W, mapped
// onto 400x400 pixels. The ship sits at pixel 350,350, and tests place their points by pixel
// through geo.
class DessinTraces : public ::testing::Test {
 protected:
  DessinTraces() {
    charts::FicheCarte f;
    f.nom = "ESSAI";
    f.haut_lat = 48.0;
    f.haut_long = -4.0;
    f.bas_lat = 47.0;
    f.bas_long = -3.0;
    f.largeur = 400;
    f.hauteur = 400;
    f.fichier = ".\\CARTES\\x.bmp";
    EXPECT_TRUE(carte.charger(f));
    carte.vue_largeur = 400;
    carte.vue_hauteur = 400;
    image.fill(Qt::white);
    navire.connu = true;
    // The ship position comes from the chart's own pixel transform, so it lands on pixel 350,350
    // whatever the projection.
    navire.position = carte.pixel_vers_geo(350, 350);
  }
  shared::t_position geo(int x, int y) const { return carte.pixel_vers_geo(x, y); }
  QColor a(int x, int y) const { return image.pixelColor(x, y); }
  // The painter lives only for the call to f, so painting ends before the test reads pixels; f's
  // result, such as the drawn points, is passed back.
  template <class F>
  auto dessiner(F f) {
    QPainter p(&image);
    charts::ContexteCalque c{p, image, carte, navire, options};
    return f(c);
  }
  // Counts the pixels in the rectangle that are not exactly white. Rows and columns run through
  // right() and bottom(), which for a QRect are left + width - 1 and top + height - 1.
  int non_blancs(QRect zone) const { return zone.width() * zone.height() - pixels(zone, Qt::white); }
  int pixels(QRect zone, QColor couleur) const {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x)
        if (image.pixelColor(x, y) == couleur) ++n;
    return n;
  }
  charts::t_carte carte;
  QImage image{400, 400, QImage::Format_RGB32};
  charts::EtatNavire navire;
  charts::OptionsAffichage options;
};

// Segments between the points are painted in kCouleurTrace, and a last segment runs from the last
// point at 250,100 to the ship at 350,350. The 10x10 box around 300,225 lies on that line.
TEST_F(DessinTraces, RecentTrackGreenThenToTheShipInView) {
  TraceRecente t(10);
  for (int x : {50, 150, 250}) t.ajouter(geo(x, 100));
  dessiner([&](auto& c) { dessiner_trace_recente(c, t); return 0; });
  EXPECT_EQ(a(100, 100), kCouleurTrace);
  EXPECT_EQ(a(200, 100), kCouleurTrace);
  EXPECT_GT(pixels(QRect(295, 220, 10, 10), kCouleurTrace), 0) << "segment to the ship";
  // Ship out of view: no last segment.
  image.fill(Qt::white);
  // With the ship at a pixel outside the 400-pixel view, the last segment is not drawn but the
  // track still is.
  navire.position = geo(900, 900);
  dessiner([&](auto& c) { dessiner_trace_recente(c, t); return 0; });
  EXPECT_EQ(a(200, 100), kCouleurTrace);
  EXPECT_EQ(pixels(QRect(295, 220, 10, 10), kCouleurTrace), 0);
}

// A segment is drawn in kCouleurAnalyse when it ends inside the analysed period 9:00 to 10:00, and
// in kCouleurHistorique otherwise. The returned points carry pixel positions and numbers for hit
// tests. The segment to the ship runs from 250,150 to 350,350 and crosses the box around 300,250.
TEST_F(DessinTraces, HistoryTrackRedInsideTheAnalysedSpanAndHitPoints) {
  const auto h = [](int heure) { return shared::DateTime::from_civil(2026, 6, 1, heure); };
  const std::vector<PointHistorique> points{{geo(50, 50), h(8), 3}, {geo(150, 50), h(9), 5},
                                            {geo(250, 50), h(10), 9}, {geo(250, 150), h(11), 12}};
  OptionsHistorique o;
  o.analyse = Periode{h(9), h(10)};
  const auto dessines = dessiner([&](auto& c) { return dessiner_trace_historique(c, points, o); });
  ASSERT_EQ(dessines.size(), 4u);
  EXPECT_EQ(dessines[2].numero, 9);
  EXPECT_EQ(dessines[2].x, 250);
  EXPECT_EQ(dessines[2].y, 50);
  EXPECT_EQ(a(100, 50), kCouleurAnalyse);      // 8:00 -> 9:00 ends inside
  EXPECT_EQ(a(200, 50), kCouleurAnalyse);      // 9:00 -> 10:00
  EXPECT_EQ(a(250, 100), kCouleurHistorique);  // 10:00 -> 11:00 ends outside
  EXPECT_EQ(a(50, 50), kCouleurHistorique);    // the first point's mark
  EXPECT_GT(pixels(QRect(295, 245, 10, 10), kCouleurHistorique), 0) << "segment to the ship";

  // An archive has no segment to the ship; labels when asked.
  image.fill(Qt::white);
  // The options are reset to their defaults before the ship segment is turned off and all labels
  // are turned on. The positions returned by the first draw give each label's expected 60x14 box,
  // 6 pixels down and right of its point.
  o = {};
  o.segment_navire = false;
  o.etiquettes_toutes = true;
  dessiner([&](auto& c) { return dessiner_trace_historique(c, points, o); });
  EXPECT_EQ(pixels(QRect(295, 245, 10, 10), kCouleurHistorique), 0);
  for (const auto& d : dessines) EXPECT_GT(non_blancs(QRect(d.x + 6, d.y + 6, 60, 14)), 20) << "label of " << d.numero;
  // Without labels the same places stay white.
  image.fill(Qt::white);
  o.etiquettes_toutes = false;
  dessiner([&](auto& c) { return dessiner_trace_historique(c, points, o); });
  for (const auto& d : dessines) EXPECT_EQ(non_blancs(QRect(d.x + 6, d.y + 6, 60, 14)), 0) << "label of " << d.numero;
}

// 5200 points are drawn but only kPointsTouchables are returned, and the last one kept is number
// 5000, so the first ones are kept.
TEST_F(DessinTraces, AtMostFiveThousandPointsKeptForTheHitTest) {
  std::vector<PointHistorique> points;
  // The points fill rows of 380 pixels, placed 20 pixels apart, so every point stays inside the
  // view.
  for (int i = 0; i < 5200; ++i) points.push_back({geo(10 + i % 380, 10 + (i / 380) * 20), {}, i + 1});
  const auto dessines = dessiner([&](auto& c) { return dessiner_trace_historique(c, points, {}); });
  ASSERT_EQ(dessines.size(), kPointsTouchables);
  EXPECT_EQ(dessines.back().numero, 5000);
}

}  // namespace
}  // namespace corvel::alvo::track
