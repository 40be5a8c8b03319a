// The window "Alvo GRIB": what it shows of the file written, a refused file
// leaving the table and the labels as they were, the time step chosen in its
// list, and its close button ending the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <QTest>

#include <cstdlib>

#include "fixtures_grib.hpp"
#include "grib/ui/fenetre_grib.hpp"
#include "platform/table.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

TEST(FenetreGrib, FichierEcheanceValiditePointsPuisRefusSansChangement) {
  TempDir dir;
  int ecrits = 0;
  int fins = 0;
  ui::FenetreGrib f(dir.path(), [&] { ++ecrits; });
  f.fin = [&] { ++fins; };
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Alvo GRIB"));
  f.show();
  ASSERT_TRUE(f.ouvrir(donnee("gfs_10m_uv_2p5deg.grib2")));
  EXPECT_EQ(ecrits, 1);
  EXPECT_EQ(f.etiquette_fichier->text(), QStringLiteral("gfs_10m_uv_2p5deg.grib2"));
  EXPECT_EQ(f.echeance->currentText(), QStringLiteral("120 h"));
  EXPECT_EQ(f.etiquette_validite->text(), QStringLiteral("2011-01-15 12:00 UTC"));
  EXPECT_EQ(f.etiquette_points->text(), QStringLiteral("10512"));
  if (const char* d = std::getenv("CORVEL_CAPTURES_DIR")) {
    QTest::qWait(50);
    f.grab().save(QString::fromLocal8Bit(d) + QStringLiteral("/alvogrib.png"));
  }
  const std::string avant = lire(dir.path() / "gribdata.db");
  EXPECT_FALSE(f.ouvrir(donnee("regular_gg_sfc.grib")));
  EXPECT_EQ(ecrits, 1);
  EXPECT_TRUE(f.erreur().contains(QStringLiteral("Pas de vent à 10 m")));
  EXPECT_TRUE(f.etat->text().contains(QStringLiteral("10u (surface 0, regular_gg 192x96)")));
  EXPECT_EQ(f.etiquette_fichier->text(), QStringLiteral("gfs_10m_uv_2p5deg.grib2"));
  EXPECT_EQ(lire(dir.path() / "gribdata.db"), avant);
  // The close button (a close event from the window system) ends the
  // program, as WM_CLOSE's terminer() does.
  EXPECT_EQ(fins, 0);
  ASSERT_TRUE(f.windowHandle());
  f.windowHandle()->close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(fins, 1);
  f.show();
  f.terminer();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(fins, 2);
}

TEST(FenetreGrib, LaListeDesEcheancesChoisitLeChamp) {
  TempDir dir;
  const auto plus6 = dir.path() / "plus6.grib2";
  const auto deux = dir.path() / "deux.grib2";
  // The second step's wind doubled, to tell the two fields apart.
  outil("grib_set", {"-s", "forecastTime=126,scaleValuesBy=2", donnee("gfs_10m_uv_2p5deg.grib2").string(), plus6.string()});
  concatener({donnee("gfs_10m_uv_2p5deg.grib2"), plus6}, deux);
  int ecrits = 0;
  ui::FenetreGrib f(dir.path(), [&] { ++ecrits; });
  ASSERT_TRUE(f.ouvrir(deux));
  ASSERT_EQ(f.echeance->count(), 2);
  const auto vitesse_max = [&] {
    auto t = platform::Table::open(dir.path() / "gribdata.db");
    double m = 0;
    for (t.first(); !t.eof(); t.next()) m = std::max(m, t.as_float("Vitesse"));
    return m;
  };
  const double v120 = vitesse_max();
  f.echeance->setCurrentIndex(1);
  EXPECT_EQ(ecrits, 2);
  EXPECT_EQ(f.etiquette_validite->text(), QStringLiteral("2011-01-15 18:00 UTC"));
  EXPECT_NEAR(vitesse_max(), 2 * v120, 1e-3);
}

}  // namespace
}  // namespace corvel::grib::test
