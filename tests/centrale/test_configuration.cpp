// The configuration tables: created with their default rows when missing,
// completed to nine port rows, written through, and never overwritten when
// they cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "centrale/configuration.hpp"
#include "centrale/schemas.hpp"
#include "platform/csv.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::centrale {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Configuration, MissingTablesAreCreatedWithNinePortRowsAndOneMultRow) {
  TempDir dir;
  Configuration c(dir.path());
  EXPECT_TRUE(c.erreur().empty()) << c.erreur();
  EXPECT_TRUE(c.persistante());
  auto ports = platform::Table::open(dir.path() / "bd/portconfig.db");
  EXPECT_EQ(ports.record_count(), kSlotCount);
  auto mult = platform::Table::open(dir.path() / "bd/multconfig.db");
  EXPECT_EQ(mult.record_count(), 1);
  EXPECT_EQ(c.port(9), ligne_port_defaut(9));
  EXPECT_EQ(c.mult(), ligne_mult_defaut());
}

TEST(Configuration, ShortPortTableIsCompletedAndItsOwnRowsKept) {
  TempDir dir;
  {
    auto t = platform::Table::open_or_create(dir.path() / "bd/portconfig.db", portconfig_schema());
    t.append();
    t.set_string("Port", "COM");
    t.set_string("Etat", "1");
    t.post();
  }
  Configuration c(dir.path());
  EXPECT_EQ(c.port(1).port, "COM");
  EXPECT_EQ(c.port(1).etat, "1");
  EXPECT_EQ(c.port(2), ligne_port_defaut(2));
  EXPECT_EQ(platform::Table::open(dir.path() / "bd/portconfig.db").record_count(), kSlotCount);
}

TEST(Configuration, ChangesAreWrittenToTheRowOfTheirSlot) {
  TempDir dir;
  {
    Configuration c(dir.path());
    c.set_port(4, ChampPort::Vitesse, "38400");
    c.set_port(4, ChampPort::Start, "!");
    c.set_mult(ChampMult::Reemission, "Vrai");
  }
  Configuration again(dir.path());
  EXPECT_EQ(again.port(4).vitesse, "38400");
  EXPECT_EQ(again.port(4).start, "!");
  EXPECT_EQ(again.port(3).vitesse, "4800");
  EXPECT_EQ(again.mult().reemission, "Vrai");
}

TEST(Configuration, CorruptPortTableIsReportedLeftUntouchedAndDefaultsUsed) {
  TempDir dir;
  fs::create_directories(dir.path() / "bd");
  const std::string junk = "ceci n'est pas une table\x01\x02";
  std::ofstream(dir.path() / "bd/portconfig.db", std::ios::binary) << junk;
  Configuration c(dir.path());
  EXPECT_FALSE(c.persistante());
  EXPECT_NE(c.erreur().find("Configuration illisible"), std::string::npos) << c.erreur();
  EXPECT_EQ(c.port(1), ligne_port_defaut(1));
  c.set_port(1, ChampPort::Etat, "1");  // kept in memory only
  EXPECT_EQ(c.port(1).etat, "1");
  EXPECT_EQ(read_all(dir.path() / "bd/portconfig.db"), junk);
}

TEST(Configuration, ForeignTableWithoutTheFieldsIsReportedToo) {
  TempDir dir;
  platform::Table::create(dir.path() / "bd/portconfig.db",
                          platform::TableSchema{{{"Autre", platform::FieldType::Text, 10}}, {}});
  Configuration c(dir.path());
  EXPECT_FALSE(c.persistante());
  EXPECT_FALSE(c.erreur().empty());
}

TEST(Configuration, InstallationCsvRowsAreTheDefaultRows) {
  const auto ports = platform::csv::parse(read_all(fs::path(CORVEL_DATA_DIR) / "bd/portconfig.csv"));
  ASSERT_EQ(ports.size(), 1u + kSlotCount);
  EXPECT_EQ(ports[0], (platform::csv::Record{"Port", "Vitesse", "Bits", "Parite", "Bitstop", "Flowcontrol",
                                             "Etat", "Start"}));
  for (int n = 1; n <= kSlotCount; ++n) {
    const LignePort d = ligne_port_defaut(n);
    EXPECT_EQ(ports[static_cast<std::size_t>(n)],
              (platform::csv::Record{d.port, d.vitesse, d.bits, d.parite, d.bitstop, d.flowcontrol, d.etat, d.start}));
  }
  const auto mult = platform::csv::parse(read_all(fs::path(CORVEL_DATA_DIR) / "bd/multconfig.csv"));
  ASSERT_EQ(mult.size(), 2u);
  EXPECT_EQ(mult[0], (platform::csv::Record{"Port", "Lignes", "Reemission", "Tracking", "CRMB", "Autopilot"}));
  const LigneMult m = ligne_mult_defaut();
  EXPECT_EQ(mult[1], (platform::csv::Record{m.port, m.lignes, m.reemission, m.tracking, m.crmb, m.autopilot}));
}

}  // namespace
}  // namespace corvel::centrale
