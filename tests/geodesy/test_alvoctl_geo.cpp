// `alvoctl geo` against `cs2cs` on the installation's definitions, run in a
// scratch installation holding donnees.txt and the IGN grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/outils.hpp"
#include "temp_dir.hpp"

namespace corvel::geodesy {
namespace {

namespace fs = std::filesystem;

struct Sortie {
  int code = -1;
  std::string texte;  // standard output, then standard error
};

Sortie Lancer(const std::string& commande) {
  Sortie s;
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen((commande + " 2>&1").c_str(), "r"), ::pclose);
  if (!p) return s;
  char buf[512];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) s.texte.append(buf, n);
  const int statut = ::pclose(p.release());
  s.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  return s;
}

std::vector<std::string> Champs(const std::string& ligne, char sep) {
  std::vector<std::string> r;
  std::stringstream in(ligne);
  std::string c;
  while (std::getline(in, c, sep)) {
    if (!c.empty() && c.back() == '\n') c.pop_back();
    r.push_back(c);
  }
  return r;
}

class AlvoctlGeo : public ::testing::Test {
 protected:
  void SetUp() override {
    outil_ = std::string(CORVEL_BIN_DIR) + "/alvoctl";
    if (!fs::exists(outil_)) GTEST_SKIP() << "alvoctl is not built in " << CORVEL_BIN_DIR;
    dossier_.write("vide", "");
    fs::copy_file(CORVEL_DATA_DIR "/donnees.txt", dossier_.path().string() + "/donnees.txt");
    fs::create_symlink(CORVEL_SHARED_DATA "/geodesy/gr3df97a.txt", dossier_.path().string() + "/gr3df97a.txt");
  }
  Sortie Geo(const std::string& arguments) {
    return Lancer("cd '" + dossier_.path().string() + "' && '" + outil_ + "' geo " + arguments);
  }
  // cs2cs with "lat lon" or "x y" in, two numbers out.
  std::vector<double> Cs2cs(const std::string& de, const std::string& vers, double a, double b) {
    char entree[128];
    std::snprintf(entree, sizeof entree, "%.10f %.10f", a, b);
    const Sortie s = Lancer("echo '" + std::string(entree) + "' | cs2cs -f %.10f " + de + " " + vers);
    std::vector<double> r;
    std::stringstream in(s.texte);
    double v = 0;
    while (r.size() < 2 && in >> v) r.push_back(v);
    return r;
  }
  std::string outil_;
  TempDir dossier_;
};

TEST_F(AlvoctlGeo, Wgs84ToLambert93AndBackMatchesCs2cs) {
  for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{47.2083333, -1.55}, {43.3, 5.4}, {50.6, 3.05}}) {
    const Sortie s = Geo("WGS84 'Lambert 93' '" + ImprimerG(lat, 12) + "°' '" + ImprimerG(lon, 12) + "°'");
    ASSERT_EQ(s.code, 0) << s.texte;
    const auto champs = Champs(s.texte, '\t');
    ASSERT_EQ(champs.size(), 2u) << s.texte;
    const auto ref = Cs2cs("EPSG:4326", "EPSG:2154", lat, lon);
    ASSERT_EQ(ref.size(), 2u);
    const double e = LireNombre(champs[0]), n = LireNombre(champs[1]);
    EXPECT_NEAR(e, ref[0], 0.0015);  // printed to the millimetre
    EXPECT_NEAR(n, ref[1], 0.0015);
    const Sortie retour = Geo("'Lambert 93' WGS84 '" + champs[0] + "' '" + champs[1] + "' --format 1");
    ASSERT_EQ(retour.code, 0) << retour.texte;
    const auto angles = Champs(retour.texte, '\t');
    ASSERT_EQ(angles.size(), 2u);
    // DMS prints thousandths of a second with a point; the reader wants a comma.
    auto lire = [](std::string t) {
      for (auto& c : t) {
        if (c == '.') c = ',';
      }
      return TexteVersAngle(t) * kRadVersDeg;
    };
    EXPECT_NEAR(lire(angles[0]), lat, 0.0006 / 3600);
    EXPECT_NEAR(lire(angles[1]), lon, 0.0006 / 3600);
  }
}

TEST_F(AlvoctlGeo, LambertIIEtenduWithGridToWgs84MatchesCs2csRgf93) {
  // PROJ's own NTF -> RGF93 operation (EPSG:4171 is RGF93, the engine's WGS84 pivot).
  for (const auto& [e, n] : std::vector<std::pair<double, double>>{
           {814149.529, 1887019.768}, {355000, 2255000}, {600000, 2430000}, {990000, 2110000}}) {
    const Sortie s = Geo("'LT 2+' WGS84 '" + ImprimerF(e, 3) + "' '" + ImprimerF(n, 3) + "' --format 0");
    ASSERT_EQ(s.code, 0) << s.texte;
    const auto champs = Champs(s.texte, '\t');
    ASSERT_EQ(champs.size(), 2u) << s.texte;
    const auto ref = Cs2cs("EPSG:27572", "EPSG:4171", e, n);
    ASSERT_EQ(ref.size(), 2u);
    // Decimal degrees print with 8 significant digits.
    EXPECT_NEAR(LireNombre(champs[0]), ref[0], 1e-6) << e << ", " << n;
    EXPECT_NEAR(LireNombre(champs[1]), ref[1], 1e-6) << e << ", " << n;
  }
}

TEST_F(AlvoctlGeo, MultipleDestinationPrintsTheZoneAsAThirdColumn) {
  const Sortie s = Geo("WGS84 UTM '-47°' '8°' --zone 131");
  ASSERT_EQ(s.code, 0) << s.texte;
  const auto champs = Champs(s.texte, '\t');
  ASSERT_EQ(champs.size(), 3u) << s.texte;
  EXPECT_EQ(champs[2], "-31");
}

TEST_F(AlvoctlGeo, UnreadableTextOrUnknownNameFailsWithTheFrenchMessage) {
  struct Cas {
    const char* arguments;
    const char* message;
  } cas[] = {
      {"WGS84 'Lambert 93' '47' '2°'", "Latitude de départ incorrecte, exemple 2°24'17.036''"},
      {"'Lambert 93' WGS84 '700000.5' '6600000'", "Easting de départ incorrecte, exemple 231500"},
      {"WGS84 Atlantide '47°' '2°'", "Atlantide"},
      {"--defs absent.txt WGS84 UTM '47°' '2°'", "absent.txt"},
  };
  for (const auto& c : cas) {
    const Sortie s = Geo(c.arguments);
    EXPECT_NE(s.code, 0) << c.arguments;
    EXPECT_NE(s.texte.find(c.message), std::string::npos) << s.texte;
  }
}

}  // namespace
}  // namespace corvel::geodesy
