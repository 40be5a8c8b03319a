// The route text export: leg values against GeographicLib, the legs table
// and the fixed-column text file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../../support/temp_dir.hpp"
#include "alvo/charts/carte.hpp"
#include "alvo/routes/export_route.hpp"
#include "alvo/routes/schemas.hpp"
#include "geodsolve.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/contrats/cp1252.hpp"

namespace corvel::alvo::routes {
namespace {

// Reads the whole file as raw bytes, with no newline or encoding translation.
std::string lire(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Splits on CR LF only, so a lone LF stays inside a line. Any bytes after the last CR LF fail the
// test.
std::vector<std::string> lignes(const std::string& s) {
  std::vector<std::string> v;
  std::size_t debut = 0;
  for (std::size_t fin; (fin = s.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
    v.push_back(s.substr(debut, fin - debut));
  EXPECT_EQ(debut, s.size()) << "text after the last CR LF";
  return v;
}

// Uses a default chart. course names the points WP1, WP2 and so on in order and installs them with
// remplacer.
class ExportTest : public ::testing::Test {
 protected:
  TempDir dir_;
  charts::t_carte carte_;

  t_course course(const std::vector<shared::t_position>& points) {
    t_course c;
    std::vector<std::string> noms;
    for (std::size_t i = 0; i < points.size(); ++i) noms.push_back("WP" + std::to_string(i + 1));
    c.remplacer(noms, points);
    return c;
  }
};

// The points cover short legs, a long ocean leg, crossings of the 180th meridian in both
// directions and the equator. There is one record per waypoint, including the last, which has no
// leg.
TEST_F(ExportTest, LegsMatchGeographicLib) {
  const std::vector<shared::t_position> points = {
      {47.0, -3.0}, {47.5, -3.0}, {47.5, -4.2}, {46.1, -1.2},  // Biscay
      {-33.9, 151.3}, {-36.8, 174.8},                          // Tasman Sea
      {52.0, 179.5}, {51.5, -179.0}, {53.0, 178.0},            // across 180 both ways
      {0.0, 0.0}, {-10.0, -20.0},
  };
  const auto troncons = troncons_route(course(points), carte_);
  ASSERT_EQ(troncons.size(), points.size());
  std::vector<std::pair<shared::t_position, shared::t_position>> paires;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) paires.emplace_back(points[i], points[i + 1]);
  const auto ref = geodsolve_inverse(paires);
  double cumul = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& t = troncons[i];
    EXPECT_EQ(t.nom, "WP" + std::to_string(i + 1));
    ASSERT_TRUE(t.cap && t.distance) << i;
    // The course must be within 1 degree of the GeodSolve azimuth and the distance within 0.01 NM.
    EXPECT_LE(ecart_cap(*t.cap, ref[i].cap), 1.0) << "leg " << i;
    EXPECT_NEAR(*t.distance, ref[i].distance, 0.01) << "leg " << i;
    // The first record has no cumulative distance. Record i holds the sum of the i legs before it,
    // so the tolerance grows by 0.01 per leg summed.
    if (i == 0) {
      EXPECT_FALSE(t.distance_cumulee);
    } else {
      ASSERT_TRUE(t.distance_cumulee);
      EXPECT_NEAR(*t.distance_cumulee, cumul, 0.01 * static_cast<double>(i)) << "leg " << i;
    }
    cumul += ref[i].distance;
  }
  // The last record has no course and no distance, only the total of all legs.
  const auto& dernier = troncons.back();
  EXPECT_EQ(dernier.nom, "WP" + std::to_string(points.size()));
  EXPECT_FALSE(dernier.cap);
  EXPECT_FALSE(dernier.distance);
  ASSERT_TRUE(dernier.distance_cumulee);
  EXPECT_NEAR(*dernier.distance_cumulee, cumul, 0.01 * static_cast<double>(points.size()));
}

// A single waypoint still gives one record in bd/qrroutes.db, with null course and distance and a
// cumulative distance of 0.
TEST_F(ExportTest, OneWaypointGivesOneRecordWithZeroTotal) {
  const auto fichier = exporter_route(course({{47.0, -3.0}}), carte_, dir_.path());
  auto t = platform::Table::open(dir_.path() / "bd" / "qrroutes.db");
  ASSERT_EQ(t.record_count(), 1);
  EXPECT_EQ(t.as_string("Nom"), "WP1");
  EXPECT_TRUE(t.is_null("Cap_a_suivre"));
  EXPECT_TRUE(t.is_null("Distance"));
  ASSERT_FALSE(t.is_null("Distance_cumulée"));
  EXPECT_EQ(t.as_float("Distance_cumulée"), 0.0);
  // A new file takes the lower-case spelling of the one resolver.
  EXPECT_EQ(fichier, platform::resolve_path(dir_.path(), "Route.txt"));
  // The file has header, dashes, the row, then dashes. The row is 70 characters: the number padded
  // to 5, the name padded to 25, empty course and distance columns, then 0 padded to 16.
  const auto l = lignes(contrats::cp1252_to_utf8(lire(fichier)));
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2], "1    WP1" + std::string(46, ' ') + "0" + std::string(15, ' '));
}

// On the one-minute-per-mile sphere, 0.5 and 1 degree of latitude give 30 and 60 NM.
TEST_F(ExportTest, RouteTxtLaysTheColumns) {
  // 30 NM then 60 NM due north.
  const auto fichier = exporter_route(course({{47.0, -3.0}, {47.5, -3.0}, {48.5, -3.0}}), carte_, dir_.path());
  const std::string brut = lire(fichier);
  // The raw bytes are searched because the header's accented word is written in Windows-1252, not
  // UTF-8.
  EXPECT_NE(brut.find("cumul\xE9"), std::string::npos) << "Windows-1252 expected";
  const auto l = lignes(contrats::cp1252_to_utf8(brut));
  const std::string tirets(73, '-');
  const std::vector<std::string> attendu = {
      "Num  Marque                   Cap a suivre  Distance  Distance cumulée",
      tirets,
      // Due north reads 360 from distance_et_cap.
      "1    WP1                      360           30        " + std::string(16, ' '),
      tirets,
      "2    WP2                      360           60        30              ",
      tirets,
      "3    WP3                                              90              ",
      tirets,
  };
  EXPECT_EQ(l, attendu);
  // Header and data rows are 70 bytes once encoded back to Windows-1252. The accented header
  // character counts one byte there but two in UTF-8. Dash lines are 73 long.
  for (std::size_t i = 0; i < l.size(); i += 2) EXPECT_EQ(contrats::utf8_to_cp1252(l[i]).size(), 70u);
}

// After a three-point export, a two-point export leaves 2 records, not 5. Half a degree of
// longitude at latitude 10 is 30 minutes times cos 10, about 29.54 NM due east, written with a
// decimal comma.
TEST_F(ExportTest, EachExportRewritesTheLegsTable) {
  exporter_route(course({{47.0, -3.0}, {47.5, -3.0}, {48.5, -3.0}}), carte_, dir_.path());
  const auto fichier = exporter_route(course({{10.0, 10.0}, {10.0, 10.5}}), carte_, dir_.path());
  auto t = platform::Table::open(dir_.path() / "bd" / "qrroutes.db");
  ASSERT_EQ(t.record_count(), 2);
  EXPECT_EQ(t.as_integer("Cap_a_suivre"), 90);
  EXPECT_NEAR(t.as_float("Distance"), 29.54, 0.01);
  const auto l = lignes(contrats::cp1252_to_utf8(lire(fichier)));
  EXPECT_EQ(l.size(), 6u);
  EXPECT_NE(l[2].find("29,54"), std::string::npos) << l[2];
}

}  // namespace
}  // namespace corvel::alvo::routes
