// Stored routes: loading (record order, broken indexes, missing marks),
// saving, deleting with the route marks, and the replacement of a stored
// route that keeps shared marks and stays whole when it fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <tuple>

#include "../../support/temp_dir.hpp"
#include "alvo/navdata/calques.hpp"
#include "alvo/navdata/nom_libre.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::routes {
namespace {

using platform::Table;
using platform::Value;

// Each test gets a fresh temporary directory, a marks store in it and a RoutesStockees working on
// that store. Members are built in declaration order, so dir_ must stay before marques_, and
// marques_ before routes_. statut_ collects the status text of each call.
class RoutesTest : public ::testing::Test {
 protected:
  TempDir dir_;
  navdata::Marques marques_{dir_.path()};
  RoutesStockees routes_{marques_};
  std::string statut_;

  // Writes a mark at the given position. In these tests layer 10 is a route mark and layer 1 is a
  // mark the user placed.
  void marque(const std::string& nom, int calque, double lat = 47.0, double lon = -3.0) {
    marques_.ecrire_marque(nom, "i", -1, calque, {lat, lon}, "");
  }
  // Sets the Virtuel field directly in the marks table. The ASSERT only leaves this helper, so a
  // missing mark fails the test but the caller goes on.
  void virtuel(const std::string& nom) {
    auto t = marques_.ouvrir();
    ASSERT_TRUE(t.locate("Nom_court", nom));
    t.edit();
    t.set_float("Virtuel", 1);
    t.post();
  }
  bool virtuelle(const std::string& nom) { return marques_.lire(nom)->virtuel; }
  // Adds each named mark in order. A refused name is reported with that name and left out of the
  // returned course.
  t_course course(std::initializer_list<const char*> noms) {
    t_course c;
    for (auto n : noms) EXPECT_TRUE(c.ajouter_wp(marques_, n)) << n;
    return c;
  }
  // Records written as another program (or an older version) may have left them.
  void enregistrements(const std::vector<std::tuple<std::string, std::string, Value>>& lignes) {
    // Appends raw rows (route name, mark short name, index value) without going through
    // sauver_route, so a test can choose the record order and store bad indexes or unknown marks.
    auto t = Table::open_or_create(routes_.fichier(), schema_routes());
    for (auto& [r, m, i] : lignes) {
      t.append();
      t.set_string("nom", r);
      t.set_string("nom_court", m);
      t.set_value("index", i);
      t.post();
    }
  }
  // A refusal is reported with the status text, and the names of whatever the course then holds
  // are returned.
  std::vector<std::string> charger(const std::string& nom) {
    t_course c;
    EXPECT_TRUE(routes_.charger_route(c, nom, statut_)) << statut_;
    return c.noms();
  }
};

// The route stores the marks in order, with A twice. Loading drops what the course held and
// rebuilds it from the marks table, so B comes back where it is now, not where it was when saved.
TEST_F(RoutesTest, SaveThenLoadGivesTheRouteWithMarkPositions) {
  marque("A", 1, 47.0, -3.0);
  marque("B", 10, 47.5, -3.5);
  ASSERT_TRUE(routes_.sauver_route(course({"A", "B", "A"}), "R1", statut_));
  EXPECT_EQ(statut_, kEnregistrementEffectue);
  EXPECT_TRUE(routes_.route_existe("R1"));
  EXPECT_FALSE(routes_.route_existe("R2"));
  marques_.ecrire_marque("B", "i", -1, 10, {46.0, -2.0}, "");  // moved since
  t_course c;
  c.ajouter_wp(marques_, "A");  // whatever was displayed goes
  ASSERT_TRUE(routes_.charger_route(c, "R1", statut_));
  EXPECT_EQ(statut_, "");
  EXPECT_EQ(c.noms(), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_DOUBLE_EQ(c.positions()[1].latitude, 46.0);
  EXPECT_DOUBLE_EQ(c.positions()[1].longitude, -2.0);
}

// The R rows are stored as C, A, B, with a row of route X between them. The load orders them by
// index 0, 1, 2 and ignores X.
TEST_F(RoutesTest, LoadPlacesWaypointsByIndexNotRecordOrder) {
  for (auto n : {"A", "B", "C"}) marque(n, 1);
  enregistrements({{"R", "C", 2.0}, {"X", "A", 0.0}, {"R", "A", 0.0}, {"R", "B", 1.0}});
  EXPECT_EQ(charger("R"), (std::vector<std::string>{"A", "B", "C"}));
}

// An unknown route is not an error. The load succeeds, empties the course and leaves the status
// empty. This holds first with no routes file at all, then with a file that holds only R1.
TEST_F(RoutesTest, LoadOfAMissingNameIsAnEmptyRouteWithEmptyStatus) {
  marque("A", 1);
  t_course c = course({"A"});
  EXPECT_TRUE(routes_.charger_route(c, "R9", statut_));  // no table yet
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(statut_, "");
  enregistrements({{"R1", "A", 0.0}});
  c = course({"A"});
  EXPECT_TRUE(routes_.charger_route(c, "R9", statut_));
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(statut_, "");
}

// One unknown mark refuses the whole route. The course is left empty rather than holding A alone.
TEST_F(RoutesTest, LoadWithAMissingMarkIsRefused) {
  marque("A", 1);
  enregistrements({{"R", "A", 0.0}, {"R", "GONE", 1.0}, {"R", "A", 2.0}});
  t_course c = course({"A"});
  EXPECT_FALSE(routes_.charger_route(c, "R", statut_));
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(statut_, "Marque GONE inexistante");
}

// Each case is written under its own name (R0, R1, …) in the same table, so earlier broken routes
// do not touch later ones. The status reads "Route <name> : <reason>", and 1.5 shows with a
// decimal comma. For indexes 0 and 2, the reason names 1 as missing.
TEST_F(RoutesTest, LoadWithABrokenIndexIsRefused) {
  marque("A", 1);
  struct Cas {
    const char* quoi;
    std::vector<Value> index;
    const char* raison;
  };
  const std::vector<Cas> cas = {
      {"above 1999", {0.0, 2000.0}, "index de point incorrect (2000)"},
      {"negative", {-1.0, 0.0}, "index de point incorrect (-1)"},
      {"not whole", {0.0, 1.5}, "index de point incorrect (1,5)"},
      {"empty", {0.0, std::monostate{}}, "index de point incorrect (vide)"},
      {"repeated", {0.0, 1.0, 1.0}, "index de point en double (1)"},
      {"gap", {0.0, 2.0}, "index de point manquant (1)"},
      {"gap at the start", {1.0}, "index de point manquant (0)"},
  };
  for (std::size_t k = 0; k < cas.size(); ++k) {
    const std::string route = "R" + std::to_string(k);
    std::vector<std::tuple<std::string, std::string, Value>> lignes;
    for (auto& i : cas[k].index) lignes.emplace_back(route, "A", i);
    enregistrements(lignes);
    t_course c = course({"A"});
    EXPECT_FALSE(routes_.charger_route(c, route, statut_)) << cas[k].quoi;
    EXPECT_EQ(c.count(), 0) << cas[k].quoi;
    EXPECT_EQ(statut_, "Route " + route + " : " + cas[k].raison) << cas[k].quoi;
  }
  // A whole route of 2000 points (indexes 0 ... 1999) is fine.
  std::vector<std::tuple<std::string, std::string, Value>> pleine;
  // The rows are written from 1999 down to 0, so the load must sort the largest route it accepts.
  for (int i = kMaxWaypoints - 1; i >= 0; --i) pleine.emplace_back("PLEINE", "A", static_cast<double>(i));
  enregistrements(pleine);
  EXPECT_EQ(charger("PLEINE").size(), static_cast<std::size_t>(kMaxWaypoints));
}

// R1 is saved first so the second case meets an existing name. The three refusals are an empty
// course, that existing name and an empty name.
TEST_F(RoutesTest, SaveRefusals) {
  marque("A", 1);
  ASSERT_TRUE(routes_.sauver_route(course({"A"}), "R1", statut_));
  struct Cas {
    t_course c;
    std::string nom;
    std::string_view statut;
  };
  const std::vector<Cas> cas = {
      {t_course{}, "R2", kPasDeRouteASauver},
      {course({"A"}), "R1", kRouteExistante},
      {course({"A"}), "", kNomIncorrect},
  };
  for (const auto& x : cas) {
    EXPECT_FALSE(routes_.sauver_route(x.c, x.nom, statut_)) << x.statut;
    EXPECT_EQ(statut_, x.statut);
  }
  EXPECT_EQ(routes_.liste(), (std::vector<std::string>{"R1"}));
}

// Saving clears the virtual flag of V1, which the route uses. It deletes V2, a virtual mark the
// route does not use. A, never virtual, is kept.
TEST_F(RoutesTest, SaveClearsVirtualOnItsMarksAndDropsOtherVirtualMarks) {
  for (auto n : {"A", "V1", "V2"}) marque(n, 10);
  virtuel("V1");
  virtuel("V2");
  ASSERT_TRUE(routes_.sauver_route(course({"A", "V1"}), "R1", statut_));
  EXPECT_FALSE(virtuelle("V1"));
  EXPECT_FALSE(marques_.exist_marque("V2"));  // a route mark of a route never saved
  EXPECT_TRUE(marques_.exist_marque("A"));
}

// With R1 and R3 stored, the first free name with prefix R is R2, not R4.
TEST_F(RoutesTest, FreeRouteNameFillsTheFirstGap) {
  marque("A", 1);
  ASSERT_TRUE(routes_.sauver_route(course({"A"}), "R1", statut_));
  ASSERT_TRUE(routes_.sauver_route(course({"A"}), "R3", statut_));
  EXPECT_EQ(navdata::nom_libre("R", marques_), "R2");
}

// liste follows record order and only folds rows of the same route that sit next to each other. So
// R1, split by an R2 row, shows twice.
TEST_F(RoutesTest, ListeSkipsOnlyConsecutiveRepeats) {
  enregistrements({{"R1", "A", 0.0}, {"R1", "B", 1.0}, {"R2", "A", 0.0}, {"R1", "C", 2.0}});
  EXPECT_EQ(routes_.liste(), (std::vector<std::string>{"R1", "R2", "R1"}));
}

// Deleting R1 removes only its layer-10 marks that neither R2 nor the displayed route (the third
// argument) uses. USER, on layer 1, stays. A second delete of R1 fails with its own status.
TEST_F(RoutesTest, DeleteRemovesUnusedRouteMarksOnly) {
  marque("USER", 1);       // not a route mark
  marque("SEUL", 10);      // route mark of this route only
  marque("PARTAGE", 10);   // also in another stored route
  marque("AFFICHE", 10);   // also in the displayed route
  ASSERT_TRUE(routes_.sauver_route(course({"USER", "SEUL", "PARTAGE", "AFFICHE"}), "R1", statut_));
  ASSERT_TRUE(routes_.sauver_route(course({"PARTAGE"}), "R2", statut_));
  const t_course affichee = course({"AFFICHE"});
  EXPECT_TRUE(routes_.supprimer_route("R1", statut_, affichee));
  EXPECT_EQ(statut_, "");
  EXPECT_FALSE(routes_.route_existe("R1"));
  EXPECT_TRUE(routes_.route_existe("R2"));
  EXPECT_TRUE(marques_.exist_marque("USER"));
  EXPECT_FALSE(marques_.exist_marque("SEUL"));
  EXPECT_TRUE(marques_.exist_marque("PARTAGE"));
  EXPECT_TRUE(marques_.exist_marque("AFFICHE"));
  EXPECT_FALSE(routes_.supprimer_route("R1", statut_, affichee));
  EXPECT_EQ(statut_, kPasDeRouteASupprimer);
}

// enregistrer_route replaces the stored route under the same name. C, a layer-10 mark used only by
// the old version, goes. D stays for AUTRE, U stays as a layer-1 mark, and E keeps existing with
// its virtual flag cleared. MA ROUTE is now listed after AUTRE, so its rows were written again.
TEST_F(RoutesTest, ReplacementKeepsSharedMarksAndDropsOldOnlyRouteMarks) {
  marque("A", 1);
  marque("B", 10);    // in both versions
  marque("C", 10);    // old version only
  marque("D", 10);    // old version only, but another route uses it
  marque("U", 1);     // old version only, not a route mark
  marque("E", 10);    // new version only, made while editing
  ASSERT_TRUE(routes_.sauver_route(course({"A", "B", "C", "D", "U"}), "MA ROUTE", statut_));
  ASSERT_TRUE(routes_.sauver_route(course({"D"}), "AUTRE", statut_));
  virtuel("E");
  const t_course nouvelle = course({"A", "E", "B"});
  ASSERT_TRUE(routes_.enregistrer_route(nouvelle, "MA ROUTE", statut_));
  EXPECT_EQ(statut_, kEnregistrementEffectue);
  EXPECT_EQ(charger("MA ROUTE"), (std::vector<std::string>{"A", "E", "B"}));
  EXPECT_TRUE(marques_.exist_marque("B"));
  EXPECT_FALSE(marques_.exist_marque("C"));
  EXPECT_TRUE(marques_.exist_marque("D"));
  EXPECT_TRUE(marques_.exist_marque("U"));
  ASSERT_TRUE(marques_.exist_marque("E"));
  EXPECT_FALSE(virtuelle("E"));
  // No temporary route is left behind.
  EXPECT_EQ(routes_.liste(), (std::vector<std::string>{"AUTRE", "MA ROUTE"}));
}

// An empty course or an empty name is refused with the same statuses as sauver_route, and the
// stored R1 and its mark B stay as they were.
TEST_F(RoutesTest, EnregistrerOfAnEmptyRouteLeavesTheStoredOne) {
  marque("A", 1);
  marque("B", 10);
  ASSERT_TRUE(routes_.sauver_route(course({"A", "B"}), "R1", statut_));
  EXPECT_FALSE(routes_.enregistrer_route(t_course{}, "R1", statut_));
  EXPECT_EQ(statut_, kPasDeRouteASauver);
  EXPECT_EQ(charger("R1"), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(marques_.exist_marque("B"));
  EXPECT_FALSE(routes_.enregistrer_route(course({"A"}), "", statut_));
  EXPECT_EQ(statut_, kNomIncorrect);
}

// The trigger aborts the insert of any row naming PANNE, so the replacement fails mid-write and
// the TableError leaves enregistrer_route. Yet R1 still loads as A, C, mark C is kept and no extra
// route is listed.
TEST_F(RoutesTest, FailedReplacementLeavesTheOldRouteWhole) {
  marque("A", 1);
  marque("C", 10);  // old-only route mark: would go with a successful replacement
  marque("PANNE", 1);
  ASSERT_TRUE(routes_.sauver_route(course({"A", "C"}), "R1", statut_));
  {
    // The disk fails in the middle of the rewrite: the new records after the
    // old ones were deleted.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(routes_.fichier().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER panne BEFORE INSERT ON routes WHEN NEW.nom_court = 'PANNE' "
                           "BEGIN SELECT RAISE(ABORT, 'panne'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_THROW(routes_.enregistrer_route(course({"A", "PANNE"}), "R1", statut_), platform::TableError);
  EXPECT_EQ(charger("R1"), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(marques_.exist_marque("C"));
  EXPECT_EQ(routes_.liste(), (std::vector<std::string>{"R1"}));
}

// Stored names keep their first 20 characters. The 26-letter name is listed cut, but route_existe
// and charger_route still find it by the long name. Saving under the cut form is refused as
// existing.
TEST_F(RoutesTest, LongRouteNamesAreCutToTheStoredForm) {
  marque("A", 1);
  const std::string long_nom = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ASSERT_TRUE(routes_.sauver_route(course({"A"}), long_nom, statut_));
  EXPECT_EQ(routes_.liste(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"}));
  EXPECT_TRUE(routes_.route_existe(long_nom));
  EXPECT_EQ(charger(long_nom), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(routes_.sauver_route(course({"A"}), "ABCDEFGHIJKLMNOPQRST", statut_));
  EXPECT_EQ(statut_, kRouteExistante);
}

}  // namespace
}  // namespace corvel::alvo::routes
