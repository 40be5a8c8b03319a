// The stream table of the hour: the pages of the port covering the offset,
// the second search one interval nearer, a port name that is only a value,
// typed copies, and no atlas.
#include <gtest/gtest.h>

#include "alvo/tides/table_courants.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::tides {
namespace {

namespace fs = std::filesystem;
using platform::Table;

class Courants : public ::testing::Test {
 protected:
  void page(const std::string& nom, const std::string& port, int delat) {
    auto t = Table::open_or_create(atlas_, schema_bdcourants());
    t.append();
    t.set_string("Carte", nom);
    t.set_float("Haut lat", 47.7512345);
    t.set_float("Haut long", -3.5);
    t.set_float("Bas lat", 47.6);
    t.set_float("Bas long", -3.26);
    t.set_float("Largeur en pixels", 800);
    t.set_float("Hauteur en pixels", 600);
    t.set_float("Visible", 1);
    t.set_string("Nom du fichier", ".\\CARTES\\COURANTS\\" + nom + ".bmp");
    t.set_string("Reference", port);
    t.set_integer("delat", delat);
    t.post();
  }
  std::vector<std::string> noms() {
    std::vector<std::string> v;
    auto t = Table::open(courants_);
    for (t.first(); !t.eof(); t.next()) v.push_back(t.as_string("Carte"));
    return v;
  }
  TempDir dir_;
  fs::path atlas_ = dir_.path() / "cartes" / "courants" / "bdcourants.db";
  fs::path courants_ = dir_.path() / "bd" / "courants.db";
};

TEST_F(Courants, PagesOfTheHourForThePortOnly) {
  fs::create_directories(courants_.parent_path());
  for (int d = -360; d <= 360; d += 60) page("T" + std::to_string(d), "PORT-TUDY", d);
  page("B60", "BREST", 60);
  struct Cas {
    int decalage;
    const char* page;
  };
  // Each page covers its whole hour: 60 and 119 select "T60", 120 does not.
  const Cas cas[] = {{60, "T60"}, {119, "T60"}, {120, "T120"}, {-1, "T-60"}, {-360, "T-360"}, {419, "T360"}};
  for (const auto& c : cas) {
    const auto r = preparer_table_courants(atlas_, courants_, "PORT-TUDY", c.decalage, 745);
    EXPECT_TRUE(r.atlas);
    EXPECT_EQ(r.pages, 1) << c.decalage;
    EXPECT_EQ(noms(), std::vector<std::string>{c.page}) << c.decalage;
  }
  // The copy keeps typed values and the catalogue layout, "Codage" 0.
  auto t = Table::open(courants_);
  t.first();
  EXPECT_DOUBLE_EQ(t.as_float("Haut lat"), 47.7512345);
  EXPECT_EQ(t.as_integer("Codage"), 0);
  EXPECT_EQ(t.field_count(), 14);
}

TEST_F(Courants, SecondSearchOneIntervalNearer) {
  fs::create_directories(courants_.parent_path());
  for (int d = -360; d <= 360; d += 60) page("T" + std::to_string(d), "PORT-TUDY", d);
  // 420 minutes after high water is 325 before the next one (interval 745).
  auto r = preparer_table_courants(atlas_, courants_, "PORT-TUDY", 420, 745);
  EXPECT_EQ(r.decalage, -325);
  EXPECT_EQ(noms(), std::vector<std::string>{"T-360"});
  r = preparer_table_courants(atlas_, courants_, "PORT-TUDY", -800, 745);
  EXPECT_EQ(r.decalage, -55);
  EXPECT_EQ(noms(), std::vector<std::string>{"T-60"});
}

TEST_F(Courants, PortNameIsAValueAndNoAtlasLeavesTheTableEmpty) {
  fs::create_directories(courants_.parent_path());
  page("T0", "PORT-TUDY", 0);
  const auto r = preparer_table_courants(atlas_, courants_, "X' OR '1'='1", 0, 745);
  EXPECT_TRUE(r.atlas);
  EXPECT_EQ(r.pages, 0);
  EXPECT_TRUE(noms().empty());
  preparer_table_courants(atlas_, courants_, "PORT-TUDY", 0, 745);
  EXPECT_EQ(noms().size(), 1u);
  const auto sans = preparer_table_courants(dir_.path() / "absent.db", courants_, "PORT-TUDY", 0, 745);
  EXPECT_FALSE(sans.atlas);
  EXPECT_TRUE(noms().empty());
}

}  // namespace
}  // namespace corvel::alvo::tides
