// GPX against the tables: the waypoint rules, routes made of reused and new
// marks, files that change nothing, and export -> import -> export.
#include <gtest/gtest.h>

#include <tuple>

#include "alvo/gpx/export_gpx.hpp"
#include "alvo/gpx/import_gpx.hpp"
#include "alvo/routes/course.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::gpx {
namespace {

using platform::Table;

// Wraps a body in a GPX 1.1 root with an XML declaration. The body is inserted as raw XML.
std::string gpx(const std::string& corps) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
         corps + "</gpx>";
}

// The name and plus are inserted unescaped. plus is raw XML placed after the name (desc, sym,
// type), so callers pass text that is already valid XML, for example &amp;.
std::string wpt(const std::string& nom, const std::string& lat, const std::string& lon, const std::string& plus = "") {
  return "<wpt lat=\"" + lat + "\" lon=\"" + lon + "\"><name>" + nom + "</name>" + plus + "</wpt>";
}

// An empty name leaves out the name element entirely, which gives a route point with no name.
std::string rtept(const std::string& nom, const std::string& lat, const std::string& lon) {
  return "<rtept lat=\"" + lat + "\" lon=\"" + lon + "\">" + (nom.empty() ? "" : "<name>" + nom + "</name>") + "</rtept>";
}

// An installation: marks store, icon folder, stored routes.
class Installation {
 public:
  // Creates the icon files that imported symbols are expected to resolve to; mark1 must become
  // icon/mark1.bmp under this folder.
  Installation() {
    std::filesystem::create_directories(dir_.path() / "icon");
    dir_.write("icon/rouge.bmp", "BM");
    dir_.write("icon/mark1.bmp", "BM");
    dir_.write("icon/mark4.bmp", "BM");
  }
  navdata::Marques& marques() { return marques_; }
  const std::filesystem::path& dossier() const { return dir_.path(); }

  // Index -1 is passed through unchanged. ecrire_marque takes no virtual flag, so a virtual mark
  // is found again by Nom_court afterwards and its Virtuel field is set to 1 in a separate edit.
  void marque(const std::string& nom, shared::t_position p, int calque = 1, bool virtuel = false,
              const std::string& icone = "icon/rouge.bmp", const std::string& texte = "") {
    marques_.ecrire_marque(nom, (dir_.path() / icone).string(), -1, calque, p, texte);
    if (!virtuel) return;
    auto t = marques_.ouvrir();
    // ASSERT in a void helper only returns from the helper; the calling test still records the
    // failure.
    ASSERT_TRUE(t.locate("Nom_court", nom));
    t.edit();
    t.set_float("Virtuel", 1);
    t.post();
  }
  // Adds one row per point to routes.db, with index counting from 0 in the given order.
  // open_or_create lets later calls add to the same table.
  void route(const std::string& nom, const std::vector<std::string>& points) {
    auto t = Table::open_or_create(dir_.path() / "bd" / "routes.db", routes::schema_routes());
    for (std::size_t i = 0; i < points.size(); ++i) {
      t.append();
      t.set_string("nom", nom);
      t.set_string("nom_court", points[i]);
      t.set_float("index", static_cast<double>(i));
      t.post();
    }
  }
  // Loads through RoutesStockees and returns the point names in route order. On failure the status
  // text is attached to the EXPECT.
  std::vector<std::string> route_chargee(const std::string& nom) {
    routes::t_course c;
    std::string statut;
    EXPECT_TRUE(routes::RoutesStockees(marques_).charger_route(c, nom, statut)) << statut;
    return c.noms();
  }
  // Everything both tables hold, to see that nothing changed.
  std::string etat() {
    // Builds one line per mark, then one line per route row. Two snapshots are equal only if no
    // mark field and no route row changed.
    std::string s;
    for (const auto& m : marques_.toutes())
      s += m.nom + "|" + std::to_string(m.position.latitude) + "|" + std::to_string(m.position.longitude) + "|" +
           std::to_string(m.calque) + "|" + m.icone + "|" + m.informations + "|" + std::to_string(m.virtuel) + "\n";
    const auto routes = dir_.path() / "bd" / "routes.db";
    // A fresh installation may not have a routes table yet, so it is only read when the file
    // exists.
    if (std::filesystem::exists(routes)) {
      auto t = Table::open(routes);
      for (t.first(); !t.eof(); t.next())
        s += "route " + t.as_string("nom") + "|" + t.as_string("nom_court") + "|" + t.as_string("index") + "\n";
    }
    return s;
  }

 private:
  // dir_ must be declared before marques_: members are built in declaration order, and marques_
  // uses dir_.path() in its initializer.
  TempDir dir_;
  navdata::Marques marques_{dir_.path()};
};

TEST(ImportGpx, WaypointsFollowTheTextImportRulesAndOverwriteNothing) {
  Installation inst;
  inst.marque("Groix", {47.6, -3.4}, 2);
  // A limit counted in characters accepts this name, as the check below shows, while the 21 ASCII
  // letters are refused.
  const std::string vingt_e = "éééééééééééééééééééé";  // 20 characters, 40 bytes
  const auto r = importer_gpx(
      lire_gpx(gpx(wpt("Groix", "1", "1") + wpt("", "1", "1") + wpt("ABCDEFGHIJKLMNOPQRSTU", "1", "1") +
                   wpt(vingt_e, "1", "1") + wpt("Nan", "NaN", "1") + wpt("Lat95", "95", "1") +
                   wpt("Lon", "1", "-181") + wpt("Enorme", "1e999", "1") +
                   wpt("Nouveau", "47.5", "-3.25", "<desc>Bouée &amp; feu</desc><sym>mark1</sym><type>Calque 4</type>") +
                   wpt("Etranger", "-10", "170", "<sym>Flag, Blue</sym><type>Calque 8</type>") +
                   wpt("Evasion", "-10", "170", "<sym>../bd/mark</sym><type>Calque 11</type>"))),
      inst.marques());
  // Refusals come in document order. Points are numbered from 1 by their position in the file, so
  // the unnamed second wpt becomes "Point n° 2".
  const std::vector<std::string> attendus = {
      "Marque existante en base de données: Groix",
      "Point n° 2 sans nom",
      "Marque ABCDEFGHIJKLMNOPQRSTU : nom de plus de 20 caractères",
      "Marque Nan latitude incorrecte NaN",
      "Marque Lat95 latitude incorrecte 95",
      "Marque Lon longitude incorrecte -181",
      "Marque Enorme latitude incorrecte 1e999",
  };
  EXPECT_EQ(r.refus, attendus);
  // 11 points minus 7 refusals leaves 4: the twenty é's, Nouveau, Etranger and Evasion.
  EXPECT_EQ(r.marques, 4);
  // complet() is false as soon as anything was refused, even though the other points were
  // imported.
  EXPECT_FALSE(r.complet());
  const auto groix = inst.marques().lire("Groix");
  ASSERT_TRUE(groix);
  // The existing Groix keeps its own position and layer 2; the file's values 1, 1 are not applied.
  EXPECT_EQ(groix->position.latitude, 47.6);
  EXPECT_EQ(groix->calque, 2);
  EXPECT_TRUE(inst.marques().exist_marque(vingt_e));
  const auto n = inst.marques().lire("Nouveau");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->position.latitude, 47.5);
  EXPECT_EQ(n->position.longitude, -3.25);
  EXPECT_EQ(n->calque, 4);
  // Symbol mark1 resolves to the icon file in the installation, and type "Calque 4" gives layer 4.
  EXPECT_EQ(n->icone, (inst.dossier() / "icon" / "mark1.bmp").string());
  // The &amp; in desc comes back as a plain & in the mark's information text.
  EXPECT_EQ(n->informations, "Bouée & feu");
  EXPECT_FALSE(n->virtuel);
  // Foreign symbols, paths and the targets' layer fall back to the defaults.
  for (const char* nom : {"Etranger", "Evasion"}) {
    const auto m = inst.marques().lire(nom);
    ASSERT_TRUE(m) << nom;
    EXPECT_EQ(m->icone, inst.marques().defauts().icone) << nom;
    EXPECT_EQ(m->calque, inst.marques().defauts().calque) << nom;
  }
}

// A, a virtual mark on layer 10, is at 47 N 3 W. R1 already exists, so the imported route must
// take another name.
TEST(ImportGpx, RoutesReuseMarksAtTheSamePlaceAndMakeRouteMarksOtherwise) {
  Installation inst;
  inst.marque("A", {47.0, -3.0}, 10, /*virtuel=*/true);
  inst.marque("Z", {46.0, -2.0});
  inst.route("R1", {"Z"});
  // The first A is 0.00000001° from the stored A and is reused. The second A is half a degree away
  // and becomes the new mark R2_1. The unnamed point becomes R2_2. B is new and keeps its name.
  // The last A is exact and is reused.
  const auto r = importer_gpx(
      lire_gpx(gpx("<rte><name>R1</name>" + rtept("A", "47.00000001", "-3") + rtept("A", "47.5", "-3") +
                   rtept("", "48", "-4") + rtept("B", "48.5", "-4.5") + rtept("A", "47", "-3") + "</rte>")),
      inst.marques());
  EXPECT_TRUE(r.complet()) << r.texte();
  EXPECT_EQ(r.routes, 1);
  // Three new marks: R2_1, R2_2 and B.
  EXPECT_EQ(r.marques, 3);
  EXPECT_NE(std::find(r.notes.begin(), r.notes.end(), "Route R1 importée sous le nom R2"), r.notes.end())
      << r.texte();
  EXPECT_EQ(inst.route_chargee("R2"), (std::vector<std::string>{"A", "R2_1", "R2_2", "B", "A"}));
  // The existing route of that name is left as it was.
  EXPECT_EQ(inst.route_chargee("R1"), (std::vector<std::string>{"Z"}));
  for (const char* nom : {"R2_1", "R2_2", "B"}) {
    const auto m = inst.marques().lire(nom);
    ASSERT_TRUE(m) << nom;
    // Every mark created for a route goes on the route layer and is never virtual.
    EXPECT_EQ(m->calque, navdata::kCalqueRoute) << nom;
    EXPECT_FALSE(m->virtuel) << nom;
  }
  // R2_1 takes the file's position (47.5), not the position of the stored A it was named after.
  EXPECT_EQ(inst.marques().lire("R2_1")->position.latitude, 47.5);
  // The reused mark now belongs to a stored route, and kept its place.
  const auto a = inst.marques().lire("A");
  EXPECT_FALSE(a->virtuel);
  EXPECT_EQ(a->position.latitude, 47.0);
}

// A route with no name gets R1, and the next route, whose 24-character name is too long, gets R2.
// A route with no point is refused, and each trk element is only counted.
TEST(ImportGpx, RoutesWithoutAUsableNameGetFreeNamesAndEmptyOnesAreReported) {
  Installation inst;
  const auto r = importer_gpx(
      lire_gpx(gpx("<rte>" + rtept("P", "1", "1") + "</rte><rte><name>UNNOMDEROUTEBIENTROPLONG</name>" +
                   rtept("Q", "2", "2") + "</rte><rte><name>Vide</name></rte><trk/><trk/>")),
      inst.marques());
  EXPECT_EQ(r.routes, 2);
  EXPECT_EQ(r.traces, 2);
  EXPECT_EQ(r.refus, std::vector<std::string>{"Route Vide sans point, non importée"});
  EXPECT_FALSE(r.complet());
  EXPECT_EQ(inst.route_chargee("R1"), std::vector<std::string>{"P"});
  EXPECT_EQ(inst.route_chargee("R2"), std::vector<std::string>{"Q"});
  EXPECT_NE(r.texte().find("2 trace(s) non importée(s)"), std::string::npos) << r.texte();
  EXPECT_EQ(r.notes, (std::vector<std::string>{"Route sans nom importée sous le nom R1",
                                               "Route UNNOMDEROUTEBIENTROPLONG importée sous le nom R2"}));
}

// Each case runs in a fresh installation that holds Groix and route R1. Most cases also contain a
// valid waypoint and route first, so a fault found later must still leave the tables untouched.
TEST(ImportGpx, ABrokenFileChangesNothing) {
  std::string longue = "<rte><name>Longue</name>";
  // kMaxWaypoints + 1 points, one more than the limit. The longitude i % 180 keeps every position
  // valid, so only the length is at fault.
  for (int i = 0; i <= routes::kMaxWaypoints; ++i) longue += rtept("", "1", std::to_string(i % 180));
  longue += "</rte>";
  const std::string bon = wpt("Bon", "1", "1") + "<rte><name>Bonne</name>" + rtept("Bon", "1", "1") + "</rte>";
  struct Cas {
    const char* quoi;
    std::string xml;
  };
  // With importer_fichier_gpx, a duplicate name or a bad route-point position fails the whole
  // file. Waypoint faults in the first test only added to refus.
  const Cas cas[] = {
      {"not XML", "pas du XML"},
      {"duplicate waypoint names", gpx(bon + wpt("X", "1", "1") + wpt("X", "2", "2"))},
      {"duplicate route names", gpx(bon + "<rte><name>Bonne</name>" + rtept("Y", "1", "1") + "</rte>")},
      {"route point latitude out of range", gpx(bon + "<rte><name>S</name>" + rtept("Y", "95", "1") + "</rte>")},
      {"route point longitude not a number", gpx(bon + "<rte><name>S</name>" + rtept("Y", "1", "abc") + "</rte>")},
      {"route point 1e999", gpx(bon + "<rte><name>S</name>" + rtept("Y", "1e999", "1") + "</rte>")},
      {"route too long", gpx(bon + longue)},
      {"entity bomb", "<!DOCTYPE gpx [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + gpx(bon + wpt("&b;", "1", "1"))},
      {"truncated", gpx(bon).substr(0, gpx(bon).size() - 3)},
  };
  for (const auto& c : cas) {
    Installation inst;
    inst.marque("Groix", {47.6, -3.4});
    inst.route("R1", {"Groix"});
    const auto avant = inst.etat();
    const auto fichier = inst.dossier() / "f.gpx";
    // Binary mode writes the XML bytes as they are, with no line-end translation.
    std::ofstream(fichier, std::ios::binary) << c.xml;
    EXPECT_THROW(importer_fichier_gpx(fichier, inst.marques()), ErreurGpx) << c.quoi;
    EXPECT_EQ(inst.etat(), avant) << c.quoi;
  }
}

TEST(ImportGpx, AMissingFileIsAnError) {
  Installation inst;
  // A missing file throws ErreurGpx instead of returning an empty result.
  EXPECT_THROW(importer_fichier_gpx(inst.dossier() / "absent.gpx", inst.marques()), ErreurGpx);
}

TEST(ExportGpx, KeepsTheChosenLayersAndRefusesUnknownRoutes) {
  Installation inst;
  inst.marque("Un", {1, 1}, 1);
  inst.marque("Cible", {2, 2}, navdata::kCalqueCibles);
  inst.marque("Port", {3, 3}, 6);
  // hors_cibles keeps every layer except the targets layer. Here points come out by name, Port
  // before Un, not in the order they were created.
  const auto d = document_export(inst.marques(), hors_cibles, {});
  ASSERT_EQ(d.points.size(), 2u);
  EXPECT_EQ(d.points[0].nom, "Port");
  EXPECT_EQ(d.points[1].nom, "Un");
  // The predicate receives a layer number; keeping only layer 6 leaves Port alone.
  EXPECT_EQ(document_export(inst.marques(), [](int c) { return c == 6; }, {}).points.size(), 1u);
  EXPECT_THROW(document_export(inst.marques(), hors_cibles, {"Inconnue"}), ErreurGpx);
  inst.route("Cassee", {"Un", "Disparue"});
  // A stored route that names a mark which does not exist makes the export throw, just like an
  // unknown route name.
  EXPECT_THROW(document_export(inst.marques(), hors_cibles, {"Cassee"}), ErreurGpx);
}

TEST(ExportGpx, ExportImportExportGivesTheSameBytes) {
  Installation a;
  a.marque("Entrée Gâvres", {47.7018, -3.3555}, 1, false, "icon/rouge.bmp", "Entrée du port, \"Gâvres\" & <Port-Louis>");
  a.marque("Port-Tudy", {47.64523456789, -3.452}, 6, false, "icon/mark1.bmp", "ligne 1\nligne 2");
  a.marque("Cible", {47.1, -3.1}, navdata::kCalqueCibles);
  // A route-style name on layer 10 must come back under the same name, not be treated as a mark to
  // rename (notes stay empty below).
  a.marque("R1_1", {47.123456789012345, -3.987654321}, 10, false, "icon/mark4.bmp");
  a.route("R1", {"Port-Tudy", "R1_1", "Entrée Gâvres", "Port-Tudy"});
  a.route("R2", {"R1_1"});
  const auto e1 = ecrire_gpx(document_export(a.marques(), hors_cibles, {"R1", "R2"}));
  // The targets-layer mark is left out of the export.
  EXPECT_EQ(e1.find("Cible"), std::string::npos);

  Installation b;
  const auto r = importer_gpx(lire_gpx(e1), b.marques());
  EXPECT_TRUE(r.complet()) << r.texte();
  EXPECT_TRUE(r.notes.empty()) << r.texte();
  // 3 marks: Cible was not in the file.
  EXPECT_EQ(r.marques, 3);
  EXPECT_EQ(r.routes, 2);
  const auto e2 = ecrire_gpx(document_export(b.marques(), hors_cibles, {"R1", "R2"}));
  // Byte equality shows that positions, texts, icons, layers and route order all survive the round
  // trip through a fresh installation.
  EXPECT_EQ(e2, e1);
  EXPECT_EQ(b.route_chargee("R1"), (std::vector<std::string>{"Port-Tudy", "R1_1", "Entrée Gâvres", "Port-Tudy"}));
  // Importing the same file again creates nothing new but the routes, renamed.
  const auto r2 = importer_gpx(lire_gpx(e1), b.marques());
  EXPECT_EQ(r2.marques, 0);
  // One refusal per mark that already exists, the same 3 marks as the first import.
  EXPECT_EQ(r2.refus.size(), 3u);
  EXPECT_EQ(r2.routes, 2);
}

}  // namespace
}  // namespace corvel::alvo::gpx
