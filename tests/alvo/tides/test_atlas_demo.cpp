// The demonstration atlas script lays out 13 stamped pages of PORT-TUDY and a
// table of exactly the atlas layout the program reads.
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "alvo/tides/table_courants.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::tides {
namespace {

namespace fs = std::filesystem;

// Copies the source chart into a temporary directory and runs the demo script on it with python3.
// The resulting bdcourants.db is then compared field by field with schema_bdcourants, so the
// script and the reader agree on each field's name, type and size.
TEST(AtlasDemo, ThirteenPagesInTheAtlasLayout) {
  TempDir dir;
  fs::create_directories(dir.path() / "cartes");
  fs::copy_file(fs::path(CORVEL_DATA_DIR) / "cartes" / "groixqui.bmp", dir.path() / "cartes" / "groixqui.bmp");
  support::executer(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(CORVEL_DATA_DIR "/../scripts/make_demo_atlas.py"),
                     QString::fromStdString(dir.path().string())},
                    QProcessEnvironment::systemEnvironment());
  auto t = platform::Table::open(dir.path() / "cartes" / "courants" / "bdcourants.db");
  const auto attendu = schema_bdcourants().fields;
  ASSERT_EQ(t.fields().size(), attendu.size());
  for (std::size_t i = 0; i < attendu.size(); ++i) {
    EXPECT_EQ(t.fields()[i].name, attendu[i].name);
    EXPECT_EQ(t.fields()[i].type, attendu[i].type) << attendu[i].name;
    EXPECT_EQ(t.fields()[i].size, attendu[i].size) << attendu[i].name;
  }
  EXPECT_EQ(t.record_count(), 13);
  // The thirteen pages step by 60 minutes from -360 to +360 in table order; the loop advances
  // delat together with the current record.
  int delat = -360;
  for (t.first(); !t.eof(); t.next(), delat += 60) {
    EXPECT_EQ(t.as_string("Reference"), "PORT-TUDY");
    EXPECT_EQ(t.as_integer("delat"), delat);
    EXPECT_EQ(t.as_float("Visible"), 1);
    std::string nom = t.as_string("Nom du fichier");
    // The stored file name is a backslash path. Only the part after the last backslash is looked
    // for in the courants folder; when there is no backslash, npos + 1 wraps to 0 and the whole
    // name is kept.
    nom = nom.substr(nom.rfind('\\') + 1);
    EXPECT_TRUE(fs::exists(dir.path() / "cartes" / "courants" / nom)) << nom;
  }
}

}  // namespace
}  // namespace corvel::alvo::tides
