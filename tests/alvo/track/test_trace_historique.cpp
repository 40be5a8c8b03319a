/*
 * Tests how a ship's historical track is read from a record table: which records are kept by name,
 * interval and spacing, how they are numbered, and what a missing or damaged table gives. The
 * fixture writes rows into a temporary releves.db through the essai helpers. Each inner block
 * closes the table before lire_trace_historique reads it with a request built by requete. One test
 * checks the spacing against distances computed by geodsolve_inverse. The last tests cover the
 * date label and spacing text helpers, the source codes, the click test on drawn points and
 * membership in a period.
 */
#include <gtest/gtest.h>

#include <random>

#include "../routes/geodsolve.hpp"
#include "alvo/track/trace_historique.hpp"
#include "fixtures.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::track {
namespace {

using essai::heure;
using shared::DateTime;

// Reduces a track to its record numbers so that cases compare as plain lists.
std::vector<int> numeros(const std::vector<PointHistorique>& p) {
  std::vector<int> n;
  for (const auto& x : p) n.push_back(x.numero);
  return n;
}

class TraceHistorique : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path f = dir.path() / "releves.db";
  // By default the request is for "Alize", with an open interval and a spacing of 0.5.
  RequeteHistorique requete(Intervalle i = {}, double espacement = 0.5) const { return {f, "Alize", i, espacement}; }
};

TEST_F(TraceHistorique, KeepsTheShipsRecordsNumberedInTheWholeTable) {
  {
    auto t = essai::table_releves(f);
    // Rows of another ship come between the ship's own: the numbers the
    // details window and the repeaters use are positions in the whole table.
    essai::ajouter(t, {"Alize", 47.0, -3.0, heure(8)});
    essai::ajouter(t, {"Boreal", 47.0, -3.5, heure(8, 10)});
    essai::ajouter(t, {"Boreal", 47.1, -3.5, heure(8, 20)});
    essai::ajouter(t, {"Alize", 47.1, -3.0, heure(9)});
    essai::ajouter(t, {"alize", 47.2, -3.0, heure(9, 30)});  // another name
    essai::ajouter(t, {"Alize", 47.2, -3.0, heure(10)});
  }
  const auto p = lire_trace_historique(requete());
  // Numbers count from 1 over the whole table. The lowercase "alize" row (number 5) is not this
  // ship's, so only rows 1, 4 and 6 remain.
  EXPECT_EQ(numeros(p), (std::vector<int>{1, 4, 6}));
  EXPECT_DOUBLE_EQ(p[1].position.latitude, 47.1);
  EXPECT_EQ(p[2].date, heure(10));
}

TEST_F(TraceHistorique, SpacingAndBounds) {
  {
    // 0.2 NM steps north along a meridian, one every ten minutes.
    auto t = essai::table_releves(f);
    // Record n lies 0.2·(n−1) NM north of record 1, because 0.2/60 of a degree of latitude is 0.2
    // NM.
    for (int i = 0; i < 10; ++i) essai::ajouter(t, {"Alize", 47.0 + i * 0.2 / 60.0, -3.0, heure(8, i * 5)});
  }
  struct Cas {
    const char* nom;
    Intervalle intervalle;
    double espacement;
    std::vector<int> attendus;
  };
  // Spacing is measured from the last kept point, and a point is kept once its distance reaches
  // the spacing. At 0.5, three steps of 0.2 make 0.6, which keeps 1, 4, 7 and 10. At 0.39, two
  // steps make 0.4, which keeps every second point. The bounds include their own times: a start of
  // 8:12 keeps from record 4, and an end of 8:20 keeps up to record 5.
  const Cas cas[] = {
      {"every point at spacing 0", {}, 0.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"0,50 keeps the first and every third", {}, 0.5, {1, 4, 7, 10}},
      {"0.4 keeps every second", {}, 0.39, {1, 3, 5, 7, 9}},
      {"all closer than the spacing: only the first", {}, 5.0, {1}},
      {"start skips the earlier records", {heure(8, 12), std::nullopt}, 0.0, {4, 5, 6, 7, 8, 9, 10}},
      {"end stops after its time", {std::nullopt, heure(8, 20)}, 0.0, {1, 2, 3, 4, 5}},
      {"both bounds with spacing", {heure(8, 5), heure(8, 35)}, 0.5, {2, 5, 8}},
      {"start after end: only the first at or after the start", {heure(8, 30), heure(8, 10)}, 0.0, {7}},
      {"start after the last record: nothing", {heure(9), std::nullopt}, 0.0, {}},
  };
  for (const auto& c : cas) EXPECT_EQ(numeros(lire_trace_historique(requete(c.intervalle, c.espacement))), c.attendus) << c.nom;
}

TEST_F(TraceHistorique, SpacingDecidedOnTheGreatCircleDistanceOfGeodSolve) {
  // The fixed seed 7 makes the random walk the same on every run. Each step moves up to 0.012
  // degree on each axis.
  std::mt19937 g(7);
  std::uniform_real_distribution<double> pas(-0.012, 0.012);
  std::vector<shared::t_position> positions{{47.5, -3.2}};
  for (int i = 1; i < 25; ++i) positions.push_back({positions.back().latitude + pas(g), positions.back().longitude + pas(g)});
  {
    auto t = essai::table_releves(f);
    for (std::size_t i = 0; i < positions.size(); ++i)
      essai::ajouter(t, {"Alize", positions[i].latitude, positions[i].longitude, heure(8, static_cast<int>(i))});
  }
  // All pairs i<j in row order, so that one batch call gives every distance the selection could
  // need.
  std::vector<std::pair<shared::t_position, shared::t_position>> paires;
  for (std::size_t i = 0; i < positions.size(); ++i)
    for (std::size_t j = i + 1; j < positions.size(); ++j) paires.push_back({positions[i], positions[j]});
  const auto reference = geodsolve_inverse(paires);
  auto distance = [&](std::size_t i, std::size_t j) {
    std::size_t k = 0;
    // Gives the index of pair (i, j) in the flat list: each row a before i holds size−a−1 pairs,
    // then j−i−1 more within row i. With 25 points, pair (1, 3) sits at 24 + 1 = 25.
    for (std::size_t a = 0; a < i; ++a) k += positions.size() - a - 1;
    return reference[k + (j - i - 1)].distance;
  };
  for (double espacement : {0.3, 0.5, 0.8}) {
    std::vector<int> attendus{1};
    std::size_t dernier = 0;
    // The expected selection uses the same rule: compare each record with the last kept one, and
    // keep it when the distance reaches the spacing.
    for (std::size_t j = 1; j < positions.size(); ++j) {
      if (distance(dernier, j) < espacement) continue;
      attendus.push_back(static_cast<int>(j) + 1);
      dernier = j;
    }
    // Ensures the walk spreads beyond the spacing, so the comparison tests more than the first
    // point.
    ASSERT_GT(attendus.size(), 2u) << espacement;
    EXPECT_EQ(numeros(lire_trace_historique(requete({}, espacement))), attendus) << espacement;
  }
}

TEST_F(TraceHistorique, AMissingTableOrFieldIsNoTrackAndADamagedTableRaises) {
  // With no file at all, the track is empty and no error is raised.
  EXPECT_TRUE(lire_trace_historique(requete()).empty());
  // A table with only name and position fields also gives an empty track, even when it holds a row
  // for the ship.
  platform::Table::create(f, {{{"Identification", platform::FieldType::Text, 20},
                               {"latitude", platform::FieldType::Float, 0},
                               {"longitude", platform::FieldType::Float, 0}},
                              {}});
  {
    auto t = platform::Table::open(f);
    t.append();
    t.set_string("Identification", "Alize");
    t.post();
  }
  EXPECT_TRUE(lire_trace_historique(requete()).empty());
  // 4096 bytes of 'x' are not a table. Opening it raises TableError instead of giving an empty
  // track.
  const auto abimee = dir.write("abimee.db", std::string(4096, 'x'));
  EXPECT_THROW(lire_trace_historique({abimee, "Alize", {}, 0.5}), platform::TableError);
}

TEST(TraceHistoriqueTextes, LabelsSpacingTextAndSources) {
  EXPECT_EQ(etiquette_date(DateTime::from_civil(2026, 3, 4, 7, 5, 59)), "04/03 07:05");
  EXPECT_EQ(etiquette_date(DateTime::from_civil(2026, 12, 31, 23, 59)), "31/12 23:59");
  // Both a decimal comma and a decimal point are accepted, and 0 is a valid spacing. Negative,
  // non-numeric and empty text give no value.
  const std::pair<const char*, std::optional<double>> espacements[] = {
      {"0,50", 0.5}, {"0.25", 0.25}, {"2", 2.0}, {"0", 0.0}, {"-1", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}};
  for (const auto& [texte, attendu] : espacements) EXPECT_EQ(lire_espacement(texte), attendu) << texte;
  EXPECT_EQ(type_source(SourceTrace::RelevesEnCours), 1);
  EXPECT_EQ(type_source(SourceTrace::Archive), 2);
  EXPECT_EQ(type_source(SourceTrace::Journal), 3);
  EXPECT_EQ(type_source(SourceTrace::Aucun), 0);
}

TEST(TraceHistoriqueClic, HitWithinNinePixelsOnBothAxesFirstPointFirst) {
  const std::vector<PointDessine> points{{100, 100, 7}, {105, 104, 9}, {300, 40, 12}};
  struct Cas {
    int x, y;
    std::optional<int> attendu;
  };
  // A hit needs both |dx| ≤ 9 and |dy| ≤ 9, and points are tried in list order. (110,100) misses
  // the first point by 10 but hits the second at dx 5 and dy 4. (300,50) misses the third by 10
  // vertically.
  const Cas cas[] = {{100, 100, 7}, {109, 91, 7}, {110, 100, 9}, {114, 113, 9}, {115, 100, std::nullopt},
                     {91, 100, 7},  {90, 100, std::nullopt}, {300, 49, 12}, {300, 50, std::nullopt}};
  for (const auto& c : cas) EXPECT_EQ(point_touche(points, c.x, c.y), c.attendu) << c.x << "," << c.y;
}

TEST(TraceHistoriquePeriode, RedInsideTheAnalysedSpanBoundsIncluded) {
  // Both ends of the period count as inside, and with no period nothing is inside.
  const Periode p{heure(8), heure(9)};
  EXPECT_TRUE(dans_periode(heure(8), p));
  EXPECT_TRUE(dans_periode(heure(9), p));
  EXPECT_FALSE(dans_periode(heure(9, 1), p));
  EXPECT_FALSE(dans_periode(heure(7, 59), p));
  EXPECT_FALSE(dans_periode(heure(8, 30), std::nullopt));
}

}  // namespace
}  // namespace corvel::alvo::track
