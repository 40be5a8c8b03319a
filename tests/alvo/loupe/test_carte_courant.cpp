// The magnifier's picture: the chart centred on the centre from its own
// cache, the ship's icon, "Pas de carte" for a missing picture file, the
// world map when nothing else covers the centre, "no atlas here" for the
// stream pages.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "alvo/loupe/carte_courant.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::loupe {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

namespace fs = std::filesystem;

class CarteCourant : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "cartes");
    QImage photo(400, 400, QImage::Format_RGB32);
    photo.fill(QColor(10, 200, 10));
    photo.setPixel(200, 200, qRgb(200, 0, 0));
    ASSERT_TRUE(photo.save(QString::fromStdString((dir_.path() / "cartes" / "vert.bmp").string()), "BMP"));
  }
  charts::FicheCarte fiche(const std::string& nom, const std::string& fichier) {
    charts::FicheCarte f;
    f.nom = nom;
    f.haut_lat = 48;
    f.haut_long = -4;
    f.bas_lat = 47;
    f.bas_long = -3;
    f.largeur = 400;
    f.hauteur = 400;
    f.visible = 1;
    f.fichier = fichier;
    return f;
  }
  TempDir dir_;
  QImage image_{101, 81, QImage::Format_RGB32};
  QImage icone_{16, 16, QImage::Format_RGB32};
};

TEST_F(CarteCourant, CentredFromItsOwnCacheWithTheShip) {
  t_carte_courant c;
  icone_.fill(Qt::black);
  const std::vector<charts::FicheCarte> fiches{fiche("VERT", "cartes/vert.bmp")};
  // The picture's middle pixel is the centre of the view.
  auto milieu = c.carte;
  ASSERT_TRUE(milieu.charger(fiches[0]));
  const auto centre_geo = milieu.pixel_vers_geo(200, 200);
  Centre centre{centre_geo, shared::t_position{centre_geo.latitude, centre_geo.longitude}};
  auto r = redessiner(c, fiches, std::nullopt, ModeLoupe::Details, false, centre, dir_.path(), icone_, image_);
  EXPECT_TRUE(r.change);
  EXPECT_EQ(r.nom, "VERT");
  // The ship's 16 x 16 icon at (x - 7, y - 7) of its pixel (50, 40).
  EXPECT_EQ(image_.pixel(43, 33), qRgb(0, 0, 0));
  EXPECT_EQ(image_.pixel(58, 48), qRgb(0, 0, 0));
  EXPECT_EQ(image_.pixel(60, 40), qRgb(10, 200, 10));
  // Without a ship in view, the chart's middle pixel is at the view's middle.
  centre.navire.reset();
  r = redessiner(c, fiches, std::nullopt, ModeLoupe::Details, false, centre, dir_.path(), icone_, image_);
  EXPECT_FALSE(r.change);
  EXPECT_EQ(image_.pixel(50, 40), qRgb(200, 0, 0));
  EXPECT_EQ(c.cache.decodages(), 1);
}

TEST_F(CarteCourant, MissingPictureWorldMapAndNoAtlas) {
  t_carte_courant c;
  const Centre centre{{47.5, -3.5}, std::nullopt};
  auto r = redessiner(c, {fiche("PERDUE", "cartes/absente.bmp")}, std::nullopt, ModeLoupe::Details, false, centre,
                      dir_.path(), icone_, image_);
  EXPECT_TRUE(r.pas_de_carte);
  bool encre = false;  // "Pas de carte" written at the top left
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 16; ++y) encre = encre || image_.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(encre);
  // Far from every chart: the world map of kind 0.
  const auto monde = fiche("Map", "cartes/vert.bmp");
  r = redessiner(c, {}, monde, ModeLoupe::Details, false, centre, dir_.path(), icone_, image_);
  EXPECT_EQ(r.nom, "Map");
  EXPECT_FALSE(r.pas_de_carte);
  // The stream pages have no world map.
  c.sorte = 1;
  r = redessiner(c, {}, monde, ModeLoupe::Courants, false, centre, dir_.path(), icone_, image_);
  EXPECT_TRUE(r.rien_ici);
}

}  // namespace
}  // namespace corvel::alvo::loupe
