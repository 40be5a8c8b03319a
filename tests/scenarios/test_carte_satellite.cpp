// Message 1125 with "carte.txt" naming the demo's satellite picture: the
// view shows that picture.
#include <fstream>

#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

class Tx25CarteSatellite : public Scenario {};

TEST_F(Tx25CarteSatellite, Message1125ShowsTheSatellitePictureNamedInCarteTxt) {
  ouvrir();
  ASSERT_NE(s().vue().carte().nom, "SATGAVRE");
  std::ofstream(donnees_ / "carte.txt") << "SATGAVRE\r\n";
  s().crochet().traiter({1125, 0, 0});
  EXPECT_EQ(s().vue().carte().nom, "SATGAVRE");
  // A photograph: most pixels are neither the background nor one colour.
  const QImage& image = s().vue().image();
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(part_non_unie(image, s().vue().brosse.rgb()), 0.5);
  EXPECT_GT(part_non_unie(image, image.pixel(image.width() / 2, image.height() / 2)), 0.5);
}

}  // namespace
}  // namespace corvel::scenarios
