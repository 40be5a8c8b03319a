// alvoctl enc: the cells' list, the server's drawing with its world file, the
// object texts at a point.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <cmath>
#include <fstream>
#include <sstream>

#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace {

// Registered during static initialisation, so gtest sets this environment up before the first
// test.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

const std::string kS57 = std::string(CORVEL_SHARED_DATA) + "/charts/s57";

struct Sortie {
  int code = -1;
  std::string texte;
};

// Runs `alvoctl enc` with the arguments and waits up to 120 s. The code is -1 unless the process
// exited normally, and only standard output is kept.
Sortie alvoctl(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), QStringList{"enc"} + arguments);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString()};
}

}  // namespace

TEST(Enc, CellulesUneLigneParCellule) {
  const auto s = alvoctl({"cellules", QString::fromStdString(kS57)});
  ASSERT_EQ(s.code, 0);
  // One tab-separated line per cell. US4MD81M's full line is checked; the other two cells only by
  // their first fields.
  EXPECT_NE(s.texte.find("US4MD81M\t31\t3\t2025-09-23\t2025-07-22\t1:80000\t38.36667 -76.58278 39.03333 -76.02961\t-\n"),
            std::string::npos)
      << s.texte;
  EXPECT_NE(s.texte.find("US1AK90M\t9\t8\t"), std::string::npos);
  EXPECT_NE(s.texte.find("US4CN21M\t3\t0\t"), std::string::npos);
}

TEST(Enc, CellulesDitLesMisesAJourNonAppliquees) {
  // Only the base file and update .002 are copied, with .001 left out.
  TempDir d;
  for (const char* ext : {".000", ".002"})
    std::filesystem::copy_file(kS57 + "/US4MD81M/US4MD81M" + ext, d.path() / (std::string("US4MD81M") + ext));
  const auto s = alvoctl({"cellules", QString::fromStdString(d.path().string())});
  ASSERT_EQ(s.code, 0);
  // In that folder the third field drops from 3 to 0, and the output names .002.
  EXPECT_NE(s.texte.find("US4MD81M\t31\t0\t"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find(".002"), std::string::npos) << s.texte;
}

TEST(Enc, ObjetsCommeLaRequeteInformation) {
  const auto s = alvoctl({"objets", QString::fromStdString(kS57), "38.9418108", "-76.4261103"});
  ASSERT_EQ(s.code, 0);
  // rfind at position 0 returns 0 only when the output starts with that text.
  EXPECT_EQ(s.texte.rfind("\n-> Buoy, lateral\n", 0), 0u);
  EXPECT_NE(s.texte.find("\n-> Depth area\nDepth range value 1: 5.400000 m\nDepth range value 2: 9.100000 m\n"),
            std::string::npos);
}

TEST(Enc, RenduAvecFichierMondeEtProjection) {
  TempDir d;
  const auto png = d.path() / "annapolis.png";
  const auto s = alvoctl({"rendu", QString::fromStdString(kS57), "38.9418108", "-76.4261103", "80000", "400", "300",
                          QString::fromStdString(png.string())});
  ASSERT_EQ(s.code, 0);
  const QImage image(QString::fromStdString(png.string()));
  EXPECT_EQ(image.size(), QSize(400, 300));
  std::ifstream pgw(d.path() / "annapolis.pgw");
  double a, b, c, e, x, y;
  // The world file's six values in order: pixel width, two rotation terms, pixel height
  // (negative), then the position of the top-left pixel's centre.
  ASSERT_TRUE(pgw >> a >> b >> c >> e >> x >> y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_NEAR(e, -a, 1e-9);
  // The picture's centre is the point asked, on the 6378388 m sphere.
  const double cx = x + (200 - 0.5) * a, cy = y + (150 - 0.5) * e;
  // Inverse spherical Mercator on the same 6378388 m radius used by the engine.
  const double lon = cx / 6378388.0 * 180 / M_PI;
  const double lat = (2 * std::atan(std::exp(cy / 6378388.0)) - M_PI / 2) * 180 / M_PI;
  EXPECT_NEAR(lon, -76.4261103, 1e-6);
  EXPECT_NEAR(lat, 38.9418108, 1e-6);
  std::ifstream prj(d.path() / "annapolis.prj");
  std::stringstream wkt;
  wkt << prj.rdbuf();
  EXPECT_NE(wkt.str().find("Mercator_1SP"), std::string::npos);
  EXPECT_NE(wkt.str().find("6378388"), std::string::npos);
}

TEST(Enc, MauvaisArgumentsSansRienEcrire) {
  TempDir d;
  const auto png = (d.path() / "x.png").string();
  // The bad sets are latitude 91, width 0, a non-numeric scale, objets without a longitude, and an
  // unknown subcommand. Each must exit with 2.
  for (const QStringList& args :
       {QStringList{"rendu", QString::fromStdString(kS57), "91", "0", "80000", "400", "300", QString::fromStdString(png)},
        QStringList{"rendu", QString::fromStdString(kS57), "38", "-76", "80000", "0", "300", QString::fromStdString(png)},
        QStringList{"rendu", QString::fromStdString(kS57), "38", "-76", "abc", "400", "300", QString::fromStdString(png)},
        QStringList{"objets", QString::fromStdString(kS57), "38"}, QStringList{"inconnu"}})
    EXPECT_EQ(alvoctl(args).code, 2) << args.join(' ').toStdString();
  // No rejected rendu wrote the picture.
  EXPECT_FALSE(std::filesystem::exists(png));
  // An unreadable folder exits with 1, not the argument error 2.
  EXPECT_EQ(alvoctl({"cellules", "/nonexistent/corvel"}).code, 1);
}
