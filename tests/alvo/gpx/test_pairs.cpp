// Other GPX programs against ours: python3-gpxpy and gpsbabel read what we
// export (names, order, positions), and we import what gpsbabel writes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "alvo/gpx/export_gpx.hpp"
#include "alvo/gpx/import_gpx.hpp"
#include "alvo/routes/course.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/csv.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::gpx {
namespace {

// code stays -1 when the program did not start or did not exit normally.
struct Sortie {
  int code = -1;
  std::string texte, erreurs;
};

// Waits up to 10 s for the start and 120 s for the end, then reads whatever stdout and stderr
// hold.
Sortie lancer(const QString& programme, const QStringList& args) {
  QProcess p;
  p.start(programme, args);
  Sortie s;
  // If the program never started, the -1 code makes the caller's ASSERT on the code fail with
  // empty error text.
  if (!p.waitForStarted(10000)) return s;
  p.waitForFinished(120000);
  // A crash is reported as -1, so it cannot pass for exit code 0.
  s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.texte = p.readAllStandardOutput().toStdString();
  s.erreurs = p.readAllStandardError().toStdString();
  return s;
}

// Availability is only a check that the path exists; the tests skip when it is missing.
bool disponible(const char* chemin) { return std::filesystem::exists(chemin); }

struct Point {
  std::string nom;
  double lat, lon;
};

// A route of the installation, and marks with names that need escaping.
class Echange : public ::testing::Test {
 protected:
  // The marks include &, < and > in a name, accented letters, longitudes near ±180 and a tiny
  // latitude. A targets-layer mark is added that must not be exported. The route Traversée visits
  // Sud twice.
  void SetUp() override {
    const std::vector<Point> points = {{"Entrée Gâvres", 47.7018, -3.3555},
                                       {"Port-Tudy & <Groix>", 47.645234567891, -3.452},
                                       {"Sud", -45.123456789, 179.9999999},
                                       {"Ouest", 0.0000001, -179.123456789}};
    // No icon, index -1, layer 1.
    for (const auto& p : points) marques_.ecrire_marque(p.nom, "", -1, 1, {p.lat, p.lon}, "");
    marques_.ecrire_marque("Cible", "", -1, navdata::kCalqueCibles, {1, 1}, "");
    auto t = platform::Table::open_or_create(dir_.path() / "bd" / "routes.db", routes::schema_routes());
    const std::vector<std::string> route = {"Sud", "Entrée Gâvres", "Port-Tudy & <Groix>", "Sud"};
    for (std::size_t i = 0; i < route.size(); ++i) {
      t.append();
      t.set_string("nom", "Traversée");
      t.set_string("nom_court", route[i]);
      t.set_float("index", static_cast<double>(i));
      t.post();
    }
    fichier_ = dir_.path() / "export.gpx";
    ecrire_fichier_gpx(fichier_, document_export(marques_, hors_cibles, {"Traversée"}));
    // What we wrote, in the order written: the marks by name, then the route.
    for (const auto& m : marques_.toutes())
      if (m.calque != navdata::kCalqueCibles) marques_attendues_.push_back({m.nom, m.position.latitude, m.position.longitude});
    // Expected positions are read back from the store, not copied from the literals above, so
    // comparisons use what was actually stored.
    for (const auto& n : route) {
      const auto m = marques_.lire(n);
      route_attendue_.push_back({n, m->position.latitude, m->position.longitude});
    }
  }

  // Compares element by element, so the names and their order must both match, and each coordinate
  // must fall within the tolerance.
  static void comparer(const std::vector<Point>& lus, const std::vector<Point>& attendus, double tolerance) {
    ASSERT_EQ(lus.size(), attendus.size());
    for (std::size_t i = 0; i < lus.size(); ++i) {
      EXPECT_EQ(lus[i].nom, attendus[i].nom) << i;
      EXPECT_NEAR(lus[i].lat, attendus[i].lat, tolerance) << lus[i].nom;
      EXPECT_NEAR(lus[i].lon, attendus[i].lon, tolerance) << lus[i].nom;
    }
  }

  // dir_ comes before marques_ because marques_ is built from dir_.path().
  TempDir dir_;
  navdata::Marques marques_{dir_.path()};
  std::filesystem::path fichier_;
  std::vector<Point> marques_attendues_, route_attendue_;
};

TEST_F(Echange, GpxpyReadsOurExport) {
  if (!disponible("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 missing";
  // The script prints one tab-separated line for each waypoint (W), each route (R) and each route
  // point (P). %r gives the full repr of each float.
  const char* script =
      "import sys, gpxpy\n"
      "g = gpxpy.parse(open(sys.argv[1], encoding='utf-8'))\n"
      "for w in g.waypoints: print('W\\t%s\\t%r\\t%r' % (w.name, w.latitude, w.longitude))\n"
      "for r in g.routes:\n"
      "  print('R\\t%s' % r.name)\n"
      "  for p in r.points: print('P\\t%s\\t%r\\t%r' % (p.name, p.latitude, p.longitude))\n";
  const auto s = lancer("/usr/bin/python3", {"-c", script, QString::fromStdString(fichier_.string())});
  // A missing gpxpy module skips the test instead of failing it.
  if (s.erreurs.find("No module named 'gpxpy'") != std::string::npos) GTEST_SKIP() << "python3-gpxpy missing";
  ASSERT_EQ(s.code, 0) << s.erreurs;
  std::vector<Point> marques, route;
  std::vector<std::string> routes;
  std::istringstream lignes(s.texte);
  // Splits each line on tabs. W lines fill the marks, P lines fill the route, and R lines collect
  // the route names.
  for (std::string l; std::getline(lignes, l);) {
    std::vector<std::string> f;
    std::istringstream champs(l);
    for (std::string c; std::getline(champs, c, '\t');) f.push_back(c);
    if (f.at(0) == "R") routes.push_back(f.at(1));
    if (f.at(0) == "W" || f.at(0) == "P")
      (f[0] == "W" ? marques : route).push_back({f.at(1), std::strtod(f.at(2).c_str(), nullptr), std::strtod(f.at(3).c_str(), nullptr)});
  }
  comparer(marques, marques_attendues_, 1e-7);
  EXPECT_EQ(routes, std::vector<std::string>{"Traversée"});
  comparer(route, route_attendue_, 1e-7);
}

// Finds the Name, Latitude and Longitude columns by the header row and throws if one is absent.
// Rows too short to hold the name column, such as a blank line, are skipped.
std::vector<Point> unicsv(const std::string& texte) {
  const auto lignes = platform::csv::parse(texte);
  std::vector<Point> v;
  if (lignes.empty()) return v;
  const auto& entete = lignes[0];
  const auto colonne = [&](const char* nom) {
    const auto it = std::find(entete.begin(), entete.end(), nom);
    if (it == entete.end()) throw std::runtime_error(std::string("no column ") + nom);
    return static_cast<std::size_t>(it - entete.begin());
  };
  const auto n = colonne("Name"), la = colonne("Latitude"), lo = colonne("Longitude");
  for (std::size_t i = 1; i < lignes.size(); ++i)
    if (lignes[i].size() > n) v.push_back({lignes[i][n], std::strtod(lignes[i][la].c_str(), nullptr), std::strtod(lignes[i][lo].c_str(), nullptr)});
  return v;
}

TEST_F(Echange, GpsbabelReadsOurWaypointsAndRoute) {
  if (!disponible("/usr/bin/gpsbabel")) GTEST_SKIP() << "gpsbabel missing";
  const QString f = QString::fromStdString(fichier_.string());
  // The first call converts the waypoints to CSV on stdout; -r below selects the routes instead.
  const auto w = lancer("/usr/bin/gpsbabel", {"-i", "gpx", "-f", f, "-o", "unicsv", "-F", "-"});
  ASSERT_EQ(w.code, 0) << w.erreurs;
  // The tolerance is 1e-6 here, looser than the 1e-7 used with gpxpy.
  comparer(unicsv(w.texte), marques_attendues_, 1e-6);
  const auto r = lancer("/usr/bin/gpsbabel", {"-r", "-i", "gpx", "-f", f, "-o", "unicsv", "-F", "-"});
  ASSERT_EQ(r.code, 0) << r.erreurs;
  comparer(unicsv(r.texte), route_attendue_, 1e-6);
}

// Two GPX files are made from one CSV: one with the waypoints, and one where the transform turns
// the waypoints into a route and deletes them.
TEST(ImportDeGpsbabel, WaypointsAndARouteWrittenByGpsbabelAreImported) {
  if (!disponible("/usr/bin/gpsbabel")) GTEST_SKIP() << "gpsbabel missing";
  TempDir dir;
  const auto csv = dir.write("in.csv",
                             "name,lat,lon,desc\n"
                             "Alpha,47.5,-3.25,Un point\n"
                             "Brême é,47.123456789,-3.987654321,x\n"
                             "Cap,-12.5,179.9999999,\n");
  const QString entree = QString::fromStdString(csv.string());
  const QString points = QString::fromStdString((dir.path() / "points.gpx").string());
  const QString route = QString::fromStdString((dir.path() / "route.gpx").string());
  auto s = lancer("/usr/bin/gpsbabel", {"-i", "unicsv", "-f", entree, "-o", "gpx,gpxver=1.1", "-F", points});
  ASSERT_EQ(s.code, 0) << s.erreurs;
  s = lancer("/usr/bin/gpsbabel",
             {"-i", "unicsv", "-f", entree, "-x", "transform,rte=wpt,del", "-o", "gpx,gpxver=1.1", "-F", route});
  ASSERT_EQ(s.code, 0) << s.erreurs;

  // A fresh store in the same folder: the first import creates the three marks.
  navdata::Marques marques(dir.path());
  const auto r1 = importer_fichier_gpx(points.toStdString(), marques);
  EXPECT_TRUE(r1.complet()) << r1.texte();
  EXPECT_EQ(r1.marques, 3);
  const auto b = marques.lire("Brême é");
  ASSERT_TRUE(b);
  // Nine decimals survive the converter and the import to within 1e-9.
  EXPECT_NEAR(b->position.latitude, 47.123456789, 1e-9);
  EXPECT_NEAR(b->position.longitude, -3.987654321, 1e-9);
  EXPECT_EQ(b->informations, "x");
  // The route's points are the marks just imported: reused, not copied.
  const auto r2 = importer_fichier_gpx(route.toStdString(), marques);
  EXPECT_TRUE(r2.complet()) << r2.texte();
  // Every route point matches a mark just imported, so no mark is created.
  EXPECT_EQ(r2.marques, 0);
  EXPECT_EQ(r2.routes, 1);
  routes::t_course c;
  std::string statut;
  // In this store, which held no route before, the imported route is stored as R1.
  ASSERT_TRUE(routes::RoutesStockees(marques).charger_route(c, "R1", statut)) << statut;
  EXPECT_EQ(c.noms(), (std::vector<std::string>{"Alpha", "Brême é", "Cap"}));
}

}  // namespace
}  // namespace corvel::alvo::gpx
