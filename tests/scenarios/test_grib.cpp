// GRIB wind as the skipper reaches it: "Fichiers GRIB" in the chart menu and
// in the magnifier's menu kept in one state, the viewer AlvoGrib started from
// the installation and closed with the last item; the viewer's new field
// (1324) drawn as arrows on the chart, "Fixer vent GRIB" taking the wind of
// the nearest grid point and taking it again on the next 1324.
// With CORVEL_CAPTURES_DIR set, the chart with its arrows is pictured there.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "alvo/loupe/ui/tloupe.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "attente.hpp"
#include "platform/bus_client.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

const fs::path kGfs = fs::path(CORVEL_SHARED_DATA) / "grib" / "gfs_10m_uv_2p5deg.grib2";

QAction* item(QMenu* menu) {
  for (auto* a : menu->actions())
    if (a->text() == QStringLiteral("Fichiers GRIB")) return a;
  throw std::runtime_error("pas d'item Fichiers GRIB");
}

alvo::loupe::ui::TLoupe& loupe() {
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<alvo::loupe::ui::TLoupe*>(w)) return *t;
  throw std::runtime_error("pas de loupe");
}

QAction* action(QWidget& w, const char* nom) {
  auto* a = w.findChild<QAction*>(QLatin1String(nom));
  if (!a) throw std::runtime_error(std::string("pas d'action ") + nom);
  return a;
}

std::string sortie(const QString& programme, const QStringList& args) {
  QProcess p;
  p.start(programme, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) throw std::runtime_error(p.readAllStandardError().toStdString());
  return p.readAllStandardOutput().toStdString();
}

// The wind of the GFS point nearest to `p`, from ecCodes' own listing: speed
// in knots and the direction it comes from.
shared::t_vecteur vent_attendu(const fs::path& grib, const shared::t_position& p, double facteur = 1.0) {
  auto liste = [&](const char* court) {
    std::istringstream s(sortie(QStringLiteral("grib_get_data"),
                                {QStringLiteral("-F"), QStringLiteral("%.17g"), QStringLiteral("-w"),
                                 QStringLiteral("shortName=") + QLatin1String(court), QString::fromStdString(grib.string())}));
    std::vector<std::array<double, 3>> v;
    std::string ligne;
    while (std::getline(s, ligne)) {
      std::array<double, 3> a{};
      if (std::istringstream(ligne) >> a[0] >> a[1] >> a[2]) v.push_back(a);
    }
    return v;
  };
  const auto u = liste("10u");
  const auto v = liste("10v");
  const double rad = std::acos(-1.0) / 180;
  std::size_t meilleur = 0;
  double d_min = 1e9;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const double dlat = (u[i][0] - p.latitude) * rad;
    const double dlon = (u[i][1] - p.longitude) * rad;
    const double h = std::pow(std::sin(dlat / 2), 2) +
                     std::cos(p.latitude * rad) * std::cos(u[i][0] * rad) * std::pow(std::sin(dlon / 2), 2);
    if (h < d_min) {
      d_min = h;
      meilleur = i;
    }
  }
  const double k = 3600.0 / 1852.0 * facteur;
  const double est = u[meilleur][2] * k, nord = v[meilleur][2] * k;
  double vient_de = std::atan2(-est, -nord) / rad;
  if (vient_de <= 0) vient_de += 360;
  return {std::hypot(est, nord), vient_de};
}

// Every viewer of the build running in `dossier` (where alvo_exe starts it).
int visionneuses(const fs::path& dossier) {
  std::error_code ec;
  const fs::path exe = fs::canonical(fs::path(CORVEL_BIN_DIR) / "AlvoGrib", ec);
  const fs::path cwd = fs::canonical(dossier, ec);
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    if (e.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(e.path() / "exe", ec) == exe && !ec && fs::read_symlink(e.path() / "cwd", ec) == cwd && !ec) ++n;
  }
  return n;
}

class Tx25Grib : public Scenario {
 protected:
  // The viewer installed in the data directory, where alvo_exe starts it.
  void installer_visionneuse() { fs::create_symlink(fs::path(CORVEL_BIN_DIR) / "AlvoGrib", donnees_ / "AlvoGrib"); }
  QProcessEnvironment env() const {
    auto e = inst_.environnement();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return e;
  }
  void TearDown() override {
    platform::post_message("Alvo GRIB", platform::WM_CLOSE);
    support::attendre([&] { return !support::pid_programme("AlvoGrib", donnees_); });
    Scenario::TearDown();
  }
};

TEST_F(Tx25Grib, TheItemsMoveTogetherAndStartAndCloseTheViewer) {
  installer_visionneuse();
  ouvrir();
  auto* carte = item(s().interaction().menus().carte);
  auto* dans_loupe = item(loupe().menu);
  EXPECT_FALSE(carte->isChecked());
  EXPECT_FALSE(dans_loupe->isChecked());
  // The chart's, the magnifier's and the vector pane's items.
  ASSERT_EQ(s().grib().items().size(), 3u);
  carte->trigger();
  for (const auto& a : s().grib().items()) EXPECT_TRUE(a->isChecked()) << a->parent()->objectName().toStdString();
  EXPECT_TRUE(dans_loupe->isChecked());
  ASSERT_TRUE(support::attendre([] { return platform::find_window("Alvo GRIB"); }));
  const auto pid = support::pid_programme("AlvoGrib", donnees_);
  ASSERT_TRUE(pid);
  // No field yet: nothing drawn, nothing broken; redraws do not start a second viewer.
  s().redessiner();
  s().redessiner();
  EXPECT_EQ(s().grib().fleches_dessinees(), 0);
  EXPECT_EQ(support::pid_programme("AlvoGrib", donnees_), pid);
  // Unticked in the magnifier: every item goes, and the viewer with them.
  dans_loupe->trigger();
  for (const auto& a : s().grib().items()) EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(support::attendre([&] { return !support::pid_programme("AlvoGrib", donnees_); }));
  EXPECT_FALSE(platform::find_window("Alvo GRIB"));
}

TEST_F(Tx25Grib, OneViewerPerTickNoneFromRedrawsNoneLeftAfterTheSuiteCloses) {
  installer_visionneuse();
  ouvrir();
  auto* carte = item(s().interaction().menus().carte);
  action(s().fenetre(), "Loupe")->trigger();  // the magnifier draws the arrows too
  const auto redessiner = [&] {
    for (int i = 0; i < 5; ++i) {
      s().redessiner();
      loupe().redessiner();
    }
  };
  // A viewer the skipper opened himself is the one ticking finds.
  support::Programme ouverte("AlvoGrib", env(), donnees_, donnees_ / "alvogrib_erreurs.txt");
  ASSERT_TRUE(ouverte.demarrer({}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window("Alvo GRIB"); }));
  carte->trigger();
  EXPECT_EQ(visionneuses(donnees_), 1);
  // Closed (its close box does what WM_CLOSE does) while the arrows stay
  // ticked: the redraws draw them and start no other viewer.
  ASSERT_TRUE(platform::post_message("Alvo GRIB", platform::WM_CLOSE));
  ASSERT_TRUE(ouverte.attendre_fin(20000));
  redessiner();
  EXPECT_TRUE(carte->isChecked());
  EXPECT_EQ(visionneuses(donnees_), 0);
  // Unticked and ticked again: exactly one viewer, whatever the redraws.
  carte->trigger();
  carte->trigger();
  ASSERT_TRUE(support::attendre([] { return platform::find_window("Alvo GRIB"); }));
  const auto pid = support::pid_programme("AlvoGrib", donnees_);
  redessiner();
  EXPECT_EQ(visionneuses(donnees_), 1);
  EXPECT_EQ(support::pid_programme("AlvoGrib", donnees_), pid);
  // alvo_exe closes, redrawing on its way out: none is left.
  s().fenetre().close();
  for (int i = 0; i < 3; ++i) s().redessiner();
  session_.reset();
  EXPECT_TRUE(support::attendre([&] { return visionneuses(donnees_) == 0; }));
  EXPECT_FALSE(platform::find_window("Alvo GRIB"));
}

TEST_F(Tx25Grib, TheViewersFieldIsDrawnAndGivesTheShipsTrueWind) {
  // Far from the demo's charts: the world map, where the 2.5° grid shows.
  const shared::t_position ici{11.0, -31.0};
  position_depart(ici);
  ouvrir();
  auto* carte = item(s().interaction().menus().carte);
  carte->trigger();  // no viewer installed: nothing starts, nothing drawn
  EXPECT_EQ(s().grib().fleches_dessinees(), 0);
  // The viewer opens the GFS file: it writes gribdata.db and posts 1324.
  support::Programme grib("AlvoGrib", env(), donnees_, donnees_ / "alvogrib_erreurs.txt");
  ASSERT_TRUE(grib.demarrer({QString::fromStdString(kGfs.string())}));
  ASSERT_TRUE(support::attendre([&] { return s().grib().fleches_dessinees() > 0; })) << grib.erreurs();
  EXPECT_TRUE(fs::exists(donnees_ / "gribdata.db"));
  const int dessinees = s().grib().fleches_dessinees();
  EXPECT_GT(dessinees, 100);
  // An arrow starts at the grid point 10° N 30° W.
  const auto px = s().vue().carte().geo_vers_pixel({10.0, -30.0}, false);
  ASSERT_TRUE(px.dans_vue);
  EXPECT_GT(pixels_changes(s().vue().image(), s().vue().image_propre(), QPoint(px.x, px.y), 2), 0);
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    // Closer in, where the arrows can be read.
    for (int i = 0; i < 2; ++i) s().zoom_molette(true);
    s().redessiner();
    QTest::qWait(100);
    s().fenetre().grab().save(QString::fromLocal8Bit(dossier) + QStringLiteral("/grib_fleches.png"));
  }

  // "Fixer vent GRIB" (the viewer's window exists): the nearest point's wind.
  auto* fixer = action(s().fenetre(), "Fixer_vent_grib");
  fixer->trigger();
  ASSERT_TRUE(fixer->isChecked());
  const auto attendu = vent_attendu(kGfs, ici);
  EXPECT_NEAR(s().navire().vent_reel.longueur, attendu.longueur, 1e-6);
  EXPECT_NEAR(s().navire().vent_reel.direction, attendu.direction, 1e-6);

  // A new field (the same wind doubled) and 1324: the wind is taken again.
  const fs::path double_ = donnees_ / "gfs_double.grib2";
  sortie(QStringLiteral("grib_set"), {QStringLiteral("-s"), QStringLiteral("scaleValuesBy=2"),
                                      QString::fromStdString(kGfs.string()), QString::fromStdString(double_.string())});
  QProcess alvoctl;
  alvoctl.setWorkingDirectory(QString::fromStdString(donnees_.string()));
  alvoctl.start(QString::fromStdString((fs::path(CORVEL_BIN_DIR) / "alvoctl").string()),
                {QStringLiteral("grib"), QString::fromStdString(double_.string())});
  ASSERT_TRUE(alvoctl.waitForFinished(60000));
  ASSERT_EQ(alvoctl.exitCode(), 0) << alvoctl.readAllStandardError().toStdString();
  ASSERT_TRUE(platform::post_message("alvo_exe", 1324));
  const double avant = s().navire().vent_reel.longueur;
  ASSERT_TRUE(support::attendre([&] { return s().navire().vent_reel.longueur > avant * 1.5; }));
  EXPECT_TRUE(fixer->isChecked());
  const auto double_attendu = vent_attendu(kGfs, ici, 2.0);
  EXPECT_NEAR(s().navire().vent_reel.longueur, double_attendu.longueur, 1e-4);
  EXPECT_NEAR(s().navire().vent_reel.direction, double_attendu.direction, 1e-4);

  // The magnifier draws the arrows too; unticked there, they leave it and the
  // chart, and the viewer is told to close.
  action(s().fenetre(), "Loupe")->trigger();
  auto& l = loupe();
  ASSERT_TRUE(l.isVisible());
  const QImage avec = l.image();
  auto* dans_loupe = item(l.menu);
  ASSERT_TRUE(dans_loupe->isChecked());
  dans_loupe->trigger();
  EXPECT_FALSE(carte->isChecked());
  EXPECT_NE(l.image(), avec);
  EXPECT_EQ(s().grib().fleches_dessinees(), 0);
  EXPECT_TRUE(grib.attendre_fin(20000));
}

TEST_F(Tx25Grib, NoWindFarOffTheGrid) {
  // A field of a few points around 10° N 30° W; the ship at Gâvres is
  // thousands of miles away: "Fixer vent GRIB" leaves the wind as it was.
  ouvrir();
  const fs::path petit = donnees_ / "petit.grib2";
  sortie(QStringLiteral("grib_copy"), {QStringLiteral("-w"), QStringLiteral("shortName=10u/10v"),
                                       QString::fromStdString(kGfs.string()), QString::fromStdString(petit.string())});
  QProcess alvoctl;
  alvoctl.setWorkingDirectory(QString::fromStdString(donnees_.string()));
  alvoctl.start(QString::fromStdString((fs::path(CORVEL_BIN_DIR) / "alvoctl").string()),
                {QStringLiteral("grib"), QString::fromStdString(petit.string())});
  ASSERT_TRUE(alvoctl.waitForFinished(60000));
  ASSERT_EQ(alvoctl.exitCode(), 0);
  // Only the rows near 10° N 30° W kept.
  {
    auto t = platform::Table::open(donnees_ / "gribdata.db");
    for (t.first(); !t.eof();) {
      if (std::fabs(t.as_float("Latitude") - 10) > 3 || std::fabs(t.as_float("Longitude") + 30) > 3) t.remove();
      else t.next();
    }
    ASSERT_EQ(t.record_count(), 9);
  }
  support::Programme grib("AlvoGrib", env(), donnees_, donnees_ / "alvogrib_erreurs.txt");
  ASSERT_TRUE(grib.demarrer({}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window("Alvo GRIB"); }));
  const auto avant = s().navire().vent_reel;
  action(s().fenetre(), "Fixer_vent_grib")->trigger();
  EXPECT_EQ(s().navire().vent_reel.longueur, avant.longueur);
  EXPECT_EQ(s().navire().vent_reel.direction, avant.direction);
}

}  // namespace
}  // namespace corvel::scenarios
