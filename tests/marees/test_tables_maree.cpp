// "reference.db" built from the installation rows and "maree.db" written.
#include <gtest/gtest.h>

#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "temp_dir.hpp"

namespace corvel::marees {
namespace {

namespace fs = std::filesystem;
using platform::Table;

TEST(Reference, InstallationRowsGiveTheTwelvePortsInListOrder) {
  TempDir dir;
  const auto file = dir.path() / "reference.db";
  ASSERT_EQ(platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", file, schema_reference()), 12);
  auto t = Table::open(file);
  int i = 0;
  for (t.first(); !t.eof(); t.next(), ++i) EXPECT_EQ(t.as_string("Nom_port"), kPortsReference[i]);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(t.fields()[6].type, platform::FieldType::Integer);   // A6
  EXPECT_EQ(t.fields()[23].type, platform::FieldType::Float);    // A23

  const auto brest = lire_constantes(t, "BREST");
  ASSERT_TRUE(brest);
  EXPECT_EQ((*brest)[5], 2051);   // M2, mm
  EXPECT_EQ((*brest)[15], 109);   // its phase, whole degrees
  EXPECT_EQ((*brest)[20], 4203);  // Z0
  EXPECT_EQ((*brest)[21], 0);
  // An unknown or differently written port is not the last record's.
  EXPECT_FALSE(lire_constantes(t, "LORIENT"));
  EXPECT_FALSE(lire_constantes(t, "brest"));
  EXPECT_TRUE(port_reference("PT DE GRAVE"));
  EXPECT_FALSE(port_reference("Brest"));
}

JourMaree jour_rampe() {
  JourMaree j;
  for (int i = 0; i < kMinutesJour; ++i) j.hauteurs[i] = i / 100.0;
  return j;
}

TEST(Maree, WritesTheQuarterHoursWhateverTheTableHeld) {
  TempDir dir;
  const auto file = dir.path() / "maree.db";
  Table::create(file, schema_maree());
  struct Cas {
    int lignes_avant;
    double heure_avant;  // "Heure" of the rows present before
    double heure_ligne_2;
  };
  // Empty: laid out. 96 rows: only "hauteur" is written. 50 rows: laid out afresh.
  const Cas cas[] = {{0, 0, 0.25}, {96, 7.5, 7.5}, {50, 3, 0.25}};
  for (const auto& c : cas) {
    {
      auto t = Table::open(file);
      t.empty();
      for (int k = 0; k < c.lignes_avant; ++k) {
        t.append();
        t.set_float("Heure", c.heure_avant);
        t.set_float("hauteur", -1);
        t.post();
      }
    }
    auto t = Table::open(file);
    ecrire_maree(t, jour_rampe());
    auto lu = Table::open(file);
    ASSERT_EQ(lu.record_count(), kQuartsJour) << c.lignes_avant;
    lu.move_to(2);
    EXPECT_DOUBLE_EQ(lu.as_float("Heure"), c.heure_ligne_2) << c.lignes_avant;
    EXPECT_DOUBLE_EQ(lu.as_float("hauteur"), 0.15);
    lu.last();
    EXPECT_DOUBLE_EQ(lu.as_float("hauteur"), 14.25);
  }
}

}  // namespace
}  // namespace corvel::marees
