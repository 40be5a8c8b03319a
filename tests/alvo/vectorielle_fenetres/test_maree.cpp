// The tide window's day: loading, high and low waters (rising, falling,
// diurnal, flat days), the height now, the safety bar, and BREST through the
// chart engine's stations against an independent predictor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "alvo/vectorielle_fenetres/maree_chartsrv.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "chartengine/stations_maree.hpp"
#include "fenetres_test.hpp"
#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"

namespace corvel::alvo::vectorielle_fenetres {
namespace {

namespace fs = std::filesystem;

// 240 values of a sine of `periode` minutes, phase in minutes, + 3 m.
std::vector<double> jour(double periode, double phase, double amplitude = 2.0) {
  // Index 0 is a 0.0 filler, so index i holds minute (i − 1) × 6; the 240 samples cover 0 to 1434
  // minutes.
  std::vector<double> h{0.0};
  for (int k = 0; k < 240; ++k) h.push_back(3.0 + amplitude * std::sin(2 * M_PI * (k * 6 - phase) / periode));
  return h;
}

TEST(MareeChartsrv, ExtremesDansLOrdreDuJour) {
  // Semi-diurnal rising at 00:00: HW at 03:06 (quarter of 744 min).
  auto v = extremes_maree(jour(744, 0));
  ASSERT_EQ(v.size(), 4u);
  ASSERT_TRUE(v[0] && v[1] && v[2] && v[3]);
  EXPECT_TRUE(v[0]->pleine_mer);
  EXPECT_FALSE(v[1]->pleine_mer);
  EXPECT_NEAR(v[0]->heures * 60 + v[0]->minutes, 186, 6);
  // enregistrement is the index in the vector, so its clock time is (index − 1) × 6 minutes.
  EXPECT_EQ(v[0]->heures * 60 + v[0]->minutes, (v[0]->enregistrement - 1) * 6);
  // The low water comes half a period after the high: 186 + 372 = 558 minutes, which is 09:18.
  EXPECT_NEAR(v[1]->heures * 60 + v[1]->minutes, 558, 6);
  // Starting falling: low water first.
  v = extremes_maree(jour(744, 372));
  ASSERT_TRUE(v[0]);
  EXPECT_FALSE(v[0]->pleine_mer);
  EXPECT_TRUE(v[1]->pleine_mer);
}

TEST(MareeChartsrv, JourDiurneEtJourPlat) {
  // One HW and one LW: the third search finds nothing and leaves its slot
  // empty; the fourth starts again from 2, where the rising day's first
  // candidate already counts as a low water.
  const auto v = extremes_maree(jour(1490, 0));
  ASSERT_EQ(v.size(), 4u);
  ASSERT_TRUE(v[0] && v[1]);
  EXPECT_TRUE(v[0]->pleine_mer);
  EXPECT_FALSE(v[2]);
  ASSERT_TRUE(v[3]);
  EXPECT_FALSE(v[3]->pleine_mer);
  EXPECT_EQ(v[3]->enregistrement, 4);
  // All equal, or a single value: no direction, no extreme.
  EXPECT_TRUE(extremes_maree(std::vector<double>(241, 2.5)).empty());
  EXPECT_TRUE(extremes_maree({0.0, 4.0}).empty());
}

TEST(MareeChartsrv, SigneDuFuseau) {
  struct Cas {
    const char *texte, *inverse;
    int nombre;
  };
  // The sign swap only exchanges a leading '-' and '+'. "2", "" and "x" come back unchanged; "x"
  // then counts as zone 0. For example "+1" becomes "-1", which gives −1.
  for (const Cas c : {Cas{"-1", "+1", 1}, {"+1", "-1", -1}, {"", "", 0}, {"2", "2", 2}, {"-10", "+10", 10}, {"x", "x", 0}}) {
    EXPECT_EQ(inverser_signe(c.texte), c.inverse);
    EXPECT_EQ(nombre_fuseau(inverser_signe(c.texte)), c.nombre) << c.texte;
  }
}

TEST(MareeChartsrv, HauteurMaintenant) {
  std::vector<double> h{0.0};
  for (int k = 1; k <= 240; ++k) h.push_back(k / 100.0);  // value k = k cm: (k - 1) x 6 minutes
  const QDate d(2024, 1, 15);
  struct Cas {
    int minute;
    const char* texte;
    int x;
  };
  // Value k stands for (k - 1) x 6 min: 07:30 is value 76.
  for (const Cas c : {Cas{0, "0.01", 8}, {450, "0.76", 100}, {453, "0.77", 100}, {1439, "2.4", 301}}) {
    const auto r = hauteur_maintenant(h, QDateTime(d, QTime(c.minute / 60, c.minute % 60)), d);
    EXPECT_FALSE(r.hors_jour);
    EXPECT_EQ(r.texte, c.texte) << c.minute;
    EXPECT_EQ(r.x_marqueur, c.x) << c.minute;
  }
  // A time outside the chosen day shows "xxx.xx". The marker is pinned at 3 the day before and at
  // 308 the day after.
  auto r = hauteur_maintenant(h, QDateTime(d.addDays(-1), QTime(23, 0)), d);
  EXPECT_TRUE(r.hors_jour);
  EXPECT_EQ(r.texte, "xxx.xx");
  EXPECT_EQ(r.x_marqueur, 3);
  r = hauteur_maintenant(h, QDateTime(d.addDays(1), QTime(0, 0)), d);
  EXPECT_EQ(r.x_marqueur, 308);
}

TEST(MareeChartsrv, BarreDeSecurite) {
  // The highest value is 5 m, so the maximum is 50 in tenths of a metre. The position is maximum −
  // level: 25 gives 25, and 80 goes past 50 and gives 0.
  const auto h = jour(744, 0);  // highest 5 m
  auto b = barre_securite(h, 25);
  EXPECT_EQ(b.maximum, 50);
  EXPECT_EQ(b.position, 25);
  EXPECT_EQ(ligne_niveau(b.position, b.maximum), 77);
  b = barre_securite(h, 80);
  EXPECT_EQ(b.position, 0);
  b = barre_securite(h, 0);
  EXPECT_EQ(b.maximum, 0);
  EXPECT_FALSE(ligne_niveau(b.position, b.maximum)) << "no division by a zero maximum";
  EXPECT_EQ(barre_securite(std::vector<double>(241, 0.0), 25).maximum, 0);
}

TEST(MareeChartsrv, LectureDeMareeTxt) {
  TempDir d;
  // Values are centimetres plus the offset in metres, with index 0 kept at 0.0: 512 gives 5.12 +
  // 0.5 = 5.62 and −30 gives 0.2.
  auto h = lire_maree(d.write("m.txt", "    512 \r\n    -30 \r\n      7 \r\n"), 0.5);
  const std::vector<double> attendu{0.0, 5.62, 0.2, 0.57};
  ASSERT_EQ(h.size(), attendu.size());
  for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], attendu[i], 1e-9) << i;
  try {
    lire_maree(d.write("n.txt", "    512 \r\n  abc \r\n"), 0);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The error names the line that failed to parse.
    EXPECT_NE(std::string(e.what()).find("ligne 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(lire_maree(d.path() / "absent.txt", 0), std::runtime_error);
  // The table gets one record per vector entry, including the 0.0 at index 0.
  ecrire_table_maree(d.path() / kTableMaree, h);
  auto t = platform::Table::open(d.path() / kTableMaree);
  EXPECT_EQ(t.record_count(), 4);
  t.first();
  EXPECT_DOUBLE_EQ(t.as_float("Hauteur"), 0.0);
}

// A tide window preset for BREST with zone "-1", which the bench reports as one hour from UT.
struct BancMaree : test::Banc {
  ui::TForm1 f{liens};
  BancMaree() {
    f.nom_station = "BREST";
    f.fuseau = "-1";
    liens.decalage_ut = [] { return 1; };
  }
};

TEST(MareeVectorielle, FenetreEtFichierIllisible) {
  BancMaree b;
  b.d.write("maree.txt", "    100 \r\n    bad \r\n");
  // An unreadable file returns false, keeps the window hidden and shows a single message.
  EXPECT_FALSE(b.f.montrer_prediction());
  EXPECT_FALSE(b.f.isVisible());
  ASSERT_EQ(b.messages.size(), 1u);
  std::string t;
  for (int k = 0; k < 240; ++k) t += "    300 \r\n";
  b.d.write("maree.txt", t);
  ASSERT_TRUE(b.f.montrer_prediction());
  EXPECT_EQ(b.f.windowTitle(), "BREST");
  EXPECT_EQ(b.f.systeme_horaire->text(), QString::fromUtf8("Système horaire : UT+1"));
  for (const auto& c : b.f.champs)
    for (auto* e : c) EXPECT_TRUE(e->text().isEmpty()) << "a flat day has no extreme";
  EXPECT_TRUE(b.f.Timer1.isActive());
  // Once the window is shown, a 30 s timer refreshes it.
  EXPECT_EQ(b.f.Timer1.interval(), 30000);
  // Answer 4 and new requests close it.
  b.f.demander_jour(QDate(2024, 1, 15));
  EXPECT_FALSE(b.f.isVisible());
  EXPECT_FALSE(fs::exists(b.d.path() / "maree.txt"));
}

TEST(MareeVectorielle, SondeurStableEtJourDifferent) {
  BancMaree b;
  std::string t;
  for (int k = 0; k < 240; ++k) t += "    200 \r\n";
  b.d.write("maree.txt", t);
  // Station time = now + (1 - 1) h: the picker's today.
  b.liens.horloge = [] { return QDateTime(QDate::currentDate(), QTime(12, 0)); };
  b.liens.sondeur = [] { return 5.0; };
  b.f.DateTimePicker1->blockSignals(true);
  b.f.DateTimePicker1->setDate(QDate::currentDate());
  b.f.DateTimePicker1->blockSignals(false);
  ASSERT_TRUE(b.f.montrer_prediction());
  b.f.CheckBox1->setChecked(true);
  b.f.CheckBox1Click();
  // The sounder reads 5 m over a 2 m predicted height, so the correction is 5 − 2 = 3. The
  // displayed height is the sounder's 5.
  EXPECT_DOUBLE_EQ(b.f.correction(), 3.0);
  EXPECT_EQ(b.f.hauteur_now->text(), "5");
  b.f.CheckBox1Click();  // the 30 s tick: same depth, same correction
  EXPECT_DOUBLE_EQ(b.f.correction(), 3.0);
  // Another day: "xxx.xx", and the next run drops the correction.
  b.f.DateTimePicker1->blockSignals(true);
  b.f.DateTimePicker1->setDate(QDate::currentDate().addDays(2));
  b.f.DateTimePicker1->blockSignals(false);
  b.f.hauteur_maintenant();
  EXPECT_EQ(b.f.hauteur_now->text(), "xxx.xx");
  b.f.CheckBox1Click();
  // Once the picker's day is not the station's day, the next run resets the correction to 0.
  EXPECT_DOUBLE_EQ(b.f.correction(), 0.0);
}

TEST(MareeVectorielle, NiveauDeSecuriteEtChoixDeDate) {
  BancMaree b;
  // "Piedpilote" is stored in tenths of a metre: "15" is 1.5 m.
  b.registre.write_string("Software\\Corvel", "ALVO", "Piedpilote", "15");
  b.d.write("maree.txt", "    400 \r\n    500 \r\n    300 \r\n");
  ASSERT_TRUE(b.f.montrer_prediction());
  EXPECT_EQ(b.f.ScrollBar1->maximum(), 50);
  // The values 4, 5 and 3 m give a maximum of 50, and the bar sits at 50 − 15 = 35. Moving the bar
  // to 20 gives 50 − 20 = 30, which is 3 m.
  EXPECT_EQ(b.f.ScrollBar1->value(), 35);
  EXPECT_EQ(b.f.Edit2->text(), "1.5");
  b.f.ScrollBar1->setValue(20);
  EXPECT_EQ(b.f.Edit2->text(), "3");
  EXPECT_EQ(b.f.niveau_securite(), 30);
  EXPECT_TRUE(b.f.Timer3.isActive());
  // The Timer3 tick is what saves the new level to the registry.
  b.f.Timer3Timer();
  EXPECT_EQ(b.registre.read_string("Software\\Corvel", "ALVO", "Piedpilote", ""), "30");
  b.f.DateTimePicker1->setDate(QDate(2024, 3, 10));
  // A date change does not send a request at once. It starts a 200 ms timer, and the timer's tick
  // writes the mailbox date and sends request 17.
  EXPECT_TRUE(b.f.Timer2.isActive());
  EXPECT_EQ(b.f.Timer2.interval(), 200);
  b.f.position = {48.38, -4.49};
  b.f.Timer2Timer();
  EXPECT_EQ(b.lire("Marmonth"), "3");
  EXPECT_EQ(b.lire("Marday"), "10");
  ASSERT_FALSE(b.requetes.empty());
  EXPECT_EQ(b.requetes.back().code, "17");
}

// BREST through the stations of the chart server, the file it writes and the
// window's searches, against the peer's extremes (UTC; the window shows
// station time, UT + 1).
TEST(MareeVectorielle, BrestContreLePair) {
  TempDir tables;
  // The reference and harmonic tables are imported from the data CSVs into a temporary folder; the
  // station list is then completed from them. BREST is expected at index 1.
  platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", tables.path() / "reference.db",
                       marees::schema_reference());
  platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv", tables.path() / "harmoniques.db",
                       marees::schema_harmoniques());
  auto stations = chartengine::lire_stations(fs::path(CORVEL_DATA_DIR) / chartengine::kFichierStations);
  chartengine::completer_stations(stations, tables.path() / "reference.db", tables.path() / "harmoniques.db");
  const auto& brest = stations[1];
  ASSERT_EQ(brest.nom, "BREST");
  struct Pair {
    const char* date;
    std::vector<std::pair<int, double>> extremes;  // UTC minute, metres
  };
  const Pair pairs[] = {{"1995-07-12", {{3 * 60 + 29, 7.04}, {9 * 60 + 47, 1.14}, {15 * 60 + 52, 7.33}, {22 * 60 + 19, 0.85}}},
                        {"2015-03-21", {{4 * 60 + 28, 7.83}, {10 * 60 + 52, 0.43}, {16 * 60 + 51, 7.76}}},
                        {"2024-01-15", {{0 * 60 + 39, 1.28}, {6 * 60 + 38, 7.23}, {13 * 60 + 8, 1.20}, {19 * 60 + 6, 6.82}}}};
  for (const auto& p : pairs) {
    int a = 0, m = 0, j = 0;
    std::sscanf(p.date, "%d-%d-%d", &a, &m, &j);
    std::string texte;
    for (double v : chartengine::predire_journee(brest, a, m, j)) {
      char l[32];
      // Each value is written in centimetres as "%7.0f \r\n", the same form that lire_maree reads.
      std::snprintf(l, sizeof l, "%7.0f \r\n", v * 100);
      texte += l;
    }
    BancMaree b;
    b.d.write("maree.txt", texte);
    ASSERT_TRUE(b.f.montrer_prediction());
    std::vector<std::pair<int, double>> nos;
    for (const auto& c : b.f.champs)
      if (!c[0]->text().isEmpty())
        nos.push_back({c[0]->text().toInt() * 60 + c[1]->text().toInt() - 60, c[2]->text().toDouble()});
    for (const auto& [minute, hauteur] : p.extremes) {
      // For example, 1995-07-12 22:19 UTC is 23:19 station time and is kept; anything at or after
      // 23:00 UTC is skipped.
      if (minute + 60 >= 24 * 60) continue;  // past the station's day
      bool trouve = false;
      for (const auto& [n, h] : nos)
        if (std::abs(n - minute) <= 10 && std::abs(h - hauteur) <= 0.20) trouve = true;
      EXPECT_TRUE(trouve) << p.date << " " << minute / 60 << ":" << minute % 60 << " " << hauteur;
    }
  }
}

}  // namespace
}  // namespace corvel::alvo::vectorielle_fenetres
