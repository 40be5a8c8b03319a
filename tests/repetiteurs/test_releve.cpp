// Reading the gauges' values from the history: the newest row of the boat
// that holds each column, stale or blank when the sensor fell silent, and a
// bad column spoiling only its own gauge.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/table.hpp"
#include "repetiteurs/releve.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs {
namespace {

using platform::FieldType;
using shared::DateTime;

// A fixed "now" shared by every test, so row ages are exact.
const DateTime kMaintenant = DateTime::from_civil(2026, 6, 1, 12, 0, 0);

// Dates are counted in days, so the age in seconds is divided by 86400. For example, 120 s is
// about 0.00139 days before noon.
DateTime il_y_a(int secondes) { return DateTime(kMaintenant.days() - secondes / 86400.0); }

class Historique : public ::testing::Test {
 protected:
  // The file holds one history table with the boat, the date, a text waypoint and three number
  // columns.
  void SetUp() override {
    fichier_ = dossier_.path() / "historique.db";
    platform::Table::create(fichier_, {{{"Identification", FieldType::Text, 20},
                                        {"Date", FieldType::DateTime, 0},
                                        {"WP", FieldType::Text, 20},
                                        {"Baro", FieldType::Float, 0},
                                        {"Sondeur", FieldType::Float, 0},
                                        {"Temp_air", FieldType::Float, 0}},
                                       {}});
  }

  // One history row; a column left out stays empty.
  void ligne(const std::string& navire, int age, std::optional<double> baro, std::optional<double> sondeur,
             std::optional<double> air = std::nullopt, const std::string& wp = "") {
    auto t = platform::Table::open(fichier_);
    t.append();
    t.set_string("Identification", navire);
    t.set_string("Date", il_y_a(age).to_table_text());
    t.set_string("WP", wp);
    if (baro) t.set_float("Baro", *baro);
    if (sondeur) t.set_float("Sondeur", *sondeur);
    if (air) t.set_float("Temp_air", *air);
    t.post();
  }

  // Runs raw SQL on the file, bypassing the table layer, so values the layer would refuse can be
  // stored. The table's real name is read back from sqlite_master and quoted into the first "{t}".
  void sql(const std::string& requete) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fichier_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    std::string r = requete;
    r.replace(r.find("{t}"), 3, "\"" + table + "\"");
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, r.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

  // Always reads for Aurore at kMaintenant with 180.0 as the last argument. In these tests, a
  // value 300 s old reads as stale and one 120 s old as fresh.
  Releve lire(std::vector<std::string> colonnes, std::vector<std::string> courbes = {}) {
    return lire_releve({fichier_, "Aurore", std::move(colonnes), std::move(courbes), kMaintenant, 180.0});
  }

  TempDir dossier_;
  std::filesystem::path fichier_;
};

TEST_F(Historique, LaDerniereLigneDuNavireDonneLesValeurs) {
  ligne("Aurore", 120, 1010, -8);
  ligne("Aurore", 60, 1012, -9.5);
  ligne("Autre", 10, 990, -30);  // another boat's newer row is not ours
  // Column names match regardless of case. The newest Aurore row wins, and one opening of the file
  // serves both columns.
  const Releve r = lire({"baro", "SONDEUR"});
  EXPECT_EQ(r.valeur("Baro").etat, Etat::Fraiche);
  EXPECT_EQ(r.valeur("Baro").nombre, 1012);
  EXPECT_EQ(r.valeur("sondeur").nombre, -9.5);
  EXPECT_EQ(r.ouvertures, 1);
}

// The last non-empty sounder value is used, but it is marked stale because it is 300 s old.
TEST_F(Historique, UnCapteurMuetNEstPasZero) {
  // The sounder fell silent 300 s ago: its column is empty in the newer rows.
  ligne("Aurore", 300, 1010, -12);
  ligne("Aurore", 120, 1011, std::nullopt);
  ligne("Aurore", 30, 1012, std::nullopt);
  const Releve r = lire({"Baro", "Sondeur", "Temp_air"});
  EXPECT_EQ(r.valeur("Sondeur").etat, Etat::Perimee);
  EXPECT_EQ(r.valeur("Sondeur").nombre, -12);
  EXPECT_EQ(r.valeur("Baro").etat, Etat::Fraiche);
  // Never given at all: blank, not 0.
  EXPECT_EQ(r.valeur("Temp_air").etat, Etat::Absente);
}

// A text in a number column and a missing column each spoil only their own gauge. Baro still
// reads, and no file-level error is set.
TEST_F(Historique, UneColonneFausseNeGateQueSaJauge) {
  ligne("Aurore", 30, 1012, -5, 18);
  sql("UPDATE {t} SET Temp_air = 'chaud'");
  const Releve r = lire({"Baro", "Temp_air", "Huile_moteur_1"});
  EXPECT_EQ(r.valeur("Temp_air").etat, Etat::Invalide);
  EXPECT_EQ(r.valeur("Huile_moteur_1").etat, Etat::Invalide);  // no such column
  EXPECT_EQ(r.valeur("Baro").etat, Etat::Fraiche);
  EXPECT_EQ(r.valeur("Baro").nombre, 1012);
  EXPECT_TRUE(r.erreur.empty());
}

// An empty string counts like a null, so the older row's -3 is used.
TEST_F(Historique, UnTexteVideEstUnCapteurMuet) {
  ligne("Aurore", 100, 1009, -3);
  ligne("Aurore", 20, 1010, std::nullopt);
  sql("UPDATE {t} SET Sondeur = '' WHERE Baro = 1010");
  EXPECT_EQ(lire({"Sondeur"}).valeur("Sondeur").nombre, -3);
}

// Unlike numbers, the waypoint text comes from the newest row even when it is empty, and it stays
// fresh.
TEST_F(Historique, LeNomDuPointSuitLaDerniereLigneMemeVide) {
  ligne("Aurore", 100, 1009, -3, std::nullopt, "Ouessant");
  ligne("Aurore", 20, 1010, -3, std::nullopt, "");
  EXPECT_EQ(lire({"WP"}).valeur("WP").texte, "");
  EXPECT_EQ(lire({"WP"}).valeur("WP").etat, Etat::Fraiche);
}

// The curve keeps only Aurore's rows with a value, oldest first. Borée's 2000 and the null at 200
// s are both left out.
TEST_F(Historique, CourbeDuNavireDansLOrdre) {
  ligne("Aurore", 300, 1001, -1);
  ligne("Autre", 250, 2000, -1);
  ligne("Aurore", 200, std::nullopt, -1);
  ligne("Aurore", 100, 1003, -1);
  const Releve r = lire({"Baro"}, {"Baro"});
  const auto& c = r.courbe("baro");
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].valeur, 1001);
  EXPECT_EQ(c[1].valeur, 1003);
  EXPECT_LT(c[0].date, c[1].date);
}

// A missing history file flags the table as absent, leaves values blank and is not created.
TEST(HistoriqueAbsent, ToutEstVideEtRienNEstCree) {
  TempDir d;
  const auto f = d.path() / "historique.db";
  const Releve r = lire_releve({f, "Aurore", {"Baro"}, {"Baro"}, kMaintenant, 180.0});
  EXPECT_TRUE(r.table_absente);
  EXPECT_EQ(r.valeur("Baro").etat, Etat::Absente);
  EXPECT_FALSE(std::filesystem::exists(f));
}

// A file that is not a database sets `erreur` and leaves values blank.
TEST(HistoriqueAbime, UnFichierEtrangerDonneUneErreurPasUnPlantage) {
  TempDir d;
  const auto f = d.write("historique.db", "ceci n'est pas une base");
  const Releve r = lire_releve({f, "Aurore", {"Baro"}, {}, kMaintenant, 180.0});
  EXPECT_FALSE(r.erreur.empty());
  EXPECT_EQ(r.valeur("Baro").etat, Etat::Absente);
}

// `pire` returns the worse of two states: stale beats fresh, absent beats stale and invalid beats
// fresh.
TEST(Pire, DeuxColonnes) {
  EXPECT_EQ(pire(Etat::Fraiche, Etat::Perimee), Etat::Perimee);
  EXPECT_EQ(pire(Etat::Absente, Etat::Perimee), Etat::Absente);
  EXPECT_EQ(pire(Etat::Fraiche, Etat::Invalide), Etat::Invalide);
  EXPECT_EQ(pire(Etat::Fraiche, Etat::Fraiche), Etat::Fraiche);
}

}  // namespace
}  // namespace corvel::repetiteurs
