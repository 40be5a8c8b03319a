#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>

#include "alvo/charts/carte.hpp"
#include "platform/csv.hpp"
#include "platform/csv_import.hpp"
#include "alvo/charts/vue_carte.hpp"
#include "installation.hpp"

namespace corvel::alvo::charts {
namespace {

// Colour of the shoreline in the demo charts' palette.
const QRgb kCote = qRgb(40, 40, 40);

TEST(ChartesDemo, ShorelineVertexLandsOnItsPixel) {
  test::Installation inst;
  inst.demo();
  const auto fiches = lire_catalogue(inst.dossier() / "bd" / "cartes.db");
  std::ifstream f(std::filesystem::path(CORVEL_TESTS_DIR) / "points_cote.csv");
  std::stringstream s;
  s << f.rdbuf();
  const auto lignes = platform::csv::parse(s.str());
  ASSERT_GT(lignes.size(), 10u);
  int verifies = 0;
  for (std::size_t i = 1; i < lignes.size(); ++i) {
    t_carte c;
    ASSERT_TRUE(charger_carte(c, fiches, lignes[i][0])) << lignes[i][0];
    const QImage image(QString::fromStdString(chemin_image(inst.dossier(), c.fichier).string()));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), c.largeur);
    ASSERT_EQ(image.height(), c.hauteur);
    const shared::t_position p{std::stod(lignes[i][1]), std::stod(lignes[i][2])};
    const PixelVue v = c.geo_vers_pixel(p, false);
    EXPECT_EQ(image.pixel(v.x, v.y), kCote) << c.nom << " " << p.latitude << " " << p.longitude;
    ++verifies;
  }
  EXPECT_GE(verifies, 20);
}

TEST(ChartesDemo, CoastChartsAreNestedAroundTheRecordedVoyage) {
  test::Installation inst;
  inst.demo();
  const auto fiches = lire_catalogue(inst.dossier() / "bd" / "cartes.db");
  const shared::t_position gavres{47.70, -3.36};
  double ecart = 1e9;
  for (const char* nom : {"BRETSUD", "GROIXQUI", "LORIENT", "GAVRES"}) {
    const auto fi = chercher_fiche(fiches, nom);
    ASSERT_TRUE(fi) << nom;
    EXPECT_TRUE(contient(fi->haut_lat, fi->haut_long, fi->bas_lat, fi->bas_long, gavres)) << nom;
    EXPECT_LT(fi->ecart(), ecart) << nom;
    ecart = fi->ecart();
  }
}

}  // namespace
}  // namespace corvel::alvo::charts
