// The drawing: palette, layers, coverage, no data. Frames go to
// $CORVEL_CAPTURES_DIR when it is set, to be looked at.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include <QGuiApplication>

#include "qt_application.hpp"
#include "moteur_commun.hpp"

namespace ce = corvel::chartengine;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

namespace {

constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;

void garder(const QImage& image, const char* nom) {
  if (const char* d = std::getenv("CORVEL_CAPTURES_DIR")) image.save(QString(d) + "/" + nom + ".png");
}

bool rougeatre(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

int compter(const QImage& image, const QRect& zone, bool (*test)(QRgb)) {
  int n = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x)
      if (image.rect().contains(x, y) && test(image.pixel(x, y))) ++n;
  return n;
}

QPoint pixel_de(const ce::Moteur& m, double lat, double lon) {
  const auto e = m.mercator_vers_ecran(ce::degres_vers_mercator(lat, lon));
  return QPoint(static_cast<int>(e.x()), m.vue().hauteur() - static_cast<int>(e.y()));
}

}  // namespace

TEST(Dessin, BoueeRougeEtCoucheBalises) {
  auto m = corvel::test::moteur_sur(kBoueeLat, kBoueeLon, 8, 640, 480);
  ASSERT_NE(m, nullptr);
  const QImage avec = m->dessiner();
  garder(avec, "us4md81m_niveau_E");
  const QPoint b = pixel_de(*m, kBoueeLat, kBoueeLon);
  const QRect autour(b.x() - 8, b.y() - 16, 17, 18);
  EXPECT_GT(compter(avec, autour, rougeatre), 10);
  m->reglages().couches[static_cast<std::size_t>(ce::Couche::balises)] = 0;
  m->reglages().couches[static_cast<std::size_t>(ce::Couche::feux)] = 0;
  const QImage sans = m->dessiner();
  garder(sans, "us4md81m_couches_off");
  EXPECT_EQ(compter(sans, autour, rougeatre), 0);
}

TEST(Dessin, TeintesDeProfondeurEtSansDonnees) {
  auto m = corvel::test::moteur_sur(38.7, -76.4, 6, 800, 600);
  ASSERT_NE(m, nullptr);
  const QImage image = m->dessiner();
  garder(image, "us4md81m_niveau_C");
  // Deep water (DEPARE 5.4-9.1 near the buoy is below the 10 m safety contour).
  auto p = corvel::test::moteur_sur(kBoueeLat, kBoueeLon - 0.004, 9, 64, 64);
  const QImage eau = p->dessiner();
  const QRgb centre = eau.pixel(32, 32);
  EXPECT_EQ(QColor(centre), QColor(152, 197, 242)) << "5.4 m lies between 2 m and the safety contour";
  p->reglages().profondeur_reference = 5;
  const QRgb centre5 = p->dessiner().pixel(32, 32);
  EXPECT_EQ(QColor(centre5), QColor(186, 213, 225)) << "deeper than a 5 m safety contour";
  // No cell at 0 N 0 E: the whole picture is no-data grey.
  auto vide = corvel::test::moteur_sur(0, 0, 7, 64, 64);
  vide->reglages().couches[static_cast<std::size_t>(ce::Couche::grille)] = 0;
  const QImage gris = vide->dessiner();
  garder(gris, "sans_donnees");
  EXPECT_EQ(QColor(gris.pixel(5, 5)), QColor(190, 190, 190));
  EXPECT_EQ(QColor(gris.pixel(60, 60)), QColor(190, 190, 190));
}

TEST(Dessin, PerspectiveEtAutresCellules) {
  auto m = corvel::test::moteur_sur(kBoueeLat, kBoueeLon, 7, 640, 480);
  const QImage plat = m->dessiner();
  garder(plat, "us4md81m_niveau_D");
  m->regler_rotation(60);
  m->regler_perspective(true);
  const QImage incline = m->dessiner();
  garder(incline, "us4md81m_perspective");
  EXPECT_NE(plat, incline);
  auto ak = corvel::test::moteur_sur(70.0, -155.0, 4, 800, 600);
  ak->reglages().couches[static_cast<std::size_t>(ce::Couche::grille)] = 0;
  const QImage alaska = ak->dessiner();
  garder(alaska, "us1ak90m");
  EXPECT_EQ(compter(alaska, alaska.rect(), [](QRgb c) { return QColor(c) == QColor(190, 190, 190); }), 0)
      << "the overview cell covers the whole picture";
}

TEST(Dessin, EpaveMiseAJourDessinee) {
  // The wreck of update 3, 11.9 m: its hull symbol and its depth in black at the centre.
  auto m = corvel::test::moteur_sur(38.8209314, -76.4231774, 9, 200, 200);
  m->reglages().couches[static_cast<std::size_t>(ce::Couche::grille)] = 0;
  const QImage image = m->dessiner();
  garder(image, "us4md81m_epave");
  const int noirs = compter(image, QRect(90, 94, 21, 13), [](QRgb c) { return qGray(c) < 110; });
  EXPECT_GT(noirs, 12);
  auto sans = corvel::test::moteur_sur(38.8209314, -76.4231774 + 0.01, 9, 200, 200);
  sans->reglages().couches[static_cast<std::size_t>(ce::Couche::grille)] = 0;
  EXPECT_LT(compter(sans->dessiner(), QRect(90, 94, 21, 13), [](QRgb c) { return qGray(c) < 110; }), noirs);
}
