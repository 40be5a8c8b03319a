// The full harmonic prediction: every constituent of the installation's
// sets is known, an unknown one is refused, the four constituents TICON-4
// defines its own way have its arguments, and the extremes come within 3
// minutes and 3 cm of an independent 50-constituent predictor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "temp_dir.hpp"

namespace corvel::marees {
namespace {

namespace fs = std::filesystem;
const fs::path kMarees = fs::path(CORVEL_SHARED_DATA) / "tides";

class Complet : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", harmoniques_, schema_harmoniques());
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", reference_, schema_reference());
  }
  PredicteurComplet predicteur(const std::string& port) {
    return PredicteurComplet(lire_harmoniques(harmoniques_, port), lire_constantes(reference_, port).value()[20]);
  }
  TempDir dir_;
  fs::path harmoniques_ = dir_.path() / "harmoniques.db";
  fs::path reference_ = dir_.path() / "reference.db";
};

TEST_F(Complet, EveryPortHasItsFiftyKnownConstituents) {
  for (auto port : kPortsReference) {
    const auto ondes = lire_harmoniques(harmoniques_, port);
    EXPECT_EQ(ondes.size(), 50u) << port;
    std::set<std::string> noms;
    for (const auto& o : ondes) {
      EXPECT_TRUE(onde_connue(o.nom)) << o.nom;
      noms.insert(o.nom);
    }
    EXPECT_EQ(noms.size(), 50u) << port;
  }
  EXPECT_TRUE(lire_harmoniques(harmoniques_, "LORIENT").empty());
  EXPECT_THROW(PredicteurComplet({{"XYZ9", 10, 0}}, 0), std::invalid_argument);
}

TEST_F(Complet, MeanLevelAndOneConstituent) {
  // Z0 alone; S2 alone at the UT midnight (argument 2T = 360 deg) peaks at its phase 0.
  EXPECT_DOUBLE_EQ(PredicteurComplet({}, 4203).hauteur(jours_1970(2015, 3, 21)), 4.203);
  const PredicteurComplet s2({{"S2", 1000, 0}}, 0);
  EXPECT_NEAR(s2.hauteur(jours_1970(2015, 3, 21)), 1.0, 1e-9);
  EXPECT_NEAR(s2.hauteur(jours_1970(2015, 3, 21) + 3.0 / 24), 0.0, 1e-9);  // a quarter of its 12 h
  EXPECT_NEAR(s2.hauteur(jours_1970(2015, 3, 21) + 6.0 / 24), -1.0, 1e-9);
  EXPECT_NEAR(s2.hauteur(jours_1970(2015, 3, 21) + 12.0 / 24), 1.0, 1e-9);
  EXPECT_EQ(jours_1970(1970, 1, 1), 0);
  EXPECT_EQ(jours_1970(2000, 3, 1), 11017);
}

// The argument V + u (degrees, 0..360) of a constituent at `jours`, read back
// from two unit waves a quarter apart in phase.
double argument(const std::string& onde, double jours) {
  const double c = PredicteurComplet({{onde, 1000, 0}}, 0).hauteur(jours);
  const double s = PredicteurComplet({{onde, 1000, 90}}, 0).hauteur(jours);
  const double a = std::atan2(s, c) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

double ecart_angle(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

TEST(ArgumentsTicon, TheFourConstituentsTiconDefinesByItsOwnDoodsonNumbers) {
  // Speeds (deg/h) of TICON-4's 3N2 257.555, 3L2 265.555, T3 381.555, R3 383.555.
  struct Cas {
    const char* onde;
    double vitesse;
  };
  const double j = jours_1970(2015, 3, 21);
  for (const Cas& c : {Cas{"3N2", 29.0662415}, Cas{"3L2", 29.5331208}, Cas{"T3", 44.9589314}, Cas{"R3", 45.0410686}}) {
    const double avance = std::remainder(argument(c.onde, j + 1.0 / 24) - argument(c.onde, j), 360.0);
    EXPECT_NEAR(avance, c.vitesse, 2e-3) << c.onde;  // nodal angles drift by up to 1.5e-3 deg/h
  }
  for (double jours : {j, j + 0.3, jours_1970(1995, 7, 12) + 0.7, jours_1970(2031, 1, 1)}) {
    // 3N2 is MKS2's frequency, argument and nodal factor; R3 is SK3 = S2 + K1.
    EXPECT_NEAR(PredicteurComplet({{"3N2", 1000, 40}}, 0).hauteur(jours),
                PredicteurComplet({{"MKS2", 1000, 40}}, 0).hauteur(jours), 1e-12);
    EXPECT_LT(ecart_angle(argument("R3", jours), argument("S2", jours) + argument("K1", jours)), 1e-6) << jours;
  }
  // At J2000 (T = 0, h = 280.46646, p = 83.35325 deg): T3 = 3T - h, no nodal
  // term; 3L2 = 2T - s + 2h with L2's nodal angle, so 3L2 - L2 = p - 180.
  const double j2000 = jours_1970(2000, 1, 1) + 0.5;
  EXPECT_LT(ecart_angle(argument("T3", j2000), 79.53354), 1e-4);
  EXPECT_LT(ecart_angle(argument("3L2", j2000) - argument("L2", j2000), 263.35325), 1e-4);
}

struct Pair {
  std::string port, date;
  bool pm;
  double minute, hauteur;
};

std::vector<Pair> pairs(const std::map<std::string, double>& z0) {
  std::vector<Pair> v;
  std::ifstream brest(kMarees / "brest_extremes_neaps_predictor.txt");
  std::string ligne;
  const std::regex extreme(R"((High|Low) (\d\d):(\d\d)Z ([\d.]+)m)");
  while (std::getline(brest, ligne)) {
    if (ligne.size() < 10 || !std::isdigit(static_cast<unsigned char>(ligne[0]))) continue;
    for (std::sregex_iterator i(ligne.begin(), ligne.end(), extreme), fin; i != fin; ++i)
      v.push_back({"BREST", ligne.substr(0, 10), (*i)[1] == "High",
                   std::stoi((*i)[2]) * 60.0 + std::stoi((*i)[3]), std::stod((*i)[4])});
  }
  // The peer's Brest of 10 March 2024 is another gauge: the other two ports only.
  std::ifstream neaps(kMarees / "neaps_2024-03-10_brest_stmalo_cherbourg.txt");
  const std::map<std::string, std::string> noms = {{"Saint Malo", "ST MALO"}, {"Cherbourg", "CHERBOURG"}};
  const std::regex ligne_neaps(R"((\d{4}-\d\d-\d\d)T(\d\d):(\d\d):([\d.]+)Z (High|Low)\s+(-?[\d.]+) m\(MSL\))");
  std::string port;
  while (std::getline(neaps, ligne)) {
    if (ligne.rfind("# ", 0) == 0) {
      const auto nom = ligne.substr(2, ligne.find(" (") - 2);
      port = noms.count(nom) ? noms.at(nom) : "";
      continue;
    }
    std::smatch m;
    if (port.empty() || !std::regex_search(ligne, m, ligne_neaps)) continue;
    v.push_back({port, m[1], m[5] == "High", std::stoi(m[2]) * 60.0 + std::stoi(m[3]) + std::stod(m[4]) / 60,
                 std::stod(m[6]) + z0.at(port)});
  }
  return v;
}

TEST_F(Complet, WithinThreeMinutesAndThreeCentimetresOfThePeer) {
  const auto v = pairs({{"ST MALO", lire_constantes(reference_, "ST MALO").value()[20] / 1000},
                        {"CHERBOURG", lire_constantes(reference_, "CHERBOURG").value()[20] / 1000}});
  ASSERT_EQ(v.size(), 20u);
  for (const auto& p : v) {
    int y = 0, mo = 0, d = 0;
    std::sscanf(p.date.c_str(), "%d-%d-%d", &y, &mo, &d);
    const auto nous = extremes_complets(predicteur(p.port), y, mo, d);
    const ExtremeComplet* proche = nullptr;
    for (const auto& e : nous)
      if (e.pleine_mer == p.pm && (!proche || std::abs(e.minute - p.minute) < std::abs(proche->minute - p.minute)))
        proche = &e;
    ASSERT_NE(proche, nullptr) << p.port << " " << p.date;
    EXPECT_LE(std::abs(proche->minute - p.minute), 3.0) << p.port << " " << p.date << " " << p.minute;
    EXPECT_LE(std::abs(proche->hauteur - p.hauteur), 0.03) << p.port << " " << p.date << " " << p.hauteur;
  }
}

}  // namespace
}  // namespace corvel::marees
