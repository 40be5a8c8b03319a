// Lay-line directions and ends, their move for the current, the tack legs
// by hand, and the drawing through a view's conversion.
#include "alvo/performance/laylines.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "qt_application.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::performance {
namespace {

// This registers a global test environment templated on QGuiApplication before any test runs; the
// drawing test below paints with QPainter on a QImage.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

using shared::t_position;

// Both lay-line directions are normalise(TWD + 180 − angle). For example, 350 + 180 − 40 = 490,
// which wraps to 130, and with a zero record the result is TWD + 180 = 190.
TEST(LayLines, DirectionsFromTheWaypoint) {
  struct Cas {
    double twd, a1, a2, h1, h2;
  };
  const Cas cas[] = {
      {0, 45, 315, 135, 225},
      {350, 40, 320, 130, 210},  // H2 from TWD + 180 - a2 once 540 overflows
      {90, 150, 210, 120, 60},   // running
      {10, 0, 0, 190, 190},      // no record: along TWD + 180
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.twd << " " << c.a1 << " " << c.a2);
    EXPECT_DOUBLE_EQ(direction_tribord(c.twd, c.a1), c.h1);
    EXPECT_DOUBLE_EQ(direction_babord(c.twd, c.a2), c.h2);
  }
}

// The ends lie 6 nm from the waypoint: starboard along 135, exactly where shared::estime puts it,
// and port to the south-west. With no current, the ground ends equal the water ends and fond is
// false.
TEST(LayLines, EndsAtOneAndAHalfTheDistanceAndMovedAgainstTheCurrent) {
  const t_position wp{47.0, -3.0};
  EntreeLayLines e{wp, 4.0, 0.0, {45, 6}, {315, 6}, {}, 6.0};
  auto l = calculer_laylines(e);
  ASSERT_TRUE(l);
  EXPECT_FALSE(l->fond);
  EXPECT_EQ(l->e1.latitude, shared::estime(wp, {6.0, 135}).latitude);
  EXPECT_EQ(l->e1.longitude, shared::estime(wp, {6.0, 135}).longitude);
  EXPECT_NEAR(shared::distance_orthodromique(wp, l->e2).distance, 6.0, 0.01);
  EXPECT_LT(l->e2.longitude, wp.longitude);  // port lay-line to the south-west
  EXPECT_LT(l->e1_fond.latitude, wp.latitude);
  EXPECT_EQ(l->e1_fond.latitude, l->e1.latitude);

  // A current of 1.5 kn setting east moves both ends west by 1.5 × 6 / 6 nm.
  e.courant = {1.5, 90};
  l = calculer_laylines(e);
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->fond);
  // The moved end shifts 1.5 nm due west at an unchanged latitude, which is against a current
  // setting east.
  EXPECT_NEAR(shared::distance_orthodromique(l->e1, l->e1_fond).distance, 1.5, 0.01);
  EXPECT_LT(l->e1_fond.longitude, l->e1.longitude);
  EXPECT_NEAR(l->e1_fond.latitude, l->e1.latitude, 1e-6);
  // Without speed through the water nothing moves.
  e.vitesse_surface = 0;
  EXPECT_FALSE(calculer_laylines(e)->fond);
  // No true wind known: nothing to draw.
  e.twd = std::nan("");
  EXPECT_FALSE(calculer_laylines(e));
  e.twd = 0;
  // A zero polar has no lay-lines.
  e.r1 = {};
  // An empty starboard record leaves no lay-line to compute.
  EXPECT_FALSE(calculer_laylines(e));
}

// Leg headings are TWD ∓ ravs, and the lengths come from the sine rule on the triangle
// ship–waypoint. Expectations rounded to hundredths are compared at 1e-9, so the legs come back
// rounded to 0.01 (10·sin45/sin90 = 7.07). On a lay-line, all the distance falls on one leg.
TEST(LayLines, TackLegsByHand) {
  struct Cas {
    const char* nom;
    double twd, ravs, h1, b, beta;
    bool existe;
    double bord_a, bord_b;
  };
  const Cas cas[] = {
      {"dead downwind of the waypoint: two equal legs", 0, 45, 135, 10, 180, true, 7.07, 7.07},
      {"on the starboard lay-line", 0, 45, 135, 10, 135, true, 10, 0},
      {"on the port lay-line", 0, 45, 135, 10, 225, true, 0, 10},
      {"theta across north", 10, 40, 350, 5, 20, true, std::round(5 * std::sin(50 * M_PI / 180) / std::sin(100 * M_PI / 180) * 100) / 100,
       std::round(5 * std::sin(30 * M_PI / 180) / std::sin(100 * M_PI / 180) * 100) / 100},
      {"T = 0: legs never meet", 0, 45, 135, 10, 270, false, 0, 0},
      {"sin T below 0", 0, 45, 135, 10, 315, false, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto b = calculer_bords(c.twd, c.ravs, c.h1, c.b, c.beta);
    ASSERT_EQ(b.has_value(), c.existe);
    if (!b) continue;
    EXPECT_DOUBLE_EQ(b->cap_a, normaliser(c.twd - c.ravs));
    EXPECT_DOUBLE_EQ(b->cap_b, normaliser(c.twd + c.ravs));
    EXPECT_NEAR(b->bord_a, c.bord_a, 1e-9);
    EXPECT_NEAR(b->bord_b, c.bord_b, 1e-9);
  }
}

// A point on an edge counts as inside ((5, 0) lies on ab), and the vertex order does not matter.
TEST(LayLines, InsideTriangleOnTheView) {
  const QPointF a(0, 0), b(10, 0), c(0, 10);
  EXPECT_TRUE(dans_triangle({2, 2}, a, b, c));
  EXPECT_TRUE(dans_triangle({5, 0}, a, b, c));
  EXPECT_FALSE(dans_triangle({8, 8}, a, b, c));
  EXPECT_TRUE(dans_triangle({2, 2}, a, c, b));
}

// A plain Mercator-free view: 100 px per degree around the waypoint.
struct Vue {
  t_position centre{47.0, -3.0};
  // At 100 px per degree, the centre maps to (200, 200) and north points up the image.
  QPointF operator()(const t_position& p) const {
    return {200 + (p.longitude - centre.longitude) * 100, 200 - (p.latitude - centre.latitude) * 100};
  }
};

// Only exact RGB matches are counted, so anti-aliased edge pixels are left out.
int compter(const QImage& im, QRgb c) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += im.pixel(x, y) == c;
  return n;
}

TEST(LayLines, DrawnWhenTickedWithLegsInsideTheBeatingTriangle) {
  Scene s;
  s.wp = {47.0, -3.0};
  // 0.1° of latitude south is 6 nm; with TWD 0, the ship is dead downwind.
  s.navire = {46.9, -3.0};  // 6 nm downwind of the waypoint
  s.twd = 0;
  s.ravs = 45;
  s.vmg.tribord_pres = {45, 6};
  s.vmg.babord_pres = {315, 6};
  // The distance is orthodromic, while the heading comes from a flat atan2 with the longitude
  // difference scaled by cos(latitude), normalised to 0…360.
  const DistanceCap dc = [](const t_position& a, const t_position& b) {
    const double d = shared::distance_orthodromique(a, b).distance;
    const double cap = std::atan2((b.longitude - a.longitude) * std::cos(a.latitude * M_PI / 180), b.latitude - a.latitude) * 180 / M_PI;
    return shared::t_vecteur{d, normaliser(cap)};
  };
  const QRgb vert = qRgb(0, 128, 0), rouge = qRgb(255, 0, 0);
  auto dessin = [&](bool louvoyage, bool portant) {
    QImage im(400, 400, QImage::Format_RGB32);
    im.fill(Qt::white);
    s.louvoyage = louvoyage;
    s.portant = portant;
    QPainter p(&im);
    dessiner_laylines(p, s, Vue{}, dc);
    // Drawing leaves the painter's pen black.
    EXPECT_EQ(p.pen().color(), QColor(Qt::black));
    return im;
  };
  // With neither box ticked, no green is drawn.
  EXPECT_EQ(compter(dessin(false, false), vert), 0);
  const QImage im = dessin(true, false);
  EXPECT_GT(compter(im, vert), 50);
  EXPECT_GT(compter(im, rouge), 50);
  // The legs start at the ship: coloured pixels next to it.
  const QPointF n = Vue{}(s.navire);
  bool pres = false;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) pres |= im.pixel(n.x() + dx, n.y() + dy) != qRgb(255, 255, 255);
  EXPECT_TRUE(pres);
  // Running without downwind records: nothing.
  EXPECT_EQ(compter(dessin(false, true), vert), 0);
}

}  // namespace
}  // namespace corvel::alvo::performance
