// The analysis of the readings: the steady-sailing filter, the window of
// time walked over the readings with its running average, the working copy
// prepared for the polar comparison, the simulator's file and the settings'
// bounds.
#include "alvo/releves/analyse.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "alvo/releves/schema_releves.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::releves {
namespace {

namespace fs = std::filesystem;
using shared::DateTime;

// DateTime counts in days, so one second is 1 / 86400 day.
constexpr double kSeconde = 1.0 / 86400;

// Reads the whole file as raw bytes, line ends included.
std::string octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FiltreAllure, KeepsSteadySailingAndDropsTheSettlingAfterEachChange) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<int, double>> lignes;  // angle, seconds
    int allure;
    std::vector<bool> garde;
  };
  // Converts each case's seconds into days.
  auto s = [](double secondes) { return secondes * kSeconde; };
  const Cas cas[] = {
      {"one angle throughout: all kept", {{40, s(0)}, {40, s(10)}, {41, s(20)}, {39, s(30)}, {40, s(40)}}, 60,
       {true, true, true, true, true}},
      {"a tack: the change and 60 s after it go, 60 s included",
       {{40, s(0)}, {40, s(10)}, {320, s(20)}, {320, s(50)}, {321, s(80)}, {320, s(81)}, {320, s(90)}},
       60,
       {true, true, false, false, false, true, true}},
      {"a new change inside the settling starts again",
       {{40, s(0)}, {90, s(10)}, {90, s(20)}, {130, s(30)}, {130, s(40)}, {130, s(100)}, {130, s(110)}},
       60,
       {true, false, false, false, false, true, true}},
      {"the last reading always stays", {{40, s(0)}, {200, s(10)}, {200, s(20)}}, 60, {true, false, true}},
      {"no settling delay: only the change goes", {{40, s(0)}, {80, s(10)}, {80, s(10)}, {80, s(30)}}, 0,
       {true, false, false, true}},
      {"359 and 0 are one degree apart", {{359, s(0)}, {0, s(10)}, {1, s(20)}, {358, s(30)}}, 60,
       {true, true, false, true}},
      {"one reading", {{10, s(0)}}, 60, {true}},
  };
  // filtre_allure returns one flag per reading, in order. A change of angle drops the reading that
  // makes it and each reading up to the settling delay after it. A later change restarts the
  // count, and the last reading is kept in any case. In the tack case the change is at 20 s, so 50
  // s and 80 s (exactly 60 s later) go, and 81 s stays.
  for (const auto& c : cas) EXPECT_EQ(filtre_allure(c.lignes, c.allure), c.garde) << c.nom;
}

TEST(FiltreAllure, TrueWindAngleIsTheDirectionOffTheHeadingInWholeDegrees) {
  // angle_vent_reel takes the direction, then the heading: 350 − 10 = 340, and 10 − 350 = −340
  // wraps to 20.
  EXPECT_EQ(angle_vent_reel(350, 10), 340);
  EXPECT_EQ(angle_vent_reel(10, 350), 20);
  EXPECT_EQ(angle_vent_reel(100, 10), 90);
  // Rounding comes after the wrap, so 359.7 gives 360, not 0.
  EXPECT_EQ(angle_vent_reel(359.7, 0), 360);
  EXPECT_EQ(angle_vent_reel(45.5, 0), 46);  // half to even
  EXPECT_EQ(angle_vent_reel(44.5, 0), 44);
}

// Builds readings dated h hours after midnight of a fixed day, each carrying only a ground speed.
std::vector<ReleveAnalyse> heures(std::initializer_list<std::pair<double, double>> h_v) {
  std::vector<ReleveAnalyse> r;
  for (const auto& [h, v] : h_v) {
    ReleveAnalyse a;
    a.date = DateTime(DateTime::from_civil(2025, 6, 1).days() + h / 24);
    a.vitesse_fond = v;
    r.push_back(a);
  }
  return r;
}

TEST(FenetreAnalyse, WalksTheReadingsByIntervalsAndAveragesInside) {
  const auto r = heures({{0, 4}, {0.2, 5}, {0.4, 6.5}, {1.1, 7}, {1.3, 2}, {2.6, 3}, {3.0, 9}});
  // Intervals count quarter hours. The readings span 3 h, and round(3 + 1) = 4 hours gives 16. An
  // empty list still gives 4, one hour.
  EXPECT_EQ(maximum_intervalle(r), 4 * 4);  // round(3 h + 1) = 4 hours
  EXPECT_EQ(maximum_intervalle({}), 4);

  FenetreAnalyse f(r, 4);  // one hour
  f.aller_fin();
  // The latest start reaching the last reading: the first at or after 2.0 h.
  EXPECT_EQ(f.debut(), 5u);
  EXPECT_EQ(f.dedans(), (std::vector<std::size_t>{5, 6}));
  f.precedent();
  // Nothing starts between 1.6 h and 2.6 h: back to the reading before.
  EXPECT_EQ(f.debut(), 4u);
  // From the first reading at 0 h, the hour holds the readings at 0, 0.2 and 0.4 h; the one at 1.1
  // h is outside.
  f.aller_debut();
  EXPECT_EQ(f.dedans(), (std::vector<std::size_t>{0, 1, 2}));
  // suivant starts at the first reading after the window, 1.1 h. Its hour holds 1.1 and 1.3 h, and
  // 2.6 h is beyond 2.1 h.
  f.suivant();
  EXPECT_EQ(f.debut(), 3u);
  EXPECT_EQ(f.dedans(), (std::vector<std::size_t>{3, 4}));
  f.suivant();
  EXPECT_EQ(f.debut(), 5u);
  f.suivant();  // the last window already holds the last reading
  EXPECT_EQ(f.debut(), 5u);

  f.aller_debut();
  // serie keeps a running average per reading: 4, then (4 + 5) / 2 = 4.5, then (4 + 5 + 6.5) / 3.
  const auto s = serie(r, f.dedans(), "Vitesse_fond");
  ASSERT_EQ(s.valeurs.size(), 3u);
  EXPECT_DOUBLE_EQ(s.moyennes[0].second, 4);
  EXPECT_DOUBLE_EQ(s.moyennes[1].second, 4.5);
  EXPECT_DOUBLE_EQ(s.moyennes[2].second, 5.17);  // 15.5 / 3 to two decimals
  EXPECT_DOUBLE_EQ(s.moyenne, 5.17);
  // The period spans the whole interval from the window's start, one hour, not just the 0.4 h
  // between its first and last readings.
  const auto p = f.periode();
  ASSERT_TRUE(p);
  EXPECT_NEAR((p->second.days() - p->first.days()) * 24, 1.0, 1e-9);
}

class Preparation : public ::testing::Test {
 protected:
  fs::path source() { return dir_.path() / "releves.db"; }
  fs::path copie() { return dir_.path() / "commun" / "releves.db"; }
  // Each row has the apparent wind 10° below the true one, with speeds 10 and 14, so the
  // corrections can be checked on both winds.
  void ecrire(std::initializer_list<std::tuple<const char*, double, double, double, double>> lignes) {
    auto t = platform::Table::open_or_create(source(), schema_releves());
    for (const auto& [nom, secondes, vent, cap, surface] : lignes) {
      t.append();
      t.set_string("Identification", nom);
      t.set_string("Date", DateTime(DateTime::from_civil(2025, 6, 1, 10).days() + secondes * kSeconde).to_table_text());
      t.set_float("vent_reel_origine", vent);
      t.set_float("vent_apparent_origine", vent - 10);
      t.set_float("vent_reel_vitesse", 10);
      t.set_float("vent_apparent_vitesse", 14);
      t.set_float("cap_surface", cap);
      t.set_float("vitesse_surface", surface);
      t.post();
    }
  }
  TempDir dir_;
};

TEST_F(Preparation, TheCopyKeepsTheShipCorrectedAndSteady) {
  ecrire({{"Ariel", 0, 40, 0, 5},
          {"Autre", 5, 40, 0, 5},
          {"Ariel", 10, 40, 0, 6},
          {"Ariel", 20, 300, 0, 6},   // tack: goes
          {"Ariel", 40, 300, 0, 6},   // settling: goes
          {"Ariel", 100, 300, 0, 6},  // steady again
          {"Ariel", 110, 300, 0, 7}});
  fs::create_directories(copie().parent_path());
  ReglagesAnalyse r;
  r.girouette = 15;   // +1.5°
  r.anemometre = -100;  // −10 %
  r.loch = 200;       // +20 %
  r.allure = 60;
  // Seven rows, less the other ship and the two dropped by the tack filter, leave 4.
  EXPECT_EQ(preparer_copie(source(), copie(), "Ariel", r), 4);
  auto t = platform::Table::open(copie());
  ASSERT_EQ(t.record_count(), 4);
  std::vector<double> surfaces;
  for (t.first(); !t.eof(); t.next()) {
    EXPECT_EQ(t.as_string("Identification"), "Ariel");
    // Wind speeds lose 10 %: 10 becomes 9, and 14 becomes 12.6.
    EXPECT_NEAR(t.as_float("vent_reel_vitesse"), 9, 1e-9);
    EXPECT_NEAR(t.as_float("vent_apparent_vitesse"), 12.6, 1e-9);
    surfaces.push_back(t.as_float("vitesse_surface"));
  }
  // Surface speeds gain 20 %: the first kept 5 becomes 6, and the last 7 becomes 8.4.
  EXPECT_NEAR(surfaces[0], 6, 1e-9);
  EXPECT_NEAR(surfaces[3], 8.4, 1e-9);
  t.first();
  // Both wind directions gain 1.5°: 40 becomes 41.5, and the apparent 30 becomes 31.5.
  EXPECT_NEAR(t.as_float("vent_reel_origine"), 41.5, 1e-9);
  EXPECT_NEAR(t.as_float("vent_apparent_origine"), 31.5, 1e-9);
  // The source is left as it was.
  EXPECT_EQ(platform::Table::open(source()).record_count(), 7);
}

TEST_F(Preparation, NoReadingOfTheShipLeavesAnEmptyCopy) {
  ecrire({{"Autre", 0, 40, 0, 5}});
  fs::create_directories(copie().parent_path());
  EXPECT_EQ(preparer_copie(source(), copie(), "Ariel", ReglagesAnalyse{}), 0);
  // A missing source table throws.
  EXPECT_THROW(preparer_copie(dir_.path() / "absent.db", copie(), "Ariel", ReglagesAnalyse{}), std::exception);
}

TEST_F(Preparation, TheSimulatorFileIsTabSeparatedWithOneDecimalAndACommaEvenForWholeNumbers) {
  ReleveAnalyse a;
  a.date = DateTime::from_civil(2025, 6, 1, 10, 5, 30);
  a.slatitude = "47°39,120N";
  a.slongitude = "003°21,450W";
  a.vitesse_fond = 6;
  a.cap_fond = 271.26;
  a.vitesse_surface = 5.95;
  a.sondeur = -12.04;
  a.loch = 101.5;
  a.distance = 0.26;
  const fs::path f = dir_.path() / "util" / "parametres.txt";
  // Two readings are given, but only the listed index 1 becomes a data line. The util folder is
  // not created beforehand.
  ecrire_parametres(f, "Ariel", {a, a}, {1});
  // Values go out with one decimal and a comma even when whole: 6 is 6,0, 271.26 is 271,3, 5.95
  // rounds to 6,0 and 0.26 to 0,3. The fields left unset come out as 0,0, and each line ends with
  // a tab before CRLF.
  const std::string attendu =
      "Identification\tDate\tSlatitude\tSlongitude\tVitesse_fond\tCap_fond\tVitesse_surface\tCap_surface\t"
      "Vent_apparent_origine\tVent_apparent_vitesse\tSondeur\tloch\tDistance\r\n"
      "Ariel\t01/06/2025 10:05:30\t47\xB0"
      "39,120N\t003\xB0"
      "21,450W\t6,0\t271,3\t6,0\t0,0\t0,0\t0,0\t-12,0\t101,5\t0,3\t\r\n";
  EXPECT_EQ(octets(f), attendu);
}

TEST(ReglagesAnalyse, ReadBackWithinTheirBoundsAndDefaultsForBadTexts) {
  TempDir dir;
  platform::Registry reg(dir.path() / "registre");
  auto ecrire = [&](const char* nom, const char* valeur) {
    reg.write_string(platform::kKeyCorvel, platform::kSectionAlvo, nom, valeur);
  };
  // With nothing stored, the defaults are read back.
  auto defaut = ReglagesAnalyse::lire(reg);
  EXPECT_EQ(defaut.allure, 60);
  EXPECT_EQ(defaut.intervalle, 1);
  EXPECT_EQ(defaut.source, "Vitesse_fond");
  // On reading back, "-2,5" becomes −25 tenths and 45 % is cut to the 30 % bound (300). An
  // unreadable text gives 0, 500 is cut to 120 and 0 is raised to 1. The source gets a capital
  // first letter.
  ecrire("Angirouette", "-2,5");
  ecrire("Ananemometre", "45");   // above 30 %
  ecrire("Anloch", "abc");
  ecrire("Anallure", "500");
  ecrire("Aninterval", "0");
  ecrire("Ansource", "vent_reel_vitesse");
  const auto r = ReglagesAnalyse::lire(reg);
  EXPECT_EQ(r.girouette, -25);
  EXPECT_EQ(r.anemometre, 300);
  EXPECT_EQ(r.loch, 0);
  EXPECT_EQ(r.allure, 120);
  EXPECT_EQ(r.intervalle, 1);
  EXPECT_EQ(r.source, "Vent_reel_vitesse");
  // Writing back turns tenths into text with a comma: −25 as "-2,5" and 300 as "30".
  r.ecrire(reg);
  EXPECT_EQ(reg.read_string(platform::kKeyCorvel, platform::kSectionAlvo, "Angirouette", ""), "-2,5");
  EXPECT_EQ(reg.read_string(platform::kKeyCorvel, platform::kSectionAlvo, "Ananemometre", ""), "30");
}

}  // namespace
}  // namespace corvel::alvo::releves
