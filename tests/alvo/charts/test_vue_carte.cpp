#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <fstream>

#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "alvo/charts/schemas.hpp"
#include "installation.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::charts {
namespace {

int argc_ = 1;
char nom_[] = "test";
char* argv_[] = {nom_, nullptr};

class VueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) app_ = new QApplication(argc_, argv_);
  }
  void SetUp() override {
    inst.demo();
    vue.set_taille_vue(800, 600);
    nav.sat = &sat;
    sat.InitialiserSat(inst.dossier(), true);
  }
  void ajouter_fiche(const std::string& nom, double haut, double gauche, double bas, double droite, int w, int h,
                     const std::string& fichier, int codage) {
    auto t = platform::Table::open(inst.dossier() / "bd" / "cartes.db");
    t.append();
    t.set_string("Carte", nom);
    t.set_float("Haut lat", haut);
    t.set_float("Haut long", gauche);
    t.set_float("Bas lat", bas);
    t.set_float("Bas long", droite);
    t.set_float("Largeur en pixels", w);
    t.set_float("Hauteur en pixels", h);
    t.set_string("Nom du fichier", fichier);
    t.set_integer("Codage", codage);
    t.post();
  }
  static inline QApplication* app_ = nullptr;
  test::Installation inst;
  std::vector<int> messages;
  VueCarte vue{inst.dossier(), [this](int n) { messages.push_back(n); }};
  NavigationCarte nav{vue, [this](int n) { messages.push_back(n); }};
  ConversionSat sat;
};

TEST_F(VueTest, ShipIsDrawnAtItsPixel) {
  ASSERT_TRUE(nav.ouvrir_carte("LORIENT"));
  vue.navire = {true, {47.69, -3.37}, {5.0, 90.0}, {}, "Navire"};
  vue.centrer_sur(vue.navire.position);
  vue.rafraichir_carte();
  const PixelVue p = vue.carte().geo_vers_pixel(vue.navire.position, false);
  ASSERT_TRUE(vue.image().rect().contains(p.x, p.y));
  EXPECT_EQ(vue.image().pixel(p.x, p.y), qRgb(255, 0, 0));
  // The clean copy keeps the chart without the ship.
  EXPECT_NE(vue.image_propre().pixel(p.x, p.y), qRgb(255, 0, 0));
}

TEST_F(VueTest, ViewScrolledBeyondThePictureShowsTheBrushColour) {
  ASSERT_TRUE(nav.ouvrir_carte("LORIENT"));
  vue.brosse = QColor(10, 20, 30);
  vue.carte().offset_x = -100;
  vue.carte().offset_y = vue.carte().hauteur - 50;  // 50 rows of picture at the top
  vue.afficher_carte(false);
  EXPECT_EQ(vue.image().pixel(50, 10), qRgb(10, 20, 30));    // left of the picture
  EXPECT_EQ(vue.image().pixel(400, 100), qRgb(10, 20, 30));  // below it
  EXPECT_NE(vue.image().pixel(400, 20), qRgb(10, 20, 30));   // on it
}

TEST_F(VueTest, SixthChartReplacesTheLastCacheSlotOnly) {
  for (const char* nom : {"Monde", "Map", "BRETSUD", "GROIXQUI", "LORIENT", "GAVRES"}) {
    ASSERT_TRUE(nav.ouvrir_carte(nom)) << nom << " " << nav.derniere_erreur();
  }
  EXPECT_EQ(vue.slot_courant(), 4);
  EXPECT_EQ(vue.cache().decodages(), 6);
  ASSERT_TRUE(nav.ouvrir_carte("Monde"));
  EXPECT_EQ(vue.slot_courant(), 0);
  EXPECT_EQ(vue.cache().decodages(), 6);  // still cached, not decoded again
}

TEST_F(VueTest, UnreadablePicturesReportMessageOneAndKeepTheChart) {
  ajouter_fiche("ABSENTE", 48, -4, 47, -3, 100, 100, ".\\CARTES\\absente.bmp", 0);
  ajouter_fiche("NULLE", 48, -4, 47, -3, 0, 100, ".\\CARTES\\lorient.bmp", 0);
  std::ofstream(inst.dossier() / "corrompue.jpg") << "\xFF\xD8\xFF\xE0 pas un jpeg";
  ajouter_fiche("CORROMPU", 48, -4, 47, -3, 100, 100, "corrompue.jpg", -2);
  ajouter_fiche("SANSCAL", 48, -4, 47, -3, 640, 480, ".\\CARTES\\satgavre.jpg", -2);
  ASSERT_TRUE(nav.ouvrir_carte("LORIENT"));
  const QImage avant = vue.image().copy();
  for (const char* nom : {"ABSENTE", "NULLE", "CORROMPU", "SANSCAL", "INCONNUE"}) {
    messages.clear();
    EXPECT_FALSE(nav.ouvrir_carte(nom)) << nom;
    EXPECT_EQ(messages, std::vector<int>{1}) << nom;
    EXPECT_FALSE(nav.derniere_erreur().empty()) << nom;
    EXPECT_EQ(vue.carte().nom, "LORIENT") << nom;
    EXPECT_EQ(vue.image(), avant) << nom;
  }
}

TEST_F(VueTest, SatellitePictureRoundTripsThroughTheView) {
  ASSERT_TRUE(nav.ouvrir_carte("SATGAVRE")) << nav.derniere_erreur();
  const t_carte& c = vue.carte();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{600, 410}}) {
    const shared::t_position p = c.pixel_vers_geo(x, y);
    const PixelVue v = c.geo_vers_pixel(p, false);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
  }
}

TEST_F(VueTest, ZoomStepsWalkTheNestedChartsAndSayWhenAtTheEnd) {
  const shared::t_position navire{47.70, -3.36};
  vue.navire = {true, navire, {}, {}, "Navire"};
  std::vector<std::string> vues;
  nav.dezoom(navire, true);
  vues.push_back(vue.carte().nom);
  for (int i = 0; i < 3; ++i) {
    nav.zoom(navire, false);
    vues.push_back(vue.carte().nom);
  }
  EXPECT_EQ(vues, (std::vector<std::string>{"BRETSUD", "GROIXQUI", "LORIENT", "GAVRES"}));
  EXPECT_TRUE(messages.empty());
  nav.zoom(navire, false);  // "Zoom image" unticked
  EXPECT_EQ(messages, std::vector<int>{6});
  nav.zoom_image = true;
  nav.zoom(navire, false);
  EXPECT_EQ(vue.carte().niveau_zoom, 1);
  nav.dezoom(navire, false);  // back to the chart itself at its own scale
  EXPECT_EQ(vue.carte().nom, "GAVRES");
  EXPECT_EQ(vue.carte().niveau_zoom, 0);
  messages.clear();
  nav.dezoom(navire, true);
  nav.dezoom(navire, false);
  EXPECT_EQ(messages, std::vector<int>{5});
}

TEST_F(VueTest, CentringOutsideTheChartGoesToTheMostDetailedChartThere) {
  ASSERT_TRUE(nav.ouvrir_carte("BRETSUD"));
  nav.centrage({47.70, -3.36});
  EXPECT_EQ(vue.carte().nom, "BRETSUD");
  nav.centrage({10.0, -30.0});
  EXPECT_EQ(vue.carte().nom, "Map");
}

TEST_F(VueTest, ViewCentreOfAnOddWidthIsTheUpperMiddlePixel) {
  vue.set_taille_vue(801, 600);
  ASSERT_TRUE(nav.ouvrir_carte("LORIENT"));
  const shared::t_position c = nav.geo_centre();
  const PixelVue p = vue.carte().geo_vers_pixel(c, false);
  EXPECT_EQ(p.x, 401);
  EXPECT_EQ(p.y, 300);
}

TEST_F(VueTest, CentringPutsThePositionInTheMiddleOfTheView) {
  ASSERT_TRUE(nav.ouvrir_carte("GROIXQUI"));
  vue.centrer_sur({47.65, -3.30});
  const PixelVue p = vue.carte().geo_vers_pixel({47.65, -3.30}, false);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 300);
  vue.options.limit_poursuite = 100;
  EXPECT_TRUE(vue.en_vue_poursuite({47.65, -3.30}));
  const shared::t_position bord = vue.carte().pixel_vers_geo(60, 300);
  EXPECT_FALSE(vue.en_vue_poursuite(bord));
}

TEST_F(VueTest, GreatCircleLegIsContinuousAcross180OnAChartSpanningIt) {
  // A picture across the 180th meridian, in the test's own data directory.
  QImage fidji(1000, 300, QImage::Format_RGB32);
  fidji.fill(qRgb(255, 255, 255));
  ASSERT_TRUE(fidji.save(QString::fromStdString((inst.dossier() / "fidji.bmp").string()), "BMP"));
  ajouter_fiche("FIDJI", -15, 170, -20, -170, 1000, 300, "fidji.bmp", 0);
  vue.set_taille_vue(1000, 300);
  ASSERT_TRUE(nav.ouvrir_carte("FIDJI")) << nav.derniere_erreur();
  const shared::t_position a{-17.0, 172.0}, b{-18.0, -172.0};
  const auto chemin = chemin_orthodromique(vue.carte(), a, b);
  for (std::size_t i = 1; i < chemin.size(); ++i) {
    EXPECT_TRUE(chemin[i].trait) << i;
    EXPECT_LT(std::abs(chemin[i].x - chemin[i - 1].x), 60) << i;
  }
  QImage image = vue.image().copy();
  QPainter p(&image);
  p.setPen(QPen(QColor(0, 0, 255), 2));
  ligne_orthodromique(vue.carte(), a, b, p);
  p.end();
  // Blue in every column between the two ends.
  const int x0 = vue.carte().geo_vers_pixel(a, false).x;
  const int x1 = vue.carte().geo_vers_pixel(b, false).x;
  for (int x = x0 + 1; x < x1; ++x) {
    bool bleu = false;
    for (int y = 0; y < image.height() && !bleu; ++y) bleu = image.pixel(x, y) == qRgb(0, 0, 255);
    ASSERT_TRUE(bleu) << "column " << x;
  }
}

TEST_F(VueTest, LegAcross180OnAWorldMapDoesNotCrossTheWholeView) {
  ASSERT_TRUE(nav.ouvrir_carte("Monde"));
  const auto chemin = chemin_orthodromique(vue.carte(), {-17.0, 170.0}, {-18.0, -170.0});
  int sauts = 0;
  for (std::size_t i = 1; i < chemin.size(); ++i) {
    if (chemin[i].trait) {
      EXPECT_LT(std::abs(chemin[i].x - chemin[i - 1].x), 100) << i;
    } else {
      ++sauts;
    }
  }
  EXPECT_EQ(sauts, 1);
}

TEST_F(VueTest, LastStretchUnderTwoStepsGoesStraightToTheWaypoint) {
  ASSERT_TRUE(nav.ouvrir_carte("BRETSUD"));
  const shared::t_position a{47.0, -3.5};
  // 30 NM: no step at all; 50 NM: one 20 NM step, then 30 NM straight.
  EXPECT_EQ(chemin_orthodromique(vue.carte(), a, {47.5, -3.5}).size(), 2u);
  EXPECT_EQ(chemin_orthodromique(vue.carte(), a, {47.0 + 50.0 / 60.0, -3.5}).size(), 3u);
}

TEST(DistanceEtCap, CoursesInEveryQuadrant) {
  t_carte c;
  struct Cas {
    shared::t_position b;
    int cap;
  } cas[] = {{{1, 0}, 0}, {{1, 1}, 45}, {{0, 1}, 90}, {{-1, 1}, 135}, {{-1, 0}, 180},
             {{-1, -1}, 225}, {{0, -1}, 270}, {{1, -1}, 315}};
  for (const auto& k : cas) {
    const DistanceCap d = distance_et_cap({0, 0}, k.b, c);
    EXPECT_NEAR(d.cap % 360, k.cap, 1) << k.b.latitude << " " << k.b.longitude;
  }
  // Across 180 the short way is kept.
  EXPECT_EQ(distance_et_cap({0, 179}, {0, -179}, c).cap, 90);
  EXPECT_EQ(distance_et_cap({0, -179}, {0, 179}, c).cap, 270);
  EXPECT_NEAR(distance_et_cap({0, 179}, {0, -179}, c).distance, 120.0, 0.1);
}

}  // namespace
}  // namespace corvel::alvo::charts
