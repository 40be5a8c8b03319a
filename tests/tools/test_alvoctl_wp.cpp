// alvoctl wp, run as a program in an installation folder: the route state it
// writes is read back with the codec the other programs use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/contrats/vtrack.hpp"
#include "temp_dir.hpp"

namespace {

using corvel::contrats::lire_vtrack;

struct Run {
  int status;
  std::string out;  // standard output and error
};

std::string quote(const std::string& a) {
  std::string q = "'";
  for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs alvoctl in `dir` with the arguments.
Run alvoctl(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::string cmd = "cd " + quote(dir.string()) + " && CORVEL_CONFIG_HOME=" + quote((dir / "config").string()) +
                    " '" CORVEL_BIN_DIR "/alvoctl'";
  for (const auto& a : args) cmd += " " + quote(a);
  cmd += " 2>&1";
  Run r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string contenu(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Great-circle distance in nautical miles (haversine, a minute of arc a mile).
double milles(double lat1, double lon1, double lat2, double lon2) {
  constexpr double r = 3.14159265358979323846 / 180.0;
  const double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 2 * std::asin(std::sqrt(a)) / r * 60.0;
}

// An installation with two marks, laid out through alvoctl importer as the
// demo lays out its own.
class AlvoctlWp : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "bd");
    const auto csv = dir_.write("mark.csv",
                                "Nom_court,Latitude,Longitude,Calques,Slatitude,Slongitude,Fichier icon\n"
                                "Entrée Gâvres,47.6955,-3.3622,1,,,icon/rouge.bmp\n"
                                "Port-Tudy,47.6445,-3.4455,2,,,icon/rouge.bmp\n");
    const auto r = alvoctl(dir_.path(), {"importer", (dir_.path() / "bd/mark.db").string(), csv.string()});
    ASSERT_EQ(r.status, 0) << r.out;
  }

  std::filesystem::path vtrack() const { return dir_.path() / "vtrack.dat"; }

  TempDir dir_;
};

TEST_F(AlvoctlWp, WritesTheMarkAsActiveWaypointWithTheLegFromTheGivenPosition) {
  struct Cas {
    std::string nom, lat, lon;
    double wp_lat, wp_lon, depart_lat, depart_lon;
  };
  const Cas cas[] = {
      {"Entrée Gâvres", "47.653005", "-3.4318672", 47.6955, -3.3622, 47.653005, -3.4318672},
      {"Port-Tudy", "47,70", "-3,35", 47.6445, -3.4455, 47.70, -3.35},  // decimal commas
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto r = alvoctl(dir_.path(), {"wp", c.nom, c.lat, c.lon});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto v = lire_vtrack(vtrack());
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->route_active());
    EXPECT_EQ(v->nom_wp, c.nom);
    EXPECT_DOUBLE_EQ(v->wp.latitude, c.wp_lat);
    EXPECT_DOUBLE_EQ(v->wp.longitude, c.wp_lon);
    EXPECT_DOUBLE_EQ(v->depart.latitude, c.depart_lat);
    EXPECT_DOUBLE_EQ(v->depart.longitude, c.depart_lon);
    // The ship stands at the start of the leg: no cross-track error yet.
    EXPECT_DOUBLE_EQ(v->navire.latitude, c.depart_lat);
    EXPECT_DOUBLE_EQ(v->navire.longitude, c.depart_lon);
    EXPECT_NEAR(v->xte, 0.0, 1e-9);
    const double d = milles(c.depart_lat, c.depart_lon, c.wp_lat, c.wp_lon);
    EXPECT_NEAR(v->depart_wp.distance, d, 0.01);
    EXPECT_NEAR(v->navire_wp.distance, d, 0.01);
    EXPECT_GT(v->date, 45000.0);  // written now, not left at the 1899 epoch
  }
}

TEST_F(AlvoctlWp, CourseOfTheLegPointsToTheMark) {
  ASSERT_EQ(alvoctl(dir_.path(), {"wp", "Entrée Gâvres", "47.653005", "-3.4318672"}).status, 0);
  const auto v = lire_vtrack(vtrack());
  ASSERT_TRUE(v.has_value());
  // North-east from off Groix to the Gâvres entrance.
  EXPECT_GT(v->depart_wp.cap, 40.0);
  EXPECT_LT(v->depart_wp.cap, 60.0);
}

TEST_F(AlvoctlWp, RefusedRequestsLeaveTheRouteStateAsItWas) {
  ASSERT_EQ(alvoctl(dir_.path(), {"wp", "Port-Tudy", "47.70", "-3.35"}).status, 0);
  const std::string avant = contenu(vtrack());
  ASSERT_EQ(avant.size(), corvel::contrats::kTailleVtrack);
  struct Cas {
    std::vector<std::string> args;
    int statut;
    std::string message;  // part of what is printed
  };
  const Cas cas[] = {
      {{"wp", "Les Errants", "47.65", "-3.43"}, 1, "n'existe pas"},
      {{"wp", "port-tudy", "47.65", "-3.43"}, 1, "n'existe pas"},  // names compare exactly
      {{"wp", "Port-Tudy", "91", "-3.43"}, 1, "position incorrecte"},
      {{"wp", "Port-Tudy", "47.65", "-180.5"}, 1, "position incorrecte"},
      {{"wp", "Port-Tudy", "47.65N", "-3.43"}, 1, "position incorrecte"},
      {{"wp", "Port-Tudy", "47.65"}, 2, "usage"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const auto r = alvoctl(dir_.path(), c.args);
    EXPECT_EQ(r.status, c.statut);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(contenu(vtrack()), avant);
  }
}

TEST(AlvoctlWpSansMarques, FailsWithoutCreatingTheMarksTable) {
  TempDir dir;
  const auto r = alvoctl(dir.path(), {"wp", "Port-Tudy", "47.65", "-3.43"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("pas de table des marques"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bd" / "mark.db"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vtrack.dat"));
}

}  // namespace
