// Erasing a ship's readings: its rows of "releves.db", "log.db" and
// "connexion.db" go, other ships' rows stay, missing tables are skipped and a
// table without the ship field is refused untouched.
#include <gtest/gtest.h>

#include "alvo/releves/releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::releves {
namespace {

namespace fs = std::filesystem;
using platform::FieldType;
using platform::Table;

class Effacer : public ::testing::Test {
 protected:
  // All tables live in the bd folder of the temporary directory.
  fs::path table(const char* nom) { return dir_.path() / "bd" / nom; }
  void lignes(const char* nom, const char* champ, std::initializer_list<const char*> navires) {
    // Creates the table if needed, with the given ship field and one other text field, then posts
    // one row per name.
    auto t = Table::open_or_create(table(nom), {{{champ, FieldType::Text, 20}, {"Texte", FieldType::Text, 40}}, {}});
    for (const char* n : navires) {
      t.append();
      t.set_string(champ, n);
      t.set_string("Texte", "x");
      t.post();
    }
  }
  int compte(const char* nom, const char* champ, const char* navire) {
    auto t = Table::open(table(nom));
    // Counts only the rows whose ship field equals the name.
    t.set_filter({{champ, platform::Value(std::string(navire))}});
    return t.record_count();
  }
  TempDir dir_;
};

TEST_F(Effacer, TheShipsRowsGoFromTheThreeTablesOthersStay) {
  struct Cas {
    const char* table;
    const char* champ;
  };
  // connexion.db names its ship field Utilisateur, and the two others name it Identification.
  const Cas cas[] = {{"releves.db", "Identification"}, {"log.db", "Identification"}, {"connexion.db", "Utilisateur"}};
  // Each table gets six rows, four of them for "Ar Vag", so the two rows of "Autre" must remain.
  for (const auto& c : cas) lignes(c.table, c.champ, {"Ar Vag", "Autre", "Ar Vag", "Ar Vag", "Autre", "Ar Vag"});
  effacer(dir_.path(), "Ar Vag");
  for (const auto& c : cas) {
    EXPECT_EQ(compte(c.table, c.champ, "Ar Vag"), 0) << c.table;
    EXPECT_EQ(compte(c.table, c.champ, "Autre"), 2) << c.table;
  }
}

TEST_F(Effacer, MissingTablesAreSkipped) {
  lignes("log.db", "Identification", {"Ar Vag", "Autre"});
  // Only log.db exists: effacer must clean it and create none of the other tables.
  EXPECT_NO_THROW(effacer(dir_.path(), "Ar Vag"));
  EXPECT_EQ(compte("log.db", "Identification", "Ar Vag"), 0);
  EXPECT_EQ(compte("log.db", "Identification", "Autre"), 1);
  EXPECT_FALSE(fs::exists(table("releves.db")));
}

TEST_F(Effacer, ATableWithoutTheShipFieldIsRefusedAndKept) {
  lignes("connexion.db", "Nom", {"Ar Vag", "Autre"});
  // Here connexion.db names the field "Nom", so the erase throws and both rows stay.
  EXPECT_THROW(effacer(dir_.path(), "Ar Vag"), platform::TableError);
  EXPECT_EQ(Table::open(table("connexion.db")).record_count(), 2);
}

}  // namespace
}  // namespace corvel::alvo::releves
