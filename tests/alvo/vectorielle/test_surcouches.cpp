// The overlay pass on a blank picture: what is drawn where, the hit list,
// the waypoint box's placement and text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>

#include <optional>
#include <string>
#include <vector>

#include "alvo/vectorielle/surcouches.hpp"

namespace corvel::alvo::vectorielle {
namespace {

// Size shared by the fixture's background picture and its mapping.
constexpr int kW = 800, kH = 600;

class Surcouches : public ::testing::Test {
 protected:
  // Text needs the fonts of a GUI application.
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() == nullptr) app_ = new QGuiApplication(argc_, argv_);
  }
  // The mapping covers 0.1 by 0.2 degrees. The ship sits at pixel (400,300), found by mapping that
  // pixel back. All layers are on, and the ground vector is 6 at 90 degrees, so the course line
  // runs east and 3 NM takes 30 minutes.
  Surcouches() : fond(kW, kH, QImage::Format_RGB32) {
    fond.fill(Qt::white);
    carto.fixer({39.0, -76.6, 38.9, -76.4}, kW, kH);
    e.calques.fill(true);
    e.navire.connu = true;
    e.navire.nom = "Alvo";
    e.navire.position = carto.ecran_vers_geo(QPointF(400, 300));
    e.navire.fond = {6.0, 90.0};
  }
  // Marks are placed by pixel and mapped back to geography, so each case can state where the mark
  // should appear.
  charts::MarqueCarte marque(const std::string& nom, QPointF ou, int calque = 1) const {
    charts::MarqueCarte m;
    m.nom = nom;
    m.position = carto.ecran_vers_geo(ou);
    m.calque = calque;
    return m;
  }
  // Counts the pixels that differ from the background in the square of half-side rayon around a
  // point, ignoring any outside the picture. Rayon 8 covers 17×17 pixels.
  int changes(QPointF autour, int rayon) const {
    int n = 0;
    for (int y = static_cast<int>(autour.y()) - rayon; y <= autour.y() + rayon; ++y)
      for (int x = static_cast<int>(autour.x()) - rayon; x <= autour.x() + rayon; ++x)
        if (x >= 0 && y >= 0 && x < kW && y < kH && image.pixel(x, y) != fond.pixel(x, y)) ++n;
    return n;
  }
  QImage fond, image;
  Cartographie carto;
  EntreesSurcouches e;
  static inline int argc_ = 1;
  static inline char nom_[] = "test_alvo_vectorielle";
  static inline char* argv_[] = {nom_, nullptr};
  static inline QGuiApplication* app_ = nullptr;
};

TEST_F(Surcouches, VueSansCoinsNeDessineRien) {
  const Cartographie vide;
  const auto s = redessiner_surcouches(image, fond, vide, e);
  // With no corners the mapping is invalid, and the result equals the background: nothing is drawn
  // on it.
  EXPECT_EQ(image, fond);
  EXPECT_FALSE(s.controler_avant);
}

TEST_F(Surcouches, NavireDedansDemandeLeControleAvant) {
  auto s = redessiner_surcouches(image, fond, carto, e);
  EXPECT_TRUE(s.navire_dedans);
  EXPECT_TRUE(s.controler_avant);
  // The ship symbol changes many pixels around the centre. The course line shows only on its east
  // side.
  EXPECT_GT(changes({400, 300}, 8), 20);
  // The course line runs east.
  EXPECT_GT(changes({415, 300}, 2), 3);
  EXPECT_EQ(changes({385, 300}, 2), 0);
  // Moved 50 pixels left of the picture, the ship is outside and no check ahead is asked for.
  e.navire.position = carto.ecran_vers_geo(QPointF(-50, 300));
  s = redessiner_surcouches(image, fond, carto, e);
  EXPECT_FALSE(s.navire_dedans);
  EXPECT_FALSE(s.controler_avant);
}

TEST_F(Surcouches, MarquesSelonCalquesEtNavire) {
  e.navire.connu = false;
  e.calques[3] = false;
  // Setting calques[3] to false hides the mark on layer 4.
  e.marques = {marque("Bouee", {100, 100}), marque("Cachee", {200, 100}, 4), marque("Alvo", {300, 100}),
               marque("Dehors", {900, 100}), marque("Un nom de plus de vingt lettres", {500, 400})};
  const auto s = redessiner_surcouches(image, fond, carto, e);
  // Only the two drawn marks go into the hit list. The hidden one, the one named like the ship
  // (even with the ship unknown) and the one at x 900, beyond the 800 pixels, are left out. The
  // long name is cut to 20 characters.
  ASSERT_EQ(s.marques.size(), 2u);
  EXPECT_EQ(s.marques[0].nom, "Bouee");
  EXPECT_NEAR(s.marques[0].point.x(), 100.0, 1e-6);
  EXPECT_NEAR(s.marques[0].point.y(), 100.0, 1e-6);
  EXPECT_EQ(s.marques[1].nom, "Un nom de plus de vi");
  EXPECT_GT(changes({100, 100}, 5), 20);
  EXPECT_EQ(changes({200, 100}, 5), 0) << "hidden layer";
  EXPECT_EQ(changes({300, 100}, 5), 0) << "the mark bearing the ship's name";
}

TEST_F(Surcouches, WaypointActifHorsImageGardeSaPlaceDansLaListe) {
  // The active waypoint's mark stays in the hit list even though it lies outside the picture.
  e.marques = {marque("WP", {900, 300})};
  e.wp_actif = WaypointVue{"WP", e.marques[0].position};
  const auto s = redessiner_surcouches(image, fond, carto, e);
  ASSERT_EQ(s.marques.size(), 1u);
  EXPECT_FALSE(s.boite_wp.has_value()) << "outside the picture: no box";
  // The bearing line reaches the right edge.
  EXPECT_GT(changes({790, 300}, 3), 0);
}

TEST_F(Surcouches, PlacementDeLaBoiteWaypoint) {
  struct Cas {
    QPointF wp;
    bool boite;
  };
  // The box is placed 8 pixels right of and 8 pixels above the waypoint, and needs room to fit.
  // kW−106 fits and kW−104 does not; kH−76 and kH−74 behave the same way vertically.
  const Cas cas[] = {{{600, 200}, true}, {{kW - 106, 200}, true}, {{kW - 104, 200}, false},
                     {{600, kH - 76}, true}, {{600, kH - 74}, false}};
  for (const auto& k : cas) {
    e.wp_actif = WaypointVue{"WP", carto.ecran_vers_geo(k.wp)};
    const auto s = redessiner_surcouches(image, fond, carto, e);
    EXPECT_EQ(s.boite_wp.has_value(), k.boite) << k.wp.x() << "," << k.wp.y();
    if (s.boite_wp) {
      EXPECT_EQ(*s.boite_wp, k.wp.toPoint() + QPoint(8, -8));
    }
  }
}

TEST_F(Surcouches, LignesDeLaBoite) {
  // lignes_boite_wp works only from the entries and the given distance and course; it needs no
  // picture.
  e.wp_actif = WaypointVue{"WP", {38.95, -76.5}};
  const DistanceCapVue dc{3.0, 270};
  auto l = lignes_boite_wp(e, dc);
  // With a speed of 6 and the position line on there are five lines, and 3 NM at 6 gives 0h 30mn.
  // Every line ends with 21 spaces.
  ASSERT_EQ(l.size(), 5);
  EXPECT_TRUE(l[2].startsWith(QStringLiteral("Rel. fond 270°")));
  EXPECT_TRUE(l[3].startsWith(QStringLiteral("Dist fond   3.00")));
  EXPECT_TRUE(l[4].startsWith(QStringLiteral("Durée    0h 30mn")));
  for (const auto& t : l) EXPECT_TRUE(t.endsWith(QString(21, QLatin1Char(' '))));
  e.navire.fond.longueur = 0.0;
  e.ligne_position = false;
  l = lignes_boite_wp(e, dc);
  EXPECT_EQ(l.size(), 2) << "no time to go at zero speed";
}

TEST_F(Surcouches, ApprocheSelonLeCercle) {
  // A waypoint a few miles off, inside a 20 NM circle, gives a circle figure. With a 0.5 NM circle
  // no figure is returned.
  e.wp_actif = WaypointVue{"WP", carto.ecran_vers_geo(QPointF(600, 150))};
  e.cercle_approche = 20.0;
  auto s = redessiner_surcouches(image, fond, carto, e);
  ASSERT_TRUE(s.approche.has_value());
  EXPECT_TRUE(s.approche->cercle);
  e.cercle_approche = 0.5;
  s = redessiner_surcouches(image, fond, carto, e);
  EXPECT_FALSE(s.approche.has_value());
}

TEST_F(Surcouches, ServicesDessinesAvecLaConversionDeLaVue) {
  QPointF vu;
  // The hook receives the view's conversion. A position taken from pixel (123,456) must map back
  // to that pixel through it.
  e.grib = [&](QPainter& p, const VersEcranVue& v) {
    vu = v(carto.ecran_vers_geo(QPointF(123, 456)));
    p.drawPoint(vu);
  };
  redessiner_surcouches(image, fond, carto, e);
  EXPECT_NEAR(vu.x(), 123.0, 1e-6);
  EXPECT_NEAR(vu.y(), 456.0, 1e-6);
}

TEST_F(Surcouches, RouteEnOrthodromie) {
  e.route = {{"A", carto.ecran_vers_geo(QPointF(100, 500))}, {"B", carto.ecran_vers_geo(QPointF(700, 500))}};
  redessiner_surcouches(image, fond, carto, e);
  // Both route points lie at y 500, so the leg passes through the middle point and nothing is
  // drawn 60 pixels below.
  EXPECT_GT(changes({400, 500}, 2), 0);
  EXPECT_EQ(changes({400, 560}, 2), 0);
}

TEST_F(Surcouches, CadresDesCartesRasterSelonLeurTaille) {
  e.navire.connu = false;
  struct Cas {
    QPointF haut_gauche, bas_droite;
    bool trace;
    const char* pourquoi;
  };
  // A chart frame is drawn only when it lies wholly inside the picture and is more than 5 pixels
  // in each direction. One corner outside is enough to skip it.
  for (const Cas k : {Cas{{100, 100}, {300, 250}, true, "inside and large"},
                      Cas{{100, 100}, {105, 250}, false, "5 px wide"},
                      Cas{{100, 100}, {300, 105}, false, "5 px high"},
                      Cas{{-50, 100}, {300, 250}, false, "a corner outside"}}) {
    SCOPED_TRACE(k.pourquoi);
    e.cadres = {{"FR7401", carto.ecran_vers_geo(k.haut_gauche), carto.ecran_vers_geo(k.bas_droite)}};
    redessiner_surcouches(image, fond, carto, e);
    // The midpoint of the bottom edge is sampled; it is strongly red when the frame is drawn.
    const QPointF milieu_bas((k.haut_gauche.x() + k.bas_droite.x()) / 2, k.bas_droite.y());
    EXPECT_EQ(changes(milieu_bas, 1) > 0, k.trace);
    if (k.trace) {
      const QColor c = image.pixelColor(milieu_bas.toPoint());
      EXPECT_GT(c.red(), 200);
      EXPECT_LT(c.green(), 60);
      // Its name inside the top-left corner.
      EXPECT_GT(changes(k.haut_gauche + QPointF(30, 8), 4), 3);
    }
  }
}

TEST_F(Surcouches, FigureDuNavireEtDessinsParLeursCrochets) {
  std::vector<std::string> ordre;
  std::optional<QPointF> navire_vu;
  QPointF figure;
  // The hooks log their call order, and the ship hook records the pixel it is given.
  e.dessin_navire = [&](QPainter&, QPointF p) {
    ordre.push_back("navire");
    figure = p;
  };
  e.grib = [&](QPainter&, const VersEcranVue&) { ordre.push_back("grib"); };
  e.dessins = [&](QPainter&, const VersEcranVue&, std::optional<QPointF> n) {
    ordre.push_back("dessins");
    navire_vu = n;
  };
  auto s = redessiner_surcouches(image, fond, carto, e);
  EXPECT_EQ(ordre, (std::vector<std::string>{"navire", "grib", "dessins"}));
  EXPECT_NEAR(figure.x(), 400.0, 1e-6);
  EXPECT_NEAR(figure.y(), 300.0, 1e-6);
  ASSERT_TRUE(navire_vu.has_value());
  EXPECT_NEAR(navire_vu->x(), 400.0, 1e-6);
  EXPECT_EQ(changes({400, 300}, 8), 0) << "the hook replaces the plain symbol";
  EXPECT_TRUE(s.controler_avant);

  // A ship out of the picture: no figure, and the drawings get no point to test.
  ordre.clear();
  e.navire.position = carto.ecran_vers_geo(QPointF(-50, 300));
  redessiner_surcouches(image, fond, carto, e);
  EXPECT_EQ(ordre, (std::vector<std::string>{"grib", "dessins"}));
  EXPECT_FALSE(navire_vu.has_value());
}

}  // namespace
}  // namespace corvel::alvo::vectorielle
