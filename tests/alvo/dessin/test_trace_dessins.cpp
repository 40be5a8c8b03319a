// The drawing pass on an image (zones closed, lines open, each segment in
// its second point's colour), the zones the ship is tested against, the
// 10-pixel hit test of the points and the alarm raised only on a change.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "../../support/qt_application.hpp"
#include "alvo/dessin/couleurs.hpp"
#include "alvo/dessin/lignes.hpp"
#include "alvo/dessin/trace_dessins.hpp"

namespace corvel::alvo::dessin {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

PointDessin pt(const std::string& nom, Nature n, const std::string& couleur = "clRed") {
  return {nom, n, {47.0, -3.0}, couleur};
}

// Written straight into the image, or through the painter when it clips
// (as it may for another pane): the same lines either way.
enum class Voie { Directe, Peintre };

QImage tracer(const std::vector<PointDessin>& points, const std::vector<QPoint>& pixels, Voie voie = Voie::Directe) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  if (voie == Voie::Peintre) p.setClipRect(0, 0, 200, 200);
  EXPECT_EQ(TraceurLignes(p, image).direct(), voie == Voie::Directe);
  dessiner(p, image, points, pixels);
  return image;
}

const std::vector<QPoint> kTriangle = {{20, 20}, {180, 20}, {100, 180}};

struct CasFermeture {
  Nature nature;
  Voie voie;
  bool ferme;
};

class Fermeture : public ::testing::TestWithParam<CasFermeture> {};

TEST_P(Fermeture, AZoneOfThreePointsIsClosedALineStaysOpen) {
  const auto n = GetParam().nature;
  const QImage image = tracer({pt("L1", n), pt("L1", n), pt("L1", n)}, kTriangle, GetParam().voie);
  // The two sides between consecutive points are drawn either way.
  EXPECT_EQ(image.pixelColor(100, 20), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(140, 100), QColor(255, 0, 0));
  // The side back to the first point only for a zone.
  EXPECT_EQ(image.pixelColor(60, 100) == QColor(255, 0, 0), GetParam().ferme);
}

INSTANTIATE_TEST_SUITE_P(Natures, Fermeture,
                         ::testing::Values(CasFermeture{Nature::Zone, Voie::Directe, true},
                                           CasFermeture{Nature::Ligne, Voie::Directe, false},
                                           CasFermeture{Nature::Zone, Voie::Peintre, true},
                                           CasFermeture{Nature::Ligne, Voie::Peintre, false}));

TEST(TraceDessins, EachSegmentHasItsSecondPointsColourAndDrawingsAreNotJoined) {
  const std::vector<PointDessin> points = {pt("L1", Nature::Ligne, "clBlue"), pt("L1", Nature::Ligne, "clLime"),
                                           pt("L2", Nature::Zone, "clBlack"), pt("L2", Nature::Zone, "inconnue"),
                                           pt("L2", Nature::Zone, "clBlack")};
  const std::vector<QPoint> pixels = {{10, 10}, {190, 10}, {10, 100}, {190, 100}, {100, 190}};
  const QImage image = tracer(points, pixels);
  EXPECT_EQ(image.pixelColor(100, 10), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(100, 100), couleur_dessin("clRed")) << "an unknown name draws in the grid's first colour";
  EXPECT_EQ(image.pixelColor(55, 145), QColor(0, 0, 0)) << "the zone closed in the last colour";
  EXPECT_EQ(image.pixelColor(190, 55), QColor(255, 255, 255)) << "L1 and L2 are separate drawings";
}

TEST(TraceDessins, LinesAreTwoPixelsWideAndPointsFarOutsideTheViewAreCut) {
  for (const Voie voie : {Voie::Directe, Voie::Peintre}) {
    // A flat and a steep line, each crossing the image from far outside.
    const QImage image = tracer({pt("L1", Nature::Ligne), pt("L1", Nature::Ligne), pt("L2", Nature::Ligne),
                                 pt("L2", Nature::Ligne)},
                                {{-2000000, 50}, {2000000, 50}, {120, -900000}, {120, 900000}}, voie);
    auto rouges = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += image.pixelColor(x, y) == QColor(255, 0, 0);
      return n;
    };
    const int v = static_cast<int>(voie);
    EXPECT_EQ(rouges(10, 45, 10, 55), 2) << v;   // across the flat line
    EXPECT_EQ(rouges(115, 150, 125, 150), 2) << v;  // across the steep one
    EXPECT_EQ(rouges(0, 0, 199, 40), 2 * 41) << v;  // nothing else above it but the steep line
  }
}

TEST(TraceDessins, ZonesAreTheZonePointsGroupedByNameAndASingleRecordMakesNone) {
  const std::vector<QPoint> carre = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_TRUE(polygones_zones({pt("L1", Nature::Zone)}, {{0, 0}}).empty());
  EXPECT_TRUE(polygones_zones({}, {}).empty());

  const auto zones = polygones_zones({pt("L1", Nature::Zone), pt("L1", Nature::Zone), pt("L2", Nature::Ligne),
                                      pt("L1", Nature::Zone), pt("L1", Nature::Zone)},
                                     {carre[0], carre[1], {500, 500}, carre[2], carre[3]});
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0].size(), 4);
  EXPECT_TRUE(dans_les_zones(zones, {50, 50}));
  EXPECT_FALSE(dans_les_zones(zones, {150, 50}));

  // Two zones that overlap: where they overlap the ship is inside both.
  const auto deux = polygones_zones(
      {pt("A", Nature::Zone), pt("A", Nature::Zone), pt("A", Nature::Zone), pt("A", Nature::Zone),
       pt("B", Nature::Zone), pt("B", Nature::Zone), pt("B", Nature::Zone), pt("B", Nature::Zone)},
      {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}, {150, 50}, {150, 150}, {50, 150}});
  ASSERT_EQ(deux.size(), 2u);
  EXPECT_TRUE(dans_les_zones(deux, {75, 75}));
  EXPECT_TRUE(dans_les_zones(deux, {125, 125}));
  // A zone of two points has no inside.
  EXPECT_FALSE(dans_les_zones(polygones_zones({pt("C", Nature::Zone), pt("C", Nature::Zone)}, {{0, 0}, {100, 100}}),
                              {50, 50}));
}

TEST(TraceDessins, APointIsHitStrictlyUnderTenPixelsInBothDirectionsTheFirstOneFirst) {
  const std::vector<QPoint> pixels = {{100, 100}, {105, 100}, {300, 300}};
  struct Cas {
    QPoint clic;
    std::optional<std::size_t> attendu;
  };
  for (const Cas& c : {Cas{{100, 100}, 0}, Cas{{109, 91}, 0}, Cas{{110, 100}, 1}, Cas{{115, 100}, std::nullopt},
                       Cas{{100, 110}, std::nullopt}, Cas{{291, 309}, 2}, Cas{{290, 300}, std::nullopt}}) {
    EXPECT_EQ(point_touche(pixels, c.clic), c.attendu) << c.clic.x() << "," << c.clic.y();
  }
  EXPECT_EQ(point_touche({}, {0, 0}), std::nullopt);
}

TEST(TraceDessins, OnlyEnteringAndLeavingAZoneAreChanges) {
  EtatZones etat;
  const std::vector<std::pair<bool, bool>> suite = {
      {false, false}, {true, true}, {true, false}, {true, false}, {false, true}, {false, false}, {true, true}};
  for (std::size_t i = 0; i < suite.size(); ++i)
    EXPECT_EQ(etat.changement(suite[i].first), suite[i].second) << "test " << i;
  // The zones deleted while inside: the next zone drawn away from the ship
  // does not raise a spurious "leaving".
  etat.oublier();
  EXPECT_FALSE(etat.changement(false));
}

}  // namespace
}  // namespace corvel::alvo::dessin

