// The active waypoint as the user follows it: the leg drawn from the boat,
// the waypoint box, the cross-track marker and the history row.
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "alvo/navdata/marques.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

class Tx25WpActif : public Scenario {};

TEST_F(Tx25WpActif, TheLegIsDrawnFromTheBoatAndTheWaypointReachesTheWindowAndTheHistory) {
  ouvrir();
  // A mark a few hundred metres from the boat, towards the middle of the chart shown.
  const auto& vue = s().vue().carte();
  const auto bord = vue.geo_vers_pixel(s().navire().position, false);
  ASSERT_TRUE(bord.dans_vue);
  const shared::t_position wp = vue.pixel_vers_geo(bord.x + (bord.x < vue.vue_largeur / 2 ? 150 : -150),
                                                   bord.y + (bord.y < vue.vue_hauteur / 2 ? 100 : -100));
  alvo::navdata::Marques(donnees_).ecrire_marque("Bouee Gavres", "", alvo::navdata::kPasDeRoute, 1, wp, "");
  ASSERT_TRUE(s().activer_wp("Bouee Gavres"));
  cycle();

  const auto& carte = s().vue().carte();
  const auto a = carte.geo_vers_pixel(s().navire().position, false);
  const auto b = carte.geo_vers_pixel(wp, false);
  ASSERT_TRUE(a.dans_vue);
  ASSERT_TRUE(b.dans_vue);
  ASSERT_GT(std::hypot(b.x - a.x, b.y - a.y), 40.0);
  // Blue along the leg, clear of the two ends' symbols.
  for (const double f : {0.3, 0.5, 0.7}) {
    const QPoint p(static_cast<int>(std::lround(a.x + f * (b.x - a.x))),
                   static_cast<int>(std::lround(a.y + f * (b.y - a.y))));
    EXPECT_GT(pixels_bleus(s().vue().image(), s().vue().image_propre(), p, 2), 0) << "à " << f << " du segment";
  }
  EXPECT_EQ(s().fenetre().Edit_wp->text(), QStringLiteral("Bouee Gavres"));
  const auto* xte = s().fenetre().findChild<QLabel*>(QStringLiteral("Image_xte"));
  ASSERT_NE(xte, nullptr);
  EXPECT_TRUE(xte->isVisibleTo(&s().fenetre()));

  auto h = platform::Table::open(table("historique.db"));
  h.last();
  EXPECT_EQ(h.as_string("WP"), "Bouee Gavres");
  EXPECT_FALSE(h.as_string("WP_position").empty());
  ASSERT_FALSE(h.is_null("WP_route"));
  ASSERT_FALSE(h.is_null("WP_dist"));
  // Distance from the boat: one minute of latitude a mile.
  const auto n = s().navire().position;
  const double nord = (wp.latitude - n.latitude) * 60;
  const double est = (wp.longitude - n.longitude) * 60 * std::cos(n.latitude * std::numbers::pi / 180);
  EXPECT_NEAR(h.as_float("WP_dist"), std::hypot(nord, est), 0.02 * std::hypot(nord, est));
  // "WP_route" is the course deviation the window shows.
  bool nombre = false;
  const double ecart = s().fenetre().Label_ecart->text().trimmed().toDouble(&nombre);
  ASSERT_TRUE(nombre) << s().fenetre().Label_ecart->text().toStdString();
  EXPECT_DOUBLE_EQ(h.as_float("WP_route"), ecart);
}

}  // namespace
}  // namespace corvel::scenarios
