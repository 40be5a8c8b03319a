// Hit test, drop threshold, approach figure, the point ahead, depth verdicts
// and the scale levels.
#include <gtest/gtest.h>

#include <cmath>

#include "alvo/charts/mercator.hpp"
#include "alvo/vectorielle/figures.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::vectorielle {
namespace {

// A mark is touched when the cursor is within 9 pixels on each axis, and 10 misses. (91,109) is 9
// pixels away from A on both axes, and (150,150) is 50 away from both marks.
TEST(ToucherMarque, NeufPixelsTouchentDixNon) {
  const std::vector<MarqueVue> marques{{"A", {100, 100}}, {"B", {200, 200}}};
  struct Cas {
    QPointF curseur;
    std::optional<std::size_t> attendu;
  };
  const Cas cas[] = {
      {{109, 100}, 0},  {{110, 100}, std::nullopt}, {{100, 91}, 0},  {{100, 90}, std::nullopt},
      {{91, 109}, 0},   {{191, 209}, 1},            {{150, 150}, std::nullopt},
  };
  for (const auto& k : cas) EXPECT_EQ(toucher_marque(marques, k.curseur), k.attendu) << k.curseur.x() << "," << k.curseur.y();
}

// Both marks are within reach of (101,101), and the earlier one in the list wins.
TEST(ToucherMarque, LaPremiereDeLaListe) {
  const std::vector<MarqueVue> marques{{"A", {100, 100}}, {"B", {102, 101}}};
  EXPECT_EQ(toucher_marque(marques, {101, 101}), 0u);
}

// A drag counts as a move only beyond 10 pixels across or 11 pixels up or down. (90,89) is 10 and
// 11 away, so it does not move, while (88,100) does.
TEST(DeplacerMarque, SeuilDixEnLargeOnzeEnHauteur) {
  struct Cas {
    QPointF arrivee;
    bool bouge;
  };
  const Cas cas[] = {{{110, 100}, false}, {{111, 100}, true}, {{100, 111}, false},
                     {{100, 112}, true},  {{90, 89}, false},  {{88, 100}, true}};
  for (const auto& k : cas) EXPECT_EQ(deplacement_significatif({100, 100}, k.arrivee), k.bouge) << k.arrivee.x() << "," << k.arrivee.y();
}

// A square picture with the same scale both ways, as the server draws.
Cartographie large() {
  // Gives the picture's height in Mercator units. Turned back into degrees of longitude, it makes
  // a width at the same scale, so 1000×1000 pixels draw without distortion.
  const double cote = charts::mercator_y(39.6) - charts::mercator_y(38.4);
  Cartographie c;
  c.fixer({39.6, -77.0, 38.4, -77.0 + charts::mercator_longitude(cote)}, 1000, 1000);
  return c;
}

TEST(FigureApproche, AVingtCinqMillesPourUnCercleDeVingtRien) {
  const Cartographie c = large();
  const t_position navire{39.0, -76.4};
  // The waypoints are 25 and 15 NM away on bearing 45. The figure is returned only when the
  // waypoint lies within the approach circle's radius.
  const t_position a25 = shared::estime(navire, {25.0, 45.0});
  const t_position a15 = shared::estime(navire, {15.0, 45.0});
  EXPECT_FALSE(figure_approche(c, navire, 0.0, a25, 20.0).has_value());
  EXPECT_TRUE(figure_approche(c, navire, 0.0, a15, 20.0).has_value());
  EXPECT_TRUE(figure_approche(c, navire, 0.0, a25, 30.0).has_value());
}

TEST(FigureApproche, CercleEtArcSelonLEcart) {
  const Cartographie c = large();
  const t_position navire{39.0, -76.4};
  const t_position wp = shared::estime(navire, {10.0, 60.0});
  struct Cas {
    double route;
    bool cercle;
    double balayage;
  };
  // Bearing 60: course 0 turns 60 clockwise (Qt: -60); course 100, 40 anticlockwise.
  const Cas cas[] = {{0.0, true, -60.0}, {100.0, true, 40.0}, {60.0, false, 0.0}, {330.0, true, -90.0}};
  // At course 60 the ship heads straight for the waypoint, so there is an arc and no circle.
  // Course 330 is 90 degrees to the left of the bearing, hence a sweep of −90.
  for (const auto& k : cas) {
    const auto f = figure_approche(c, navire, k.route, wp, 20.0);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->cercle, k.cercle) << k.route;
    EXPECT_NEAR(f->angle_balayage, k.balayage, 1.0) << k.route;
    if (!k.cercle) continue;
    // The start angle is the course turned into Qt's angle, counted anticlockwise from east:
    // course 0 gives 90.
    EXPECT_NEAR(f->angle_depart, 90.0 - k.route, 1e-9);
    // The circle's box is centred on the ship and as wide as twice the distance.
    EXPECT_NEAR(f->boite_cercle.center().x(), f->navire.x(), 1.5);
    EXPECT_NEAR(f->boite_cercle.center().y(), f->navire.y(), 1.5);
    const double rayon = std::hypot(f->waypoint.x() - f->navire.x(), f->waypoint.y() - f->navire.y());
    EXPECT_NEAR(f->boite_cercle.width() / 2.0, rayon, rayon * 0.02);
  }
}

TEST(PointDevant, MetresConvertisEnMilles) {
  // 1852 m is one nautical mile, hence 1/60 of a degree north.
  const t_position p = point_devant({38.95, -76.45}, 0.0, 1852.0);
  EXPECT_NEAR(p.latitude, 38.95 + 1.0 / 60.0, 1e-6);
  EXPECT_NEAR(p.longitude, -76.45, 1e-9);
}

TEST(JugerProfondeur, Table) {
  struct Cas {
    const char* depth1;
    bool zone;
    int securite;
    Profondeur attendu;
  };
  // 5.4 m is shallow for a safety depth of 5 but safe for 4, and a negative depth dries. An area
  // without a depth reads as shallow, while no area or an unreadable depth reads as unknown.
  const Cas cas[] = {
      {"5.4", true, 19, Profondeur::Haut_fond},   // 019 over the 5.4-9.1 m area
      {"5.4", true, 5, Profondeur::Haut_fond},    // equal whole metres
      {"5.4", true, 4, Profondeur::Sure},
      {"20", true, 19, Profondeur::Sure},
      {"-1.2", true, 0, Profondeur::Haut_fond},   // drying
      {"", true, 19, Profondeur::Haut_fond},      // land: an area without depth
      {"", false, 19, Profondeur::Inconnue},      // no chart there
      {"abc", true, 19, Profondeur::Inconnue},
  };
  for (const auto& k : cas) EXPECT_EQ(juger_profondeur(k.depth1, k.zone, k.securite), k.attendu) << k.depth1 << " " << k.securite;
}

TEST(NiveauEchelle, LevelS) {
  // Levels run from 0 to 13; anything else, including empty text, is refused. The table holds 14
  // entries, two of them not visible.
  EXPECT_EQ(niveau_echelle("0"), 0);
  EXPECT_EQ(niveau_echelle("13"), 13);
  EXPECT_EQ(niveau_echelle("14"), std::nullopt);
  EXPECT_EQ(niveau_echelle(""), std::nullopt);
  EXPECT_EQ(niveau_echelle("-1"), std::nullopt);
  int caches = 0;
  for (const auto& n : kNiveauxEchelle) caches += n.visible ? 0 : 1;
  EXPECT_EQ(caches, 2);
  EXPECT_EQ(std::size(kNiveauxEchelle), 14u);
}

}  // namespace
}  // namespace corvel::alvo::vectorielle
