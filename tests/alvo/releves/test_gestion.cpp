// Keeping the readings table: the archive (SQLite backup of the ship's
// readings and logbook entries, checked before the erase), the purge with a
// spacing per ship against GeographicLib, and the append to an archive in
// one transaction.
#include "alvo/releves/gestion_releves.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "../routes/geodsolve.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/table.hpp"
#include "shared/date_time.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::releves {
namespace {

namespace fs = std::filesystem;
using platform::FieldType;
using platform::Table;
using shared::t_position;

std::string octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string integrite(const fs::path& f) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(f.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string r;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* p, int, char** v, char**) {
        *static_cast<std::string*>(p) += v[0] ? v[0] : "";
        // Returning 0 lets sqlite3_exec go on to the next row.
        return 0;
      },
      &r, nullptr);
  sqlite3_close(db);
  return r;
}

class Gestion : public ::testing::Test {
 protected:
  fs::path releves() { return fichier_releves(dir_.path()); }
  fs::path journal() { return dir_.path() / "bd" / "journal.db"; }
  // Posts one reading dated 10:minute on a fixed day, with the log at half the minute and the text
  // "info minute", so that rows can be told apart later.
  void releve(Table& t, std::string_view nom, t_position p, int minute) {
    t.append();
    t.set_string("Identification", nom);
    t.set_string("Date", shared::DateTime::from_civil(2024, 7, 14, 10, minute, 0).to_table_text());
    t.set_float("latitude", p.latitude);
    t.set_float("longitude", p.longitude);
    t.set_float("Loch", minute * 0.5);
    t.set_string("Informations", "info " + std::to_string(minute));
    t.post();
  }
  void releves_de(std::initializer_list<const char*> navires) {
    auto t = Table::open_or_create(releves(), schema_releves());
    // Each reading takes the next minute and 0.01° more latitude: the third row is minute 2, at
    // 47.02.
    int minute = 0;
    for (const char* n : navires) {
      releve(t, n, {47.0 + minute * 0.01, -3.0}, minute);
      ++minute;
    }
  }
  void journal_de(std::initializer_list<const char*> navires) {
    // A minimal logbook with only the ship and a text.
    auto t = Table::open_or_create(
        journal(), {{{"Identification", FieldType::Text, 20}, {"Informations", FieldType::Text, 255}}, {}});
    for (const char* n : navires) {
      t.append();
      t.set_string("Identification", n);
      t.set_string("Informations", std::string("entrée ") + n);
      t.post();
    }
  }
  // Counts a file's rows for one ship through a filter on Identification.
  static int compte(const fs::path& f, const char* nom) {
    auto t = Table::open(f);
    t.set_filter({{"Identification", platform::Value(std::string(nom))}});
    return t.record_count();
  }
  TempDir dir_;
};

TEST_F(Gestion, TheArchiveHoldsTheShipsReadingsAndLogbookThenTheShipsReadingsGo) {
  // Ar Vag has three readings (minutes 0, 2 and 3) and two logbook entries.
  releves_de({"Ar Vag", "Autre", "Ar Vag", "Ar Vag"});
  journal_de({"Ar Vag", "Autre", "Ar Vag"});
  fs::create_directories(dir_.path() / "Releves");
  const auto archive = dir_.path() / "Releves" / "ete.db";
  {
    // A row posted just before, by a connection still open: it must be in
    // the archive even if the log was not folded into the file yet.
    auto t = Table::open(releves());
    releve(t, "Ar Vag", {47.5, -3.1}, 59);
    // The three earlier readings plus the one at minute 59 make 4; the call runs while t is still
    // open.
    EXPECT_EQ(archiver(dir_.path(), "Ar Vag", archive), 4);
  }
  EXPECT_EQ(integrite(archive), "ok");
  auto a = Table::open(archive);
  EXPECT_EQ(a.record_count(), 4);
  EXPECT_EQ(compte(archive, "Ar Vag"), 4);
  a.last();
  EXPECT_EQ(a.as_string("Informations"), "info 59");

  // The logbook archive sits next to the archive and is named after its stem with "_journal.db".
  const auto aj = journal_archive(archive);
  EXPECT_EQ(aj, dir_.path() / "Releves" / "ete_journal.db");
  EXPECT_EQ(integrite(aj), "ok");
  EXPECT_EQ(Table::open(aj).record_count(), 2);
  EXPECT_EQ(compte(aj, "Ar Vag"), 2);

  // The ship's readings are gone, other ships' stay; the logbook is its
  // owner's to erase.
  EXPECT_EQ(compte(releves(), "Ar Vag"), 0);
  EXPECT_EQ(compte(releves(), "Autre"), 1);
  // The logbook keeps all three entries, Ar Vag's included.
  EXPECT_EQ(Table::open(journal()).record_count(), 3);
}

TEST_F(Gestion, AnArchiveWithoutLogbookStillWorks) {
  releves_de({"Ar Vag"});
  const auto archive = dir_.path() / "a.db";
  EXPECT_EQ(archiver(dir_.path(), "Ar Vag", archive), 1);
  // With no logbook table, no logbook archive is made, yet the readings are still erased.
  EXPECT_FALSE(fs::exists(journal_archive(archive)));
  EXPECT_EQ(compte(releves(), "Ar Vag"), 0);
}

TEST_F(Gestion, ARefusedArchiveDeletesNothingAndCreatesNothing) {
  struct Cas {
    const char* nom;
    const char* navire;
    bool archive_existe, journal_existe;
    const char* message;
  };
  const Cas cas[] = {
      {"archive exists", "Ar Vag", true, false, "Ce fichier existe déjà"},
      {"its logbook exists", "Ar Vag", false, true, "Ce fichier existe déjà"},
      {"no reading of the ship", "Personne", false, false, "Pas de relevé à archiver pour Personne"},
  };
  releves_de({"Ar Vag", "Autre", "Ar Vag"});
  journal_de({"Ar Vag"});
  for (const auto& c : cas) {
    TempDir d;
    const auto archive = d.path() / "x.db";
    // A pre-existing archive holds the text "ancien", so any overwrite would show.
    if (c.archive_existe) std::ofstream(archive) << "ancien";
    if (c.journal_existe) std::ofstream(journal_archive(archive)) << "ancien";
    try {
      // The call must throw; reaching the next line counts as a failure.
      archiver(dir_.path(), c.navire, archive);
      ADD_FAILURE() << c.nom;
    } catch (const ErreurGestion& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.nom;
    }
    // An existing archive keeps its bytes, and a missing one is not created.
    EXPECT_EQ(c.archive_existe ? octets(archive) : std::string(fs::exists(archive) ? "present" : ""),
              c.archive_existe ? "ancien" : "")
        << c.nom;
    EXPECT_EQ(fs::exists(journal_archive(archive)), c.journal_existe) << c.nom;
    // Ar Vag's two readings and its logbook entry are all still there.
    EXPECT_EQ(compte(releves(), "Ar Vag"), 2) << c.nom;
    EXPECT_EQ(compte(journal(), "Ar Vag"), 1) << c.nom;
  }
}

TEST_F(Gestion, AnUnreadableLogbookStopsTheArchiveBeforeAnyErase) {
  releves_de({"Ar Vag", "Ar Vag"});
  fs::create_directories(journal().parent_path());
  // With a logbook that is not a database, the archive must fail with no archive file created and
  // no reading erased.
  std::ofstream(journal(), std::ios::binary) << "pas une base";
  const auto archive = dir_.path() / "a.db";
  EXPECT_THROW(archiver(dir_.path(), "Ar Vag", archive), ErreurGestion);
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(journal_archive(archive)));
  EXPECT_EQ(compte(releves(), "Ar Vag"), 2);
}

// 0.2 NM steps north (one minute of latitude is one mile on this sphere),
// two ships interleaved on lines 0.1 NM apart.
TEST_F(Gestion, ThePurgeKeepsTheFirstAndEveryReadingFarEnoughFromTheSameShipsLastKept) {
  constexpr int kN = 10;
  // Latitude rises 0.2 minute, that is 0.2 NM, per step. The east offset in NM is turned into
  // minutes of longitude by dividing by cos 47°.
  auto position = [](int i, double decalage_est) {
    return t_position{47.0 + i * 0.2 / 60.0, -3.0 + decalage_est / 60.0 / std::cos(47.0 * M_PI / 180.0)};
  };
  {
    auto t = Table::open_or_create(releves(), schema_releves());
    for (int i = 0; i < kN; ++i) {
      releve(t, "Ar Vag", position(i, 0.0), i);
      releve(t, "Autre", position(i, 0.1), i);
    }
  }
  // With a 0.5 NM spacing, each ship keeps minutes 0, 3, 6 and 9. Minute 2 is only 0.4 NM from
  // minute 0, while minute 3 is 0.6 NM away, so 6 of the 10 readings go per ship, 12 in all.
  EXPECT_EQ(purger(dir_.path(), 0.5), 2 * (kN - 4));

  auto t = Table::open(releves());
  // Eight rows remain, four per ship.
  EXPECT_EQ(t.record_count(), 8);
  for (const char* nom : {"Ar Vag", "Autre"}) {
    t.set_filter({{"Identification", platform::Value(std::string(nom))}});
    std::vector<int> minutes;
    std::vector<t_position> gardees;
    for (t.first(); !t.eof(); t.next()) {
      minutes.push_back(shared::DateTime::from_table_text(t.as_string("Date"))->to_civil().minute);
      gardees.push_back({t.as_float("latitude"), t.as_float("longitude")});
    }
    EXPECT_EQ(minutes, (std::vector<int>{0, 3, 6, 9})) << nom;
    // What was kept against GeographicLib: each kept pair at least 0.5 apart,
    // and the skipped one before it (0.4) nearer.
    std::vector<std::pair<t_position, t_position>> paires;
    // Two pairs are checked for each kept reading: the reading against the previous kept one, and
    // the previous kept one against the reading skipped just before it.
    for (std::size_t k = 1; k < gardees.size(); ++k) {
      paires.emplace_back(gardees[k - 1], gardees[k]);
      paires.emplace_back(gardees[k - 1], position(minutes[k] - 1, std::string(nom) == "Autre" ? 0.1 : 0.0));
    }
    const auto ref = geodsolve_inverse(paires);
    // Even entries are kept pairs, at least 0.5 NM apart; odd entries hold the skipped readings,
    // which are nearer than 0.5.
    for (std::size_t k = 0; k < ref.size(); k += 2) {
      EXPECT_GE(ref[k].distance, 0.5) << nom << k;
      EXPECT_LT(ref[k + 1].distance, 0.5) << nom << k;
    }
  }
}

TEST_F(Gestion, PurgeWithoutTableOrRowsIsToldOrHarmless) {
  // With no readings table the purge throws, and an empty table purges nothing.
  EXPECT_THROW(purger(dir_.path(), 0.5), ErreurGestion);
  Table::create(releves(), schema_releves());
  EXPECT_EQ(purger(dir_.path(), 0.5), 0);
}

TEST_F(Gestion, AppendingCopiesEveryRecordAndLeavesTheCurrentReadings) {
  releves_de({"Ar Vag", "Autre", "Ar Vag"});
  const auto archive = dir_.path() / "archive.db";
  {
    auto a = Table::open_or_create(archive, schema_releves());
    releve(a, "Ancien", {46.0, -2.0}, 1);
  }
  // The three current readings are copied after the archive's own row, giving 4.
  EXPECT_EQ(ajouter_a_archive(dir_.path(), archive), 3);
  auto a = Table::open(archive);
  EXPECT_EQ(a.record_count(), 4);
  a.last();
  // The last row is the third current reading, minute 2: its log is 2 × 0.5 = 1.0 and its latitude
  // 47.02.
  EXPECT_EQ(a.as_string("Identification"), "Ar Vag");
  EXPECT_EQ(a.as_string("Informations"), "info 2");
  EXPECT_DOUBLE_EQ(a.as_float("Loch"), 1.0);
  EXPECT_DOUBLE_EQ(a.as_float("latitude"), 47.02);
  // The current table keeps its three readings.
  EXPECT_EQ(Table::open(releves()).record_count(), 3);
}

TEST_F(Gestion, AFailedAppendLeavesTheArchiveUnchanged) {
  releves_de({"Ar Vag", "Autre"});
  struct Cas {
    const char* nom;
    std::function<fs::path(const fs::path&)> preparer;
  };
  // Each case prepares an archive that the append must refuse: a table of another layout, a text
  // file, the current readings table itself, and a path with no file.
  const Cas cas[] = {
      {"not a readings table",
       [](const fs::path& d) {
         const auto f = d / "marques.db";
         Table::create(f, {{{"Nom", FieldType::Text, 20}}, {}});
         return f;
       }},
      {"not a database",
       [](const fs::path& d) {
         const auto f = d / "texte.db";
         std::ofstream(f, std::ios::binary) << "du texte";
         return f;
       }},
      {"the current table itself", [this](const fs::path&) { return releves(); }},
      {"missing", [](const fs::path& d) { return d / "absente.db"; }},
  };
  for (const auto& c : cas) {
    TempDir d;
    const auto archive = c.preparer(d.path());
    // Records whether the file existed and what its bytes were, to compare after the failed call.
    const bool existait = fs::exists(archive);
    const auto avant = existait ? octets(archive) : std::string{};
    EXPECT_THROW(ajouter_a_archive(dir_.path(), archive), ErreurGestion) << c.nom;
    EXPECT_EQ(fs::exists(archive), existait) << c.nom;
    // The current table is checked by its record count at the end rather than by its bytes.
    if (existait && archive != releves()) {
      EXPECT_EQ(octets(archive), avant) << c.nom;
    }
  }
  // The current readings stay at two rows after every failed append.
  EXPECT_EQ(Table::open(releves()).record_count(), 2);
}

}  // namespace
}  // namespace corvel::alvo::releves
