// The drawings table: points appended, a drawing deleted whole, a point
// moved only when it is still the one shown, the save that keeps rows still
// in the write-ahead log, and the reload that refuses anything that is not a
// drawings file and leaves the table as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../support/temp_dir.hpp"
#include "alvo/dessin/copie_sqlite.hpp"
#include "alvo/dessin/dessins.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::dessin {
namespace {

namespace fs = std::filesystem;
using platform::Table;

std::vector<std::string> noms(const std::vector<PointDessin>& points) {
  std::vector<std::string> n;
  for (const auto& p : points) n.push_back(p.nom);
  return n;
}

class DessinsTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path fichier_ = dir_.path() / "dessin.db";
  Dessins dessins_{fichier_};

  void tracer(const std::string& nom, Nature nature, int n, const std::string& couleur = "clRed") {
    for (int i = 0; i < n; ++i) dessins_.ajouter({nom, nature, {47.0 + i * 0.01, -3.0 - i * 0.01}, couleur});
  }
  // A table of the schema with its rows, written by hand.
  fs::path table_main(const std::string& nom, const platform::TableSchema& schema,
                      const std::function<void(Table&)>& remplir) {
    const fs::path f = dir_.path() / nom;
    Table::create(f, schema);
    auto t = Table::open(f);
    remplir(t);
    return f;
  }
};

TEST_F(DessinsTest, PointsAreStoredInOrderAndADrawingIsDeletedWhole) {
  tracer("L1", Nature::Ligne, 2);
  tracer("L2", Nature::Zone, 3, "clBlue");
  tracer("L3", Nature::Ligne, 1);
  EXPECT_TRUE(dessins_.existe("L2"));
  dessins_.supprimer("L2");
  EXPECT_EQ(noms(dessins_.points()), (std::vector<std::string>{"L1", "L1", "L3"}));
  EXPECT_FALSE(dessins_.existe("L2"));

  // What another session reads back is what was kept in memory.
  const Dessins relus(fichier_);
  ASSERT_EQ(relus.points().size(), 3u);
  EXPECT_EQ(relus.points()[2].nom, "L3");
  EXPECT_EQ(relus.points()[0].nature, Nature::Ligne);
  EXPECT_DOUBLE_EQ(relus.points()[1].position.latitude, 47.01);
  EXPECT_EQ(relus.points()[0].couleur, "clRed");
  auto t = Table::open(fichier_);
  for (const auto& f : schema_dessin().fields) EXPECT_TRUE(t.has_field(f.name)) << f.name;
}

TEST_F(DessinsTest, AMovedPointKeepsItsPlaceAndAChangedTableIsNotEdited) {
  tracer("L1", Nature::Zone, 3);
  dessins_.deplacer(1, {46.5, -2.5});
  EXPECT_DOUBLE_EQ(Dessins(fichier_).points()[1].position.latitude, 46.5);
  EXPECT_EQ(dessins_.points()[1].nom, "L1");

  // Another writer replaced the first records: the point shown is gone.
  {
    auto t = Table::open(fichier_);
    t.first();
    t.edit();
    t.set_string("Nom", "L9");
    t.post();
  }
  EXPECT_THROW(dessins_.deplacer(0, {40.0, -1.0}), platform::TableError);
  EXPECT_THROW(dessins_.deplacer(7, {40.0, -1.0}), platform::TableError);
  EXPECT_DOUBLE_EQ(Dessins(fichier_).points()[0].position.latitude, 47.0);
}

TEST_F(DessinsTest, TheSaveHoldsRowsStillInTheLogAndEmptyingThenReloadingBringsThemBack) {
  // A reader kept open stops the log from being folded into the file, as
  // when the save follows the last points at once.
  auto garde = Table::open(fichier_);
  garde.first();
  tracer("L1", Nature::Zone, 3);
  tracer("L2", Nature::Ligne, 2);

  // A byte copy of the file alone misses those rows.
  const fs::path octets = dir_.path() / "octets.db";
  fs::copy_file(fichier_, octets);
  ASSERT_TRUE(fs::exists(fs::path(fichier_.string() + "-wal")));
  EXPECT_EQ(Table::open(octets).record_count(), 0) << "the fixture must leave the rows in the log";

  const fs::path copie = dir_.path() / "sauvegarde.db";
  dessins_.sauvegarder(copie);
  EXPECT_EQ(Table::open(copie).record_count(), 5);

  dessins_.vider();
  EXPECT_TRUE(dessins_.points().empty());
  EXPECT_EQ(Table::open(fichier_).record_count(), 0);
  // While another connection reads the table, its log cannot be folded in:
  // the table is not replaced under it.
  EXPECT_THROW(dessins_.rechercher(copie), ErreurCopie);
  EXPECT_EQ(Table::open(fichier_).record_count(), 0);
  EXPECT_FALSE(fs::exists(fichier_.string() + ".copie"));
  garde = Table::open(copie);  // the reader goes: the table can be replaced
  dessins_.rechercher(copie);
  EXPECT_EQ(noms(dessins_.points()), (std::vector<std::string>{"L1", "L1", "L1", "L2", "L2"}));
  EXPECT_EQ(Dessins(fichier_).points().size(), 5u);
}

TEST_F(DessinsTest, AFileThatIsNotADrawingsFileIsRefusedAndTheTableStaysAsItWas) {
  tracer("L1", Nature::Zone, 3);
  auto sans = [](std::string_view champ) {
    auto s = schema_dessin();
    std::erase_if(s.fields, [&](const platform::FieldDef& f) { return f.name == champ; });
    return s;
  };
  auto ligne = [](Table& t, const char* lat, std::int64_t nature) {
    t.append();
    t.set_string("Nom", "L1");
    t.set_integer("Nature", nature);
    t.set_value("Latitude", std::string(lat));
    t.set_float("Longitude", -3.0);
    t.post();
  };
  const std::vector<std::pair<std::string, fs::path>> cas = {
      {"no CX", table_main("sans_cx.db", sans("CX"), [](Table&) {})},
      {"no Latitude", table_main("sans_lat.db", sans("Latitude"), [](Table&) {})},
      {"text file", dir_.write("texte.db", "Nom;Nature;X;Y;CX;CY\nL1;1;0;0;0;0\n")},
      {"empty file", dir_.write("vide.db", "")},
      {"missing file", dir_.path() / "absent.db"},
      {"unknown nature", table_main("nature.db", schema_dessin(), [&](Table& t) { ligne(t, "47", 3); })},
      {"latitude beyond the pole", table_main("pole.db", schema_dessin(), [&](Table& t) { ligne(t, "95", 1); })},
  };
  // A latitude column holding text cannot be read as a position.
  auto texte = schema_dessin();
  texte.fields[2].type = platform::FieldType::Text;
  const auto lat_texte = table_main("lat_texte.db", texte, [](Table& t) {
    t.append();
    t.set_string("Nom", "L1");
    t.set_integer("Nature", 2);
    t.set_string("Latitude", "47,5 N");
    t.post();
  });
  auto tous = cas;
  tous.push_back({"latitude as text", lat_texte});
  for (const auto& [nom, f] : tous) {
    EXPECT_THROW(dessins_.rechercher(f), FichierNonDessins) << nom;
    EXPECT_EQ(dessins_.points().size(), 3u) << nom;
    EXPECT_EQ(Dessins(fichier_).points().size(), 3u) << nom;
    EXPECT_FALSE(fs::exists(fichier_.string() + ".copie")) << nom;
  }
}

}  // namespace
}  // namespace corvel::alvo::dessin
