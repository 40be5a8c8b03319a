// A mark written into the marks store while the window is open is drawn on
// the chart at its place after the next cycle; one outside the chart on
// screen is not.
#include <cstdlib>

#include "alvo/navdata/marques.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

class Tx25Marques : public Scenario {};

TEST_F(Tx25Marques, AMarkOfAShownLayerIsDrawnAtItsPlaceAndOneOutsideTheViewIsNot) {
  ouvrir();
  ASSERT_EQ(s().vue().carte().nom, "GAVRES");
  // Near the boat (demo start 47.70 N 3.36 W), on a chart of a few miles.
  const shared::t_position bouee{47.695, -3.352};
  const shared::t_position loin{47.10, -2.50};
  {
    alvo::navdata::Marques m(donnees_);
    m.ecrire_marque("Bouee Sud", "", alvo::navdata::kPasDeRoute, 1, bouee, "");
    m.ecrire_marque("Large", "", alvo::navdata::kPasDeRoute, 1, loin, "");
  }
  cycle();
  const auto px = s().vue().carte().geo_vers_pixel(bouee, false);
  ASSERT_TRUE(px.dans_vue) << px.x << "," << px.y;
  bool dessinee = false, large = false;
  for (const auto& m : s().vue().marques_dessinees()) {
    if (m.nom == "Bouee Sud") {
      dessinee = true;
      EXPECT_LE(std::abs(m.x - px.x), 1);
      EXPECT_LE(std::abs(m.y - px.y), 1);
    }
    if (m.nom == "Large") large = true;
  }
  EXPECT_TRUE(dessinee);
  EXPECT_FALSE(large);
  // What the user sees: the icon changes the chart under the mark.
  EXPECT_GE(pixels_changes(s().vue().image(), s().vue().image_propre(), {px.x, px.y}, 6), 10);
  // The widget shows that image.
  const QImage vue_widget = image_carte().grab().toImage();
  EXPECT_EQ(vue_widget.pixel(px.x, px.y) & 0xFFFFFF, s().vue().image().pixel(px.x, px.y) & 0xFFFFFF);
}

}  // namespace
}  // namespace corvel::scenarios
