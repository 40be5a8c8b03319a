// The full harmonic engine (the call behind `alvoctl maree --complet`) at
// each of the twelve reference ports against an independent 50-constituent
// predictor: on spring and neap days of several years, every peer extreme has
// ours of the same kind within 3 minutes and 3 cm, and ours has no extreme the
// peer lacks. The peer's extremes are committed in data/ (made by
// peer/predire_extremes.mjs); no network or node is needed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "temp_dir.hpp"

namespace corvel::marees {
namespace {

namespace fs = std::filesystem;

constexpr double kMinutes = 3.0;
constexpr double kMetres = 0.03;

struct ExtremePair {
  bool pleine_mer;
  double minute;   // UTC minute of the day, to the second
  double hauteur;  // metres above the station's mean level
};

struct JourPair {
  std::string date;  // AAAA-MM-JJ
  std::vector<ExtremePair> extremes;
};

// "PORT;AAAA-MM-JJ;PM HH:MM:SS h;BM HH:MM:SS h;..." for one port.
std::vector<JourPair> lire_pair(const std::string& port) {
  std::ifstream in(fs::path(MAREES_DONNEES_TEST) / "extremes_pair_ticon4.txt");
  std::vector<JourPair> jours;
  std::string ligne;
  while (std::getline(in, ligne)) {
    if (ligne.empty() || ligne[0] == '#') continue;
    std::vector<std::string> champs;
    std::stringstream flux(ligne);
    for (std::string c; std::getline(flux, c, ';');) champs.push_back(c);
    if (champs.size() < 3 || champs[0] != port) continue;
    JourPair j{champs[1], {}};
    for (std::size_t i = 2; i < champs.size(); ++i) {
      char type[3] = {};
      int h = 0, m = 0, s = 0;
      double hauteur = 0;
      if (std::sscanf(champs[i].c_str(), "%2s %d:%d:%d %lf", type, &h, &m, &s, &hauteur) != 5) {
        ADD_FAILURE() << "unreadable peer extreme: " << champs[i];
        continue;
      }
      j.extremes.push_back({std::string(type) == "PM", h * 60 + m + s / 60.0, hauteur});
    }
    jours.push_back(std::move(j));
  }
  return jours;
}

// Ours for the day and its two neighbours, minutes counted from the day's 0 h:
// a peer extreme a few seconds from midnight may fall on our other side.
std::vector<ExtremeComplet> autour(const PredicteurComplet& p, const std::string& date) {
  int a = 0, m = 0, j = 0;
  std::sscanf(date.c_str(), "%d-%d-%d", &a, &m, &j);
  const double j0 = jours_1970(a, m, j);
  std::vector<ExtremeComplet> v;
  for (int decalage : {-1, 0, 1}) {
    using namespace std::chrono;
    const year_month_day d{sys_days{days{static_cast<int>(j0) + decalage}}};
    for (auto e : extremes_complets(p, int(d.year()), unsigned(d.month()), unsigned(d.day()))) {
      e.minute += 1440.0 * decalage;
      v.push_back(e);
    }
  }
  return v;
}

class PortsComplets : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override {
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", harmoniques_, schema_harmoniques());
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", reference_, schema_reference());
  }
  TempDir dir_;
  fs::path harmoniques_ = dir_.path() / "harmoniques.db";
  fs::path reference_ = dir_.path() / "reference.db";
};

TEST_P(PortsComplets, WithinThreeMinutesAndThreeCentimetresOfThePeer) {
  const std::string port(GetParam());
  const auto jours = lire_pair(port);
  ASSERT_EQ(jours.size(), 8u) << "peer days of " << port;
  // The peer's zero is the mean level of the station's analysis; that mean
  // above chart datum (ZH) is Z0, A21 of reference.db in millimetres.
  const double z0_mm = lire_constantes(reference_, port).value()[20];
  const PredicteurComplet p(lire_harmoniques(harmoniques_, port), z0_mm);

  double pire_minutes = 0, pire_metres = 0;
  std::size_t compares = 0;
  for (const auto& jour : jours) {
    ASSERT_GE(jour.extremes.size(), 3u) << port << " " << jour.date;
    const auto nous = autour(p, jour.date);
    for (const auto& e : jour.extremes) {
      const ExtremeComplet* proche = nullptr;
      for (const auto& n : nous) {
        if (n.pleine_mer != e.pleine_mer) continue;
        if (!proche || std::abs(n.minute - e.minute) < std::abs(proche->minute - e.minute)) proche = &n;
      }
      ASSERT_NE(proche, nullptr) << port << " " << jour.date;
      const double dt = std::abs(proche->minute - e.minute);
      const double dh = std::abs(proche->hauteur - (e.hauteur + z0_mm / 1000));
      EXPECT_LE(dt, kMinutes) << port << " " << jour.date << (e.pleine_mer ? " PM " : " BM ") << e.minute;
      EXPECT_LE(dh, kMetres) << port << " " << jour.date << (e.pleine_mer ? " PM " : " BM ") << e.minute;
      pire_minutes = std::max(pire_minutes, dt);
      pire_metres = std::max(pire_metres, dh);
      ++compares;
    }
    // No extreme of ours inside the day that the peer does not have (a
    // spurious turn on a stand of the tide, for instance).
    for (const auto& n : nous) {
      if (n.minute < kMinutes || n.minute >= 1440 - kMinutes) continue;
      const bool trouve = std::any_of(jour.extremes.begin(), jour.extremes.end(), [&](const ExtremePair& e) {
        return e.pleine_mer == n.pleine_mer && std::abs(e.minute - n.minute) <= kMinutes;
      });
      EXPECT_TRUE(trouve) << port << " " << jour.date << (n.pleine_mer ? " PM " : " BM ") << n.minute
                          << " not in the peer's day";
    }
  }
  RecordProperty("pire_ecart_minutes", std::to_string(pire_minutes));
  RecordProperty("pire_ecart_metres", std::to_string(pire_metres));
  std::printf("%-20s %zu extremes, worst %.2f min, %.1f cm\n", port.c_str(), compares, pire_minutes,
              pire_metres * 100);
}

std::string nom_test(const ::testing::TestParamInfo<std::string_view>& info) {
  std::string nom(info.param);
  std::replace_if(nom.begin(), nom.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return nom;
}

INSTANTIATE_TEST_SUITE_P(DouzePorts, PortsComplets, ::testing::ValuesIn(kPortsReference), nom_test);

}  // namespace
}  // namespace corvel::marees
