// Recording a reading: the table made when missing, the ship's last history
// record taken over, the ship's values, "Distance" and "Loch" against
// GeographicLib, other ships ignored, the GSM program's message file.
#include "alvo/releves/releves.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "../routes/geodsolve.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "shared/rounding.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::releves {
namespace {

namespace fs = std::filesystem;
using platform::Table;
using shared::t_position;

// Each test gets a fresh temporary directory holding an empty history table at bd/historique.db.
// The GSM message path is set, but the file is only written by tests that call ecrire_gsm.
class Releves : public ::testing::Test {
 protected:
  // The history table is created before every test so that recording can read from it. The test
  // that needs it absent removes it itself.
  void SetUp() override {
    historique_ = dir_.path() / "bd" / "historique.db";
    Table::create(historique_, ownship::schema_historique());
    gsm_ = dir_.path() / "alvogsm.txt";
  }
  // Every snapshot carries the same ground, surface, wind and sounder values and the fixture's
  // fixed date, so two readings differ only by ship name and position.
  Instantane navire(std::string nom, t_position p) {
    ownship::t_navire n;
    n.nom = std::move(nom);
    n.position = p;
    n.fond = {6.5, 271.4};
    n.surface = {6.1, 265.0};
    n.vent_apparent = {14.2, 40.0};
    n.vent_reel = {11.0, 75.5};
    n.sondeur = 12.3;
    return instantane(n, date_);
  }
  // Records one reading through p_enregistrer in the temporary directory, using the fixture's
  // history table and GSM path, and returns what it recorded.
  Releve enregistrer(std::string nom, t_position p) {
    return p_enregistrer(dir_.path(), historique_, navire(std::move(nom), p), gsm_);
  }
  // vitesse_fond is set to 99.0 in the history so a test can tell it apart from the snapshot's
  // 6.5. The reading is expected to hold 6.5, so only VMG comes from history.
  void historique(std::string_view nom, double vmg) {
    auto h = Table::open(historique_);
    h.append();
    h.set_string("Identification", nom);
    h.set_float("VMG", vmg);
    h.set_float("vitesse_fond", 99.0);
    h.post();
  }
  // Opened in binary mode so CR LF pairs and Windows-1252 bytes reach the file unchanged.
  void ecrire_gsm(const std::string& octets) { std::ofstream(gsm_, std::ios::binary) << octets; }

  TempDir dir_;
  fs::path historique_, gsm_;
  // A fixed date lets the "Date" field be compared exactly with to_table_text.
  shared::DateTime date_ = shared::DateTime::from_civil(2024, 7, 14, 10, 30, 15);
};

// Two "Ar Vag" records are interleaved with "Autre" ones. The expected VMG of 4.25 rules out the
// ship's first record (3.0) and the table's last record (8.0).
TEST_F(Releves, TheTableIsMadeAndTheReadingHoldsTheShipsValuesOverItsLastHistoryRecord) {
  historique("Ar Vag", 3.0);
  historique("Autre", 7.0);
  historique("Ar Vag", 4.25);  // the ship's last: taken over
  historique("Autre", 8.0);
  // The readings table must be absent first, so this test also shows that recording creates it
  // with every field of schema_releves.
  ASSERT_FALSE(fs::exists(fichier_releves(dir_.path())));
  enregistrer("Ar Vag", {47.7, -3.35});

  auto t = Table::open(fichier_releves(dir_.path()));
  ASSERT_EQ(t.record_count(), 1);
  const auto schema = schema_releves();
  ASSERT_EQ(t.field_count(), static_cast<int>(schema.fields.size()));
  t.first();
  EXPECT_EQ(t.as_string("Identification"), "Ar Vag");
  EXPECT_DOUBLE_EQ(t.as_float("VMG"), 4.25);
  EXPECT_EQ(t.as_string("Date"), date_.to_table_text());
  EXPECT_DOUBLE_EQ(t.as_float("latitude"), 47.7);
  EXPECT_DOUBLE_EQ(t.as_float("longitude"), -3.35);
  const auto textes = shared::position_vers_textes(47.7, -3.35);
  EXPECT_EQ(t.as_string("Slatitude"), textes.latitude);
  EXPECT_EQ(t.as_string("Slongitude"), textes.longitude);
  // The sounder value 12.3 is stored as -12.3. Distance and Loch are 0 because this is the ship's
  // first reading.
  const std::pair<const char*, double> valeurs[] = {
      {"vitesse_fond", 6.5},           {"cap_fond", 271.4},          {"vitesse_surface", 6.1},
      {"cap_surface", 265.0},          {"vent_apparent_origine", 40.0}, {"vent_apparent_vitesse", 14.2},
      {"vent_reel_origine", 75.5},     {"vent_reel_vitesse", 11.0},  {"sondeur", -12.3},
      {"Distance", 0.0},               {"Loch", 0.0}};
  for (const auto& [champ, v] : valeurs) EXPECT_DOUBLE_EQ(t.as_float(champ), v) << champ;
  // No GSM file was written, so Informations stays empty.
  EXPECT_EQ(t.as_string("Informations"), "");
}

// With the history table removed, recording still returns the snapshot values and writes one
// record instead of failing.
TEST_F(Releves, WithoutHistoryTableTheReadingIsStillRecorded) {
  fs::remove(historique_);
  const auto r = enregistrer("Ar Vag", {47.7, -3.35});
  EXPECT_DOUBLE_EQ(r.vitesse_fond, 6.5);
  EXPECT_EQ(Table::open(fichier_releves(dir_.path())).record_count(), 1);
}

// Four positions give three legs, and GeodSolve supplies the reference distance of each leg in
// nautical miles.
TEST_F(Releves, DistanceAndLochFollowGeodSolveAndIgnoreOtherShips) {
  const std::vector<t_position> route = {{47.7, -3.35}, {47.72, -3.41}, {47.9, -3.2}, {48.35, -4.9}};
  std::vector<std::pair<t_position, t_position>> paires;
  for (std::size_t i = 1; i < route.size(); ++i) paires.emplace_back(route[i - 1], route[i]);
  const auto ref = geodsolve_inverse(paires);

  std::vector<Releve> lus;
  // Each "Autre" reading lies tens of degrees away. If it were taken as the previous reading, the
  // next "Ar Vag" distance would be thousands of miles off the reference.
  for (std::size_t i = 0; i < route.size(); ++i) {
    lus.push_back(enregistrer("Ar Vag", route[i]));
    // Another ship's reading far away between the ship's own.
    enregistrer("Autre", {10.0 + static_cast<double>(i), 20.0});
  }
  EXPECT_DOUBLE_EQ(lus[0].distance, 0.0);
  EXPECT_DOUBLE_EQ(lus[0].loch, 0.0);
  double loch = 0.0;
  for (std::size_t i = 1; i < lus.size(); ++i) {
    // The 0.0051 tolerance allows for the distance being rounded to two decimals, which the next
    // check demands exactly.
    EXPECT_NEAR(lus[i].distance, ref[i - 1].distance, 0.0051) << i;
    EXPECT_DOUBLE_EQ(lus[i].distance, shared::round_decimals(lus[i].distance, 2));
    // The expected log is rounded after each addition, as a running total. Its tolerance of 0.011
    // covers the per-leg rounding differences.
    loch = shared::round_decimals(loch + ref[i - 1].distance, 2);
    EXPECT_NEAR(lus[i].loch, loch, 0.011) << i;
  }
  // The last "Ar Vag" reading is found despite the "Autre" readings recorded after it, and its
  // latitude text comes from the final position (48.35, -4.9).
  const auto dernier = dernier_releve(dir_.path(), "Ar Vag");
  ASSERT_TRUE(dernier);
  EXPECT_DOUBLE_EQ(dernier->loch, lus.back().loch);
  EXPECT_EQ(dernier->slatitude, shared::position_vers_textes(48.35, -4.9).latitude);
  EXPECT_FALSE(dernier_releve(dir_.path(), "Personne"));
}

// Without a readings table there is no last reading, rather than an error.
TEST_F(Releves, NoReadingWithoutTable) { EXPECT_FALSE(dernier_releve(dir_.path(), "Ar Vag")); }

// For each case the message file is written, a reading is recorded, and the same first line must
// appear both in the returned reading and in the table's last record.
TEST_F(Releves, TheGsmMessagesFirstLineBecomesTheInformationAndTheFileGoes) {
  struct Cas {
    const char* nom;
    std::string octets;
    std::string attendu;
  };
  // Only the text before the first CR LF is kept, converted from Windows-1252. An empty file gives
  // an empty text, and a 300-character line is cut to 255.
  const Cas cas[] = {
      {"CRLF and Windows-1252", "Mouill\xE9 \xE0 Groix\r\nsuite\r\n", "Mouillé à Groix"},
      {"no line end", "Cap 270", "Cap 270"},
      {"empty file", "", ""},
      {"cut at 255", std::string(300, 'x') + "\n", std::string(255, 'x')},
  };
  for (const auto& c : cas) {
    ecrire_gsm(c.octets);
    const auto r = enregistrer("Ar Vag", {47.7, -3.35});
    EXPECT_EQ(r.informations, c.attendu) << c.nom;
    // The message file is deleted once its text is recorded, so each case starts from a file it
    // wrote itself.
    EXPECT_FALSE(fs::exists(gsm_)) << c.nom;
    auto t = Table::open(fichier_releves(dir_.path()));
    t.last();
    EXPECT_EQ(t.as_string("Informations"), c.attendu) << c.nom;
  }
  // The next reading without a message has none.
  EXPECT_EQ(enregistrer("Ar Vag", {47.7, -3.35}).informations, "");
}

// The readings path holds plain text, so opening it as a table throws TableError. The message file
// must survive so the message is not lost, and the text file must not be rewritten.
TEST_F(Releves, AFailedWriteKeepsTheGsmMessageAndTheTable) {
  fs::create_directories(dir_.path() / "bd");
  std::ofstream(fichier_releves(dir_.path()), std::ios::binary) << "not a database, just text";
  ecrire_gsm("Message\n");
  EXPECT_THROW(enregistrer("Ar Vag", {47.7, -3.35}), platform::TableError);
  EXPECT_TRUE(fs::exists(gsm_));
  std::ifstream in(fichier_releves(dir_.path()), std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(contenu, "not a database, just text");
}

}  // namespace
}  // namespace corvel::alvo::releves
