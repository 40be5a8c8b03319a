#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <filesystem>
#include <random>

#include "alvo/charts/dessins.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "alvo/charts/schemas.hpp"
#include "installation.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::charts {
namespace {

int argc_ = 1;
char nom_[] = "test";
char* argv_[] = {nom_, nullptr};

class Marques : public SourceMarques {
 public:
  std::vector<MarqueCarte> liste;
  void marques(std::vector<MarqueCarte>& sortie) const override { sortie = liste; }
};

// A white chart with the target icon of the installation.
class MarquesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) app_ = new QApplication(argc_, argv_);
  }
  void SetUp() override {
    const std::filesystem::path data(CORVEL_DATA_DIR);
    platform::import_csv(data / "bd" / "cartes.csv", inst.dossier() / "bd" / "cartes.db", schema_cartes());
    std::filesystem::create_directories(inst.dossier() / "icon");
    std::filesystem::copy_file(data / "icon" / "warpa.bmp", inst.dossier() / "icon" / "warpa.bmp");
    QImage blanche(400, 300, QImage::Format_RGB32);
    blanche.fill(qRgb(255, 255, 255));
    ASSERT_TRUE(blanche.save(QString::fromStdString((inst.dossier() / "blanche.bmp").string()), "BMP"));
    auto t = platform::Table::open(inst.dossier() / "bd" / "cartes.db");
    t.append();
    t.set_string("Carte", "BLANCHE");
    t.set_float("Haut lat", 48.0);
    t.set_float("Haut long", -4.0);
    t.set_float("Bas lat", 47.0);
    t.set_float("Bas long", -3.0);
    t.set_float("Largeur en pixels", 400);
    t.set_float("Hauteur en pixels", 300);
    t.set_string("Nom du fichier", "blanche.bmp");
    t.set_integer("Codage", 0);
    t.post();
    vue.set_taille_vue(400, 300);
    ASSERT_TRUE(nav.ouvrir_carte("BLANCHE")) << nav.derniere_erreur();
    vue.marques = &marques;
  }
  static inline QApplication* app_ = nullptr;
  test::Installation inst;
  VueCarte vue{inst.dossier(), [](int) {}};
  NavigationCarte nav{vue, [](int) {}};
  Marques marques;
};

enum class Pointe { Nord, Est, Sud, Ouest };

// Where the icon drawn centred on (x, y) has its narrow end: the half of the
// 16 x 16 square around the centre with the fewer inked pixels, the other
// two halves being even.
std::optional<Pointe> pointe(const QImage& image, int x, int y) {
  int nord = 0, sud = 0, est = 0, ouest = 0;
  for (int j = y - 8; j < y + 8; ++j) {
    for (int i = x - 8; i < x + 8; ++i) {
      if (image.pixel(i, j) == qRgb(255, 255, 255)) continue;
      (j < y ? nord : sud) += 1;
      (i < x ? ouest : est) += 1;
    }
  }
  auto net = [](int peu, int beaucoup) { return peu * 10 < beaucoup * 8; };
  auto egal = [](int a, int b) { return std::abs(a - b) * 10 <= std::max(a, b); };
  if (net(nord, sud) && egal(est, ouest)) return Pointe::Nord;
  if (net(sud, nord) && egal(est, ouest)) return Pointe::Sud;
  if (net(est, ouest) && egal(nord, sud)) return Pointe::Est;
  if (net(ouest, est) && egal(nord, sud)) return Pointe::Ouest;
  return std::nullopt;
}

TEST_F(MarquesTest, TargetsAreTurnedToTheirCourseAndOtherMarksAreNot) {
  struct Cas {
    std::string nom;
    int calque;
    int route;
    Pointe attendue;
  } cas[] = {
      {"MMSI 227006760", 8, 0, Pointe::Nord},  {"MMSI 227006760", 8, 90, Pointe::Est},
      {"ARPA07", 8, 180, Pointe::Sud},         {"ARPA07", 8, 270, Pointe::Ouest},
      {"MMSI 227006760", 8, 450, Pointe::Est}, {"MMSI 227006760", 8, 360, Pointe::Nord},
      {"Bouee", 8, 90, Pointe::Nord},          {"MMSI 227006760", 3, 90, Pointe::Nord},
      {"MMSI 227006760", 8, -1, Pointe::Nord},
  };
  const shared::t_position position = vue.carte().pixel_vers_geo(200, 150);
  for (const auto& k : cas) {
    marques.liste = {{k.nom, position, k.calque, ".\\icon\\warpa.bmp", k.route}};
    vue.rafraichir_carte();
    ASSERT_EQ(vue.marques_dessinees().size(), 1u) << k.nom;
    const MarqueDessinee& m = vue.marques_dessinees().front();
    const auto p = pointe(vue.image(), m.x, m.y);
    ASSERT_TRUE(p.has_value()) << k.nom << " " << k.calque << " " << k.route;
    EXPECT_EQ(*p, k.attendue) << k.nom << " " << k.calque << " " << k.route;
  }
}

TEST_F(MarquesTest, MarksFollowTheViewAndTheirOwnMoves) {
  marques.liste = {{"A", vue.carte().pixel_vers_geo(100, 100), 1, ""}, {"B", vue.carte().pixel_vers_geo(300, 200), 1, ""}};
  auto verifier = [&](const char* etape) {
    vue.rafraichir_carte();
    ASSERT_EQ(vue.marques_dessinees().size(), marques.liste.size()) << etape;
    for (std::size_t i = 0; i < marques.liste.size(); ++i) {
      const PixelVue p = vue.carte().geo_vers_pixel(marques.liste[i].position, true);
      EXPECT_EQ(vue.marques_dessinees()[i].x, p.x) << etape << " " << i;
      EXPECT_EQ(vue.marques_dessinees()[i].y, p.y) << etape << " " << i;
    }
  };
  verifier("first");
  vue.carte().offset_x += 30;
  vue.carte().offset_y -= 20;
  verifier("view scrolled");
  marques.liste[1].position = vue.carte().pixel_vers_geo(250, 120);
  verifier("mark moved");
  std::swap(marques.liste[0], marques.liste[1]);
  verifier("order changed");
}

TEST_F(MarquesTest, TurnedIconsAreKeptPerWholeDegree) {
  IconesMarques icones(inst.dossier());
  const Vignette& a = icones.vignette(".\\icon\\warpa.bmp", 90);
  EXPECT_EQ(&icones.vignette(".\\icon\\warpa.bmp", 90), &a);
  EXPECT_EQ(&icones.vignette(".\\icon\\warpa.bmp", 450), &a);
  EXPECT_NE(&icones.vignette(".\\icon\\warpa.bmp", 91), &a);
  EXPECT_EQ(&icones.vignette(".\\icon\\warpa.bmp", 0), &icones.vignette(".\\icon\\warpa.bmp", -1));
}

// A picture with opaque, translucent and transparent pixels in every row.
QImage motif() {
  QImage image(21, 13, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0, 0, 0), 1.3));
  p.setBrush(QColor(200, 40, 90, 140));
  p.drawEllipse(QRectF(1.5, 0.5, 17.0, 11.0));
  p.fillRect(QRect(9, 3, 3, 3), QColor(10, 250, 30));
  p.end();
  return image;
}

// Black antialiased text, kept as alpha alone.
QImage texte_noir() {
  QImage image(60, 18, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(0, 0, 0));
  p.drawText(QPoint(0, 13), QStringLiteral("MMSI 2270"));
  p.fillRect(QRect(50, 2, 9, 3), QColor(0, 0, 0));
  return image;
}

TEST(Tampon, StampsWhatThePainterWouldDrawClippedToTheImage) {
  if (QApplication::instance() == nullptr) new QApplication(argc_, argv_);
  std::mt19937 g(7);
  for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
  for (const Vignette& v : {Vignette(motif(), -10, -6), Vignette(texte_noir(), 8, -20)}) {
    QImage fond(64, 48, format);
    for (int y = 0; y < fond.height(); ++y) {
      for (int x = 0; x < fond.width(); ++x) fond.setPixel(x, y, qRgb(g() % 256, g() % 256, g() % 256));
    }
    // Inside, across each edge and corner, and wholly outside.
    const std::pair<int, int> points[] = {{30, 20}, {3, 20}, {60, 20}, {30, 2},  {30, 45},
                                          {1, 1},   {63, 47}, {-30, 20}, {30, 80}, {31, 21}};
    for (const auto& [x, y] : points) {
      QImage attendue = fond.copy();
      {
        QPainter p(&attendue);
        p.drawImage(QPoint(x + v.dx(), y + v.dy()), v.image());
      }
      QImage obtenue = fond.copy();
      {
        QPainter p(&obtenue);
        Tampon t(p, obtenue);
        t.poser(v, x, y);
      }
      EXPECT_EQ(obtenue, attendue) << "format " << format << " at " << x << "," << y;
    }
  }
}

TEST(Tampon, GoesThroughThePainterWhenItClips) {
  if (QApplication::instance() == nullptr) new QApplication(argc_, argv_);
  const Vignette v(motif(), 0, 0);
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  QImage attendue = image.copy();
  {
    QPainter p(&attendue);
    p.setClipRect(QRect(0, 0, 8, 30));
    p.drawImage(QPoint(2, 2), v.image());
  }
  {
    QPainter p(&image);
    p.setClipRect(QRect(0, 0, 8, 30));
    Tampon t(p, image);
    t.poser(v, 2, 2);
  }
  EXPECT_EQ(image, attendue);
  EXPECT_EQ(image.pixel(15, 8), qRgb(255, 255, 255));  // the clip held
}

}  // namespace
}  // namespace corvel::alvo::charts
