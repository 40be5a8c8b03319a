// The written method against an independent 50-constituent predictor on the
// installation's constants: every peer extreme has ours of the same kind
// within 10 minutes (plateau middle; 20 with the first minute) and 0.20 m.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "marees/journee.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "temp_dir.hpp"

namespace corvel::marees {
namespace {

namespace fs = std::filesystem;

struct ExtremePair {
  std::string port, date;  // date AAAA-MM-JJ (UTC)
  bool pleine_mer;
  int minute;              // UTC minute of that day
  double hauteur;          // metres above chart datum
};

const fs::path kMarees = fs::path(CORVEL_SHARED_DATA) / "tides";

// "2015-03-21 High 04:28Z 7.83m | Low 10:52Z 0.43m | ..."
std::vector<ExtremePair> lire_brest() {
  std::vector<ExtremePair> v;
  std::ifstream in(kMarees / "brest_extremes_neaps_predictor.txt");
  std::string ligne;
  while (std::getline(in, ligne)) {
    if (ligne.size() < 10 || !std::isdigit(static_cast<unsigned char>(ligne[0]))) continue;
    const std::string date = ligne.substr(0, 10);
    std::istringstream s(ligne.substr(10));
    std::string sorte, heure, hauteur, barre;
    while (s >> sorte >> heure >> hauteur) {
      v.push_back({"BREST", date, sorte == "High", std::stoi(heure.substr(0, 2)) * 60 + std::stoi(heure.substr(3, 2)),
                   std::stod(hauteur)});
      s >> barre;
    }
  }
  return v;
}

// "# Brest (...) ... MSL=4.2049" then "2024-03-10T03:53:30.360Z High 3.289 m(MSL)  7.07 m(LAT)":
// heights above mean level, to which the port's Z0 is added.
std::vector<ExtremePair> lire_neaps(const std::map<std::string, double>& z0) {
  const std::map<std::string, std::string> noms = {
      {"Brest", "BREST"}, {"Saint Malo", "ST MALO"}, {"Cherbourg", "CHERBOURG"}};
  std::vector<ExtremePair> v;
  std::ifstream in(kMarees / "neaps_2024-03-10_brest_stmalo_cherbourg.txt");
  std::string ligne, port;
  while (std::getline(in, ligne)) {
    if (ligne.rfind("# ", 0) == 0) {
      port = noms.at(ligne.substr(2, ligne.find(" (") - 2));
      continue;
    }
    if (ligne.size() < 25 || ligne[10] != 'T' || port.empty()) continue;
    std::istringstream s(ligne);
    std::string instant, sorte;
    double msl = 0;
    s >> instant >> sorte >> msl;
    const double secondes = std::stoi(instant.substr(11, 2)) * 3600 + std::stoi(instant.substr(14, 2)) * 60 +
                            std::stod(instant.substr(17, 6));
    v.push_back({port, instant.substr(0, 10), sorte == "High", static_cast<int>(std::lround(secondes / 60)),
                 msl + z0.at(port)});
  }
  return v;
}

class Pairs : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = dir_.path() / "reference.db";
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", file, schema_reference());
    reference_ = std::make_unique<platform::Table>(platform::Table::open(file));
  }

  std::vector<ExtremeDuJour> nos_extremes(const std::string& port, const std::string& date, RegleExtreme regle) {
    tsmar m;
    m.nom_port = port;
    std::sscanf(date.c_str(), "%d-%d-%d", &m.annee, &m.mois, &m.jour);
    m.decalage_ut = 0;
    m.a = lire_constantes(*reference_, port).value();
    return en_ordre(trouver_extremes(calculer_journee(Predicteur(m)), regle));
  }

  double z0(const std::string& port) { return lire_constantes(*reference_, port).value()[20] / 1000.0; }

  void comparer(const std::vector<ExtremePair>& pairs, RegleExtreme regle, int minutes, double metres) {
    ASSERT_FALSE(pairs.empty());
    for (const auto& p : pairs) {
      const auto nous = nos_extremes(p.port, p.date, regle);
      const ExtremeDuJour* proche = nullptr;
      for (const auto& e : nous)
        if (e.pleine_mer == p.pleine_mer && (!proche || std::abs(e.minute - p.minute) < std::abs(proche->minute - p.minute)))
          proche = &e;
      ASSERT_NE(proche, nullptr) << p.port << " " << p.date << " " << p.minute;
      EXPECT_LE(std::abs(proche->minute - p.minute), minutes) << p.port << " " << p.date << " peer " << p.minute;
      EXPECT_LE(std::abs(proche->hauteur - p.hauteur), metres) << p.port << " " << p.date << " peer " << p.hauteur;
    }
  }

  TempDir dir_;
  std::unique_ptr<platform::Table> reference_;
};

TEST_F(Pairs, BrestDatesWithinTenMinutesAndTwentyCentimetres) {
  comparer(lire_brest(), RegleExtreme::MilieuPalier, 10, 0.20);
  comparer(lire_brest(), RegleExtreme::PremiereMinute, 20, 0.20);
}

TEST_F(Pairs, ThreePortsOnTenthMarch2024) {
  const auto pairs = lire_neaps({{"BREST", z0("BREST")}, {"ST MALO", z0("ST MALO")}, {"CHERBOURG", z0("CHERBOURG")}});
  EXPECT_EQ(pairs.size(), 12u);
  comparer(pairs, RegleExtreme::MilieuPalier, 10, 0.20);
  comparer(pairs, RegleExtreme::PremiereMinute, 20, 0.20);
}

TEST_F(Pairs, BrestTwentyFirstMarch2015HasFourExtremesInOrder) {
  const auto e = nos_extremes("BREST", "2015-03-21", RegleExtreme::MilieuPalier);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_TRUE(e[0].pleine_mer);
  EXPECT_FALSE(e[1].pleine_mer);
  EXPECT_TRUE(e[2].pleine_mer);
  EXPECT_FALSE(e[3].pleine_mer);
}

}  // namespace
}  // namespace corvel::marees
