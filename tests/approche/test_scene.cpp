// A redraw worked out from real tables: targets red or lime by their own
// verdict, the references written back to "ais.db", closest-approach labels,
// the anchor watch, the marks shown, an old "ais.db" given the new columns,
// a busy "ais.db" leaving everything as it was, and a damaged route state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "approche/approche.hpp"
#include "approche/tables.hpp"
#include "banc.hpp"

namespace corvel::approche::test {
namespace {

constexpr double kSeconde = 1.0 / 86400.0;
constexpr double kT0 = 46000.5;
const t_position kNavire{47.5, -3.0};

const CibleVue* cible(const Scene& s, const std::string& nom) {
  for (const auto& c : s.cibles)
    if (c.nom == nom) return &c;
  return nullptr;
}

class Scene_ : public ::testing::Test {
 protected:
  OptionsRedessin options(int position = 100) {
    OptionsRedessin o;
    o.automatique = false;
    o.position = position;  // 10 nm high: 5 nm to the top and bottom edges
    o.largeur = 302;
    o.hauteur = 240;
    return o;
  }
  Banc b_;
  Approche a_{b_.dossier()};
  Reglages r_;
};

TEST_F(Scene_, SteadyBearingClosingIsRedAndOpeningIsLimeEachByItsOwnVerdict) {
  b_.route(kNavire, 0, 0);
  const auto p1 = decaler(kNavire, 30, 2.0), p2 = decaler(kNavire, 300, 2.0), p3 = decaler(kNavire, 200, 1.0);
  b_.marque("MMSI 1", p1, 8);
  b_.marque("MMSI 2", p2, 8);
  b_.marque("MMSI 3", p3, 8);
  b_.vessel("MMSI 1", p1, 30.0, 2.0, kT0);
  b_.vessel("MMSI 2", p2, 300.0, 2.0, kT0);
  b_.vessel("MMSI 3", p3, 200.0, 1.0, kT0);
  Scene s = a_.redessiner(options(), r_);
  ASSERT_EQ(s.cibles.size(), 3u);
  EXPECT_TRUE(s.detection);
  EXPECT_TRUE(s.alarme());
  for (const auto& c : s.cibles) EXPECT_FALSE(c.danger) << c.nom;  // references only
  EXPECT_EQ(b_.relev_dth("MMSI 1"), shared::DateTime(kT0).to_table_text());

  // 61 s later: 1 keeps its bearing within 0.5 degree and closes, 2 keeps it
  // and opens; 3 is heard again too soon for a check.
  b_.vessel("MMSI 1", p1, 30.5, 1.9, kT0 + 61 * kSeconde);
  b_.vessel("MMSI 2", p2, 300.5, 2.1, kT0 + 61 * kSeconde);
  b_.vessel("MMSI 3", p3, 200.0, 0.9, kT0 + 30 * kSeconde);
  s = a_.redessiner(options(), r_);
  EXPECT_TRUE(cible(s, "MMSI 1")->danger);
  EXPECT_FALSE(cible(s, "MMSI 2")->danger);
  // One flag for all would have given 3 the verdict last computed (2's, or
  // 1's in another order): its own stays "no risk".
  EXPECT_FALSE(cible(s, "MMSI 3")->danger);
  EXPECT_EQ(b_.relev_dth("MMSI 1"), shared::DateTime(kT0 + 61 * kSeconde).to_table_text());
  EXPECT_EQ(b_.relev_dth("MMSI 3"), shared::DateTime(kT0).to_table_text());

  // Later redraws before the next period keep each verdict.
  s = a_.redessiner(options(), r_);
  EXPECT_TRUE(cible(s, "MMSI 1")->danger);
  EXPECT_FALSE(cible(s, "MMSI 2")->danger);
}

TEST_F(Scene_, BearingSteadyAcrossNorthIsARisk) {
  b_.route(kNavire, 0, 0);
  const auto p = decaler(kNavire, 359.8, 2.0);
  b_.marque("MMSI 9", p, 8);
  b_.vessel("MMSI 9", p, 359.5, 2.0, kT0);
  a_.redessiner(options(), r_);
  b_.vessel("MMSI 9", p, 0.3, 1.8, kT0 + 90 * kSeconde);
  EXPECT_TRUE(cible(a_.redessiner(options(), r_), "MMSI 9")->danger);
}

TEST_F(Scene_, CloseApproachSoonIsRedWithItsLabel) {
  // Own ship north at 6 kn; a ship 2 nm ahead southbound at 6 kn: CPA 0 in 10 min.
  b_.route(kNavire, 0, 6.0, "", {}, kT0);
  const auto p = decaler(kNavire, 0, 2.0);
  const auto loin = decaler(kNavire, 90, 3.0);
  b_.marque("MMSI 5", p, 8);
  b_.marque("MMSI 6", loin, 8);
  b_.vessel("MMSI 5", p, 0.0, 2.0, kT0, 6.0, 180.0);
  b_.vessel("MMSI 6", loin, 90.0, 3.0, kT0, 6.0, 90.0);  // running away east
  const Scene s = a_.redessiner(options(), r_);
  ASSERT_NE(cible(s, "MMSI 5"), nullptr);
  EXPECT_TRUE(cible(s, "MMSI 5")->danger);
  EXPECT_EQ(cible(s, "MMSI 5")->etiquette, "CPA 0,00 nm TCPA 10 min");
  EXPECT_FALSE(cible(s, "MMSI 6")->danger);
  EXPECT_EQ(cible(s, "MMSI 6")->etiquette, "");

  // The report was 2 minutes old at the fix: the target is carried 0.2 nm
  // closer, 1.8 nm at 12 kn.
  b_.vessel("MMSI 5", p, 0.0, 2.0, kT0 - 120 * kSeconde, 6.0, 180.0);
  EXPECT_EQ(cible(a_.redessiner(options(), r_), "MMSI 5")->etiquette, "CPA 0,00 nm TCPA 9 min");

  // A tighter setting than the approach: lime again.
  Reglages strict;
  strict.tcpa_maxi = 5;
  EXPECT_FALSE(cible(a_.redessiner(options(), strict), "MMSI 5")->danger);
}

TEST_F(Scene_, AtAnchorVerdictsAreDrawnButNoAlarm) {
  const auto wp = decaler(kNavire, 10, 0.02);
  b_.route(kNavire, 0, 0, "Mouillage", wp, kT0);
  const auto p = decaler(kNavire, 0, 0.03);
  b_.marque("MMSI 7", p, 8);
  b_.vessel("MMSI 7", p, 0.0, 0.03, kT0, 2.0, 180.0);
  Scene s = a_.redessiner(options(20), r_);
  ASSERT_NE(cible(s, "MMSI 7"), nullptr);
  EXPECT_TRUE(cible(s, "MMSI 7")->danger);
  EXPECT_TRUE(s.detection);
  EXPECT_TRUE(s.au_mouillage);
  EXPECT_FALSE(s.alarme());
}

TEST_F(Scene_, MarksShownByLayerAndPlaceAndTheWaypointPanel) {
  const auto wp = decaler(kNavire, 90, 2.0);
  b_.route(kNavire, 90, 5, "Glenan", wp);
  b_.marque("Bouee", decaler(kNavire, 45, 1.0), 2);
  b_.marque("Cachee", decaler(kNavire, 45, 1.2), 9);
  b_.marque("Loin", decaler(kNavire, 45, 30.0), 2);
  b_.marque("Glenan", wp, 1);
  OptionsRedessin o = options();
  Scene s = a_.redessiner(o, r_);
  EXPECT_TRUE(s.marques.empty());  // "Marques" unticked
  EXPECT_FALSE(s.detection);
  o.marques = true;
  s = a_.redessiner(o, r_);
  std::vector<std::string> noms;
  for (const auto& m : s.marques) noms.push_back(m.nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"Bouee", "Glenan"}));
  ASSERT_TRUE(s.wp);
  EXPECT_EQ(s.wp->relevement, "90\u00B0");
  EXPECT_EQ(s.wp->distance, "2,00 nm");
  EXPECT_EQ(s.wp->latitude, " 47\u00B030.0000' N");
  // Course 90: the waypoint straight ahead, above the boat.
  EXPECT_NEAR(s.wp->point.x, 151, 1.0);
  EXPECT_LT(s.wp->point.y, 120);

  // Auto: 2 nm gives the bar 60, S = 6, rings every mile.
  o.automatique = true;
  s = a_.redessiner(o, r_);
  EXPECT_EQ(s.position, 60);
  EXPECT_EQ(s.rayon, "3 nm");
  EXPECT_EQ(s.pas_anneaux, 1.0);
}

TEST_F(Scene_, NearWaypointBearingComesFromPositions) {
  // 0.3 nm at 45 degrees: the Auto scale 9, and the bearing true to the
  // positions where pixels would be several degrees off.
  const auto wp = decaler(kNavire, 45, 0.3);
  b_.route(kNavire, 0, 0, "Proche", wp);
  OptionsRedessin o = options();
  o.automatique = true;
  const Scene s = a_.redessiner(o, r_);
  EXPECT_EQ(s.position, 9);
  EXPECT_EQ(s.rayon, "0,45 nm");
  ASSERT_TRUE(s.wp);
  EXPECT_EQ(s.wp->relevement, "45\u00B0");
  EXPECT_EQ(s.wp->distance, "0,30 nm");

  // At the 20 nm scale a waypoint 0.05 nm away at 10 degrees sits on the
  // boat's own pixel, where pixels would read 270.
  b_.route(kNavire, 0, 0, "Pixel", decaler(kNavire, 10, 0.05));
  const Scene loin = a_.redessiner(options(400), r_);
  ASSERT_TRUE(loin.wp);
  EXPECT_EQ(std::lround(loin.wp->point.x), std::lround(loin.centre.x));
  EXPECT_EQ(std::lround(loin.wp->point.y), std::lround(loin.centre.y));
  EXPECT_EQ(loin.wp->relevement, "10\u00B0");
}

TEST_F(Scene_, OldAisTableGainsTheColumnsAndKeepsItsRows) {
  // A table as alvo_exe made it before the display kept its columns.
  fs::remove(b_.ais());
  auto schema = alvo::intake::schema_ais();
  std::erase_if(schema.fields, [](const platform::FieldDef& f) {
    return f.name == "relev_dth" || f.name == "relevement" || f.name == "Distance";
  });
  platform::Table::create(b_.ais(), schema);
  b_.route(kNavire, 0, 0);
  const auto p = decaler(kNavire, 30, 2.0);
  b_.marque("MMSI 1", p, 8);
  {
    auto t = platform::Table::open(b_.ais());
    t.append();
    t.set_string("user_id", "MMSI 1");
    t.set_string("Name", "AURORE");
    t.set_float("latitude", p.latitude);
    t.set_string("DTH", shared::DateTime(kT0).to_table_text());
    t.set_float("Dernier_relevement", 30.0);
    t.set_float("Derniere_distance", 2.0);
    t.post();
  }
  a_.redessiner(options(), r_);
  auto t = platform::Table::open(b_.ais());
  for (const auto& c : colonnes_approche()) EXPECT_TRUE(t.has_field(c.name)) << c.name;
  ASSERT_EQ(t.record_count(), 1);
  t.first();
  EXPECT_EQ(t.as_string("Name"), "AURORE");
  EXPECT_DOUBLE_EQ(t.as_float("latitude"), p.latitude);
  EXPECT_EQ(t.as_string("relev_dth"), shared::DateTime(kT0).to_table_text());
  EXPECT_DOUBLE_EQ(t.as_float("Distance"), 2.0);
  // alvo_exe's next report writes its fields as before.
  t.edit();
  t.set_float("Derniere_distance", 1.5);
  EXPECT_NO_THROW(t.post());
  completer_ais(b_.ais());  // nothing left to add
}

TEST_F(Scene_, BusyAisTableSkipsTheRedrawAndChangesNothing) {
  b_.route(kNavire, 0, 0);
  const auto p = decaler(kNavire, 30, 2.0);
  b_.marque("MMSI 1", p, 8);
  b_.vessel("MMSI 1", p, 30.0, 2.0, kT0);
  a_.redessiner(options(), r_);
  b_.vessel("MMSI 1", p, 30.2, 1.9, kT0 + 61 * kSeconde);
  {
    // Another program holds the write lock past the wait.
    auto autre = platform::Table::open(b_.ais());
    platform::TableTransaction verrou(autre);
    EXPECT_THROW(a_.redessiner(options(), r_), platform::TableError);
    EXPECT_EQ(a_.verdict("MMSI 1"), std::nullopt);
  }
  EXPECT_EQ(b_.relev_dth("MMSI 1"), shared::DateTime(kT0).to_table_text());
  const Scene s = a_.redessiner(options(), r_);
  EXPECT_TRUE(cible(s, "MMSI 1")->danger);
  EXPECT_EQ(a_.verdict("MMSI 1"), true);
}

TEST_F(Scene_, TargetWithoutAisRowKeepsItsVerdictAndMissingRouteKeepsTheLast) {
  b_.route(kNavire, 0, 0);
  b_.marque("ARPA 1", decaler(kNavire, 100, 1.0), 8);
  Scene s = a_.redessiner(options(), r_);
  ASSERT_EQ(s.cibles.size(), 1u);
  EXPECT_FALSE(s.cibles[0].danger);

  // A short record, then none: the previous route state is kept.
  std::ofstream(b_.dossier() / "vtrack.dat", std::ios::binary | std::ios::trunc) << "court";
  s = a_.redessiner(options(), r_);
  EXPECT_TRUE(s.route_connue);
  EXPECT_EQ(s.cibles.size(), 1u);
  fs::remove(b_.dossier() / "vtrack.dat");
  EXPECT_TRUE(a_.redessiner(options(), r_).route_connue);

  Approche neuve(b_.dossier());
  s = neuve.redessiner(options(), r_);
  EXPECT_FALSE(s.route_connue);
  EXPECT_TRUE(s.cibles.empty());
}

}  // namespace
}  // namespace corvel::approche::test
