// The own ship's tables and arithmetic: positions row, session start, history
// and track bounds, vector triangle, threshold alarms, icon choice and the
// waypoint display.
#include <gtest/gtest.h>

#include "../../support/temp_dir.hpp"
#include "alvo/ownship/actualiser.hpp"
#include "alvo/ownship/affichage_wp.hpp"
#include "alvo/ownship/icone_navire.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/ownship/triangle.hpp"
#include "geometrie_plane.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::ownship {
namespace {

using platform::Table;

class NavireTest : public ::testing::Test {
 protected:
  TempDir dir_;
  FichiersNavire fichiers_{dir_.path()};

  int lignes(const std::filesystem::path& f) { return Table::open(f).record_count(); }
};

TEST_F(NavireTest, SauverPositionAppendsOnceThenUpdatesTheShipsRow) {
  t_navire n;
  n.nom = "Alcyone";
  n.position = {47.5, -3.25};
  n.fond.direction = 123;
  sauver_position(n, fichiers_);
  n.position = {48, -4};
  sauver_position(n, fichiers_);
  EXPECT_EQ(lignes(fichiers_.positions), 1);
  t_navire lu;
  lu.nom = "Alcyone";
  ASSERT_TRUE(lire_position(lu, fichiers_));
  EXPECT_DOUBLE_EQ(lu.position.latitude, 48);
  EXPECT_DOUBLE_EQ(lu.fond.direction, 123);
  lu.nom = "Inconnu";
  EXPECT_FALSE(lire_position(lu, fichiers_));
}

TEST_F(NavireTest, ChargerNavireEmptiesHistoryAndTrackAndStartsStill) {
  t_navire n;
  n.nom = "A";
  n.fond = {7, 200};
  ajouter_historique(fichiers_.historique, n, {}, shared::DateTime::now());
  ajouter_trace(fichiers_.trace, {1, 1}, 10);
  sauver_position(n, fichiers_);
  t_navire m;
  m.fond = {3, 50};
  m.surface = {4, 60};
  charger_navire(m, "A", {10, 20}, fichiers_);
  EXPECT_EQ(lignes(fichiers_.historique), 0);
  EXPECT_EQ(lignes(fichiers_.trace), 0);
  EXPECT_DOUBLE_EQ(m.fond.longueur, 0);
  EXPECT_DOUBLE_EQ(m.surface.longueur, 0);
  EXPECT_DOUBLE_EQ(m.fond.direction, 200);
  EXPECT_DOUBLE_EQ(m.surface.direction, 200);
  // No positions row: the last position of the ship record, course 0.
  t_navire inconnu;
  inconnu.fond = {3, 50};
  charger_navire(inconnu, "Un nom bien plus long que vingt", {10, 20}, fichiers_);
  EXPECT_EQ(inconnu.nom, "Un nom bien plus lon");
  EXPECT_DOUBLE_EQ(inconnu.position.latitude, 10);
  EXPECT_DOUBLE_EQ(inconnu.fond.direction, 0);
}

TEST_F(NavireTest, NameCutNeverSplitsAnAccentedCharacter) {
  EXPECT_EQ(premiers_caracteres("ééééé", 3), "ééé");
  EXPECT_EQ(premiers_caracteres("ab", 5), "ab");
}

TEST_F(NavireTest, The201stHistoryRowRemovesTheOldest) {
  t_navire n;
  n.nom = "A";
  for (int i = 0; i < 201; ++i) {
    n.position.latitude = i;
    ajouter_historique(fichiers_.historique, n, {}, shared::DateTime::now());
  }
  auto t = Table::open(fichiers_.historique);
  EXPECT_EQ(t.record_count(), 200);
  t.first();
  EXPECT_DOUBLE_EQ(t.as_float("latitude"), 1);
}

TEST_F(NavireTest, HistoryRowCarriesDepthNegatedAndWaypointOnlyWhenActive) {
  t_navire n;
  n.nom = "A";
  n.sondeur = 12.5;
  ComplementsHistorique c;
  c.vmg = 4.2;
  c.instruments["Baro"] = 1013;
  ajouter_historique(fichiers_.historique, n, c, shared::DateTime::from_civil(2024, 1, 2, 3, 4, 5));
  c.wp = WpHistorique{"WP1", "txt", -5, 2.5};
  ajouter_historique(fichiers_.historique, n, c, shared::DateTime::now());
  auto t = Table::open(fichiers_.historique);
  t.first();
  EXPECT_DOUBLE_EQ(t.as_float("sondeur"), -12.5);
  EXPECT_DOUBLE_EQ(t.as_float("Baro"), 1013);
  EXPECT_EQ(t.as_string("Date"), "2024-01-02 03:04:05.000");
  EXPECT_TRUE(t.is_null("WP"));
  t.next();
  EXPECT_EQ(t.as_string("WP"), "WP1");
  EXPECT_DOUBLE_EQ(t.as_float("WP_dist"), 2.5);
}

TEST_F(NavireTest, AHistoryColumnThatDoesNotExistIsNamedAndLeftOutTheRowIsWritten) {
  t_navire n;
  ComplementsHistorique c;
  c.instruments["Inexistante"] = 1;
  c.instruments["sondeur"] = 12;
  EXPECT_EQ(ajouter_historique(fichiers_.historique, n, c, shared::DateTime::now()),
            std::vector<std::string>{"Inexistante"});
  EXPECT_EQ(lignes(fichiers_.historique), 1);
  EXPECT_EQ(ajouter_historique(fichiers_.historique, n, c, shared::DateTime::now()).size(), 1u);
  EXPECT_EQ(lignes(fichiers_.historique), 2);
}

TEST_F(NavireTest, TrackKeepsItsLengthPlusOne) {
  for (int i = 0; i < 8; ++i) ajouter_trace(fichiers_.trace, {double(i), 0}, 5);
  auto t = Table::open(fichiers_.trace);
  EXPECT_EQ(t.record_count(), 6);
  t.first();
  EXPECT_DOUBLE_EQ(t.as_float("latitude"), 2);
}

TEST_F(NavireTest, ActualiserNavireWritesHistoryVtrackAndTrack) {
  t_navire n;
  n.nom = "A";
  n.position = {0.5, 0.005};
  n.fond = {5, 0};
  ContexteCycle c{fichiers_, {}, {}, {}, {}, kLongueurTraceDefaut, false, {}, {}};
  c.vtrack = dir_.path() / "vtrack.dat";
  c.route = {"WP1", {0, 0}, {1, 0}};
  c.maintenant = shared::DateTime::from_civil(2024, 5, 1, 10, 0);
  c.distance_cap = plan;
  c.seuils.maxi_vitfond = {true, "40"};
  const auto r = actualiser_navire(n, c);
  EXPECT_EQ(lignes(fichiers_.historique), 1);
  EXPECT_EQ(lignes(fichiers_.trace), 1);
  auto v = lire_vtrack(c.vtrack);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->nom_wp, "WP1");
  EXPECT_DOUBLE_EQ(v->date, c.maintenant.days());
  EXPECT_NEAR(v->xte, 0.3, 1e-9);
  EXPECT_EQ(r.alarmes, std::vector<int>{8});
}

TEST(Triangle, NoSpeedAndNoCurrentGivesTheSurfaceVector) {
  t_navire n;
  n.surface = {0, 45};
  vecteur_fond(n, plan);
  EXPECT_DOUBLE_EQ(n.fond.longueur, 0);
  EXPECT_DOUBLE_EQ(n.fond.direction, 45);
}

TEST(Triangle, CurrentAcrossTheCourseBendsTheGroundVectorAndBack) {
  t_navire n;
  n.surface = {4, 0};
  n.courant = {3, 90};
  vecteur_fond(n, plan);
  EXPECT_NEAR(n.fond.longueur, 5.0, 0.05);
  EXPECT_EQ(n.fond.direction, 37);
  n.courant = {};
  vecteur_courant(n, plan);
  EXPECT_NEAR(n.courant.longueur, 3.0, 0.05);
  EXPECT_NEAR(n.courant.direction, 90, 1);
  n.fond = n.surface;
  vecteur_courant(n, plan);
  EXPECT_DOUBLE_EQ(n.courant.longueur, 0);
}

TEST(Triangle, CourseOf360IsWrittenAsZero) {
  t_navire n;
  n.surface = {5, 359.8};
  n.courant = {};
  n.courant.longueur = 0.0001;
  vecteur_fond(n, plan);
  EXPECT_EQ(n.fond.direction, 0);
}

TEST(Alarmes, EachThresholdRaisesItsAlarmOnlyWhenTickedAndSet) {
  t_navire n;
  n.fond.longueur = 2;          // knots
  n.vent_apparent.longueur = 30;
  n.sondeur = 3;
  struct Cas { SeuilsAlarmes s; std::vector<int> attendu; };
  SeuilsAlarmes vide;
  SeuilsAlarmes bas;
  bas.mini_vitfond = {true, "30"};   // 3 knots
  bas.mini_vent = {true, "400"};     // 40 knots
  bas.mini_sondeur = {true, "5"};
  SeuilsAlarmes haut;
  haut.maxi_vitfond = {true, "10"};
  haut.maxi_vent = {true, "200"};
  haut.maxi_sondeur = {true, "2"};
  SeuilsAlarmes inactifs = haut;
  inactifs.maxi_vitfond.actif = false;
  inactifs.maxi_vent.texte = "";
  inactifs.maxi_sondeur.texte = "abc";
  for (const auto& c : {Cas{vide, {}}, Cas{bas, {4, 5, 6}}, Cas{haut, {8, 9, 10}}, Cas{inactifs, {}}})
    EXPECT_EQ(alarmes_navire(n, c.s), c.attendu);
}

TEST(IconeNavire, ShipPictureWhenPresentElseTheKindsDefault) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "icon" / "navires");
  dir.write("icon/navires/Alcyone.bmp", "BM");
  EXPECT_EQ(icone_navire(dir.path(), "Alcyone", 0), "\\icon\\navires\\Alcyone.bmp");
  EXPECT_EQ(icone_navire(dir.path(), "Autre", 1), "\\icon\\navire.bmp");
  EXPECT_EQ(icone_navire(dir.path(), "Autre", 0), "\\bd\\navnac.bmp");
  EXPECT_EQ(icone_navire(dir.path(), "../navires/Alcyone", 0), "\\bd\\navnac.bmp");
}

TEST(AffichageWp, DistanceTextBarAndMarkersFollowTheRecord) {
  EnregistrementVtrack e;
  EXPECT_TRUE(affichage_wp(e, 100).distance.empty());
  e.nom_wp = "WP1";
  e.navire_wp = {2.5, 10};
  e.cap_fond = 20;
  e.xte = -0.5;
  auto a = affichage_wp(e, 100);
  EXPECT_EQ(a.distance, "Distance: 2,5 nm   -10°");
  EXPECT_EQ(a.xte, "XTE:  0,5 nm");
  EXPECT_EQ(a.x_repere_xte, 111 - 6);
  EXPECT_EQ(a.haut_repere_distance, 100 - 22 + 78);
  e.navire_wp.distance = 12;
  e.xte = 9.99;
  a = affichage_wp(e, 100);
  EXPECT_EQ(a.haut_repere_distance, 92);
  EXPECT_TRUE(a.xte.empty());
  EXPECT_EQ(a.x_repere_xte, 111 + 115);
}

}  // namespace
}  // namespace corvel::alvo::ownship
