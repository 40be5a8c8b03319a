// Names of the route marks clicked while building a route: free, at most 20
// characters, and never an existing mark taken over.
#include <gtest/gtest.h>

#include "../../support/temp_dir.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/routes/nom_point_route.hpp"

namespace corvel::alvo::routes {
namespace {

// marque stores a mark at (1, 2) on layer 1 in the temporary directory, so that a route-point name
// can collide with it.
class PointsRouteTest : public ::testing::Test {
 protected:
  TempDir dir_;
  navdata::Marques marques_{dir_.path()};
  void marque(const std::string& nom) { marques_.ecrire_marque(nom, "i", -1, 1, {1.0, 2.0}, ""); }
};

// R1_1 and R1_2 exist, so both counter 1 and counter 0 give R1_3 and next 4. The next counter is
// always the used one plus 1.
TEST_F(PointsRouteTest, NamesAreFreeAndFitTwentyCharacters) {
  marque("R1_1");
  marque("R1_2");
  marque("ABCDEFGHIJKLMNOP_100");  // what "ABCDEFGHIJKLMNOP_1000" becomes once cut
  struct Cas {
    std::string route;
    int compteur;
    std::string nom;
    int suivant;
  };
  // Name and counter are cut from the route name to fit 20 characters, so counter 1000 shortens
  // the 16-letter name to 15. Sixteen É plus "_12345" is 22 characters, cut to 14 É, which counts
  // characters rather than UTF-8 bytes.
  const std::vector<Cas> cas = {
      {"R1", 1, "R1_3", 4},
      {"R1", 0, "R1_3", 4},
      {"R2", 1, "R2_1", 2},
      {"ABCDEFGHIJKLMNOP", 99, "ABCDEFGHIJKLMNOP_99", 100},
      {"ABCDEFGHIJKLMNOP", 100, "ABCDEFGHIJKLMNOP_101", 102},
      {"ABCDEFGHIJKLMNOP", 1000, "ABCDEFGHIJKLMNO_1000", 1001},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", 12345, "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉ_12345", 12346},
  };
  for (const auto& x : cas) {
    const PointRoute p = nom_point_route(x.route, x.compteur, marques_);
    EXPECT_EQ(p.nom, x.nom) << x.route << " " << x.compteur;
    EXPECT_EQ(p.compteur_suivant, x.suivant) << x.route << " " << x.compteur;
  }
}

// The cut name for counter 1000 is not the existing ..._100, so that mark keeps its position and
// layer. The new mark goes on the route layer as virtual, with the mark4.bmp icon from the
// directory's icon folder.
TEST_F(PointsRouteTest, CreationNeverRewritesAnExistingMark) {
  marque("ABCDEFGHIJKLMNOP_100");
  const PointRoute p = creer_point_route(marques_, "ABCDEFGHIJKLMNOP", 1000, {47.25, -3.5});
  EXPECT_EQ(p.nom, "ABCDEFGHIJKLMNO_1000");
  auto ancienne = marques_.lire("ABCDEFGHIJKLMNOP_100");
  ASSERT_TRUE(ancienne);
  EXPECT_DOUBLE_EQ(ancienne->position.latitude, 1.0);
  EXPECT_EQ(ancienne->calque, 1);
  auto nouvelle = marques_.lire(p.nom);
  ASSERT_TRUE(nouvelle);
  EXPECT_DOUBLE_EQ(nouvelle->position.latitude, 47.25);
  EXPECT_EQ(nouvelle->calque, navdata::kCalqueRoute);
  EXPECT_TRUE(nouvelle->virtuel);
  EXPECT_EQ(nouvelle->icone, (dir_.path() / "icon" / "mark4.bmp").string());
  // The next click goes on from the counter returned.
  EXPECT_EQ(creer_point_route(marques_, "ABCDEFGHIJKLMNOP", p.compteur_suivant, {47.0, -3.0}).nom,
            "ABCDEFGHIJKLMNO_1001");
  // The existing mark and the two created points make 3, so no creation replaced a mark.
  EXPECT_EQ(marques_.toutes().size(), 3u);
}

}  // namespace
}  // namespace corvel::alvo::routes
