// The route sentences sent to an autopilot, checked against sentences worked
// out by hand and against an independent NMEA parser.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "centrale/route_sentences.hpp"
#include "pynmea.hpp"

namespace corvel::centrale {
namespace {

// A waypoint 12.345 NM away at 45.68 deg true, 47 deg 30' S 2 deg 15' W,
// boat 0.05 NM right of the leg (steer right), leg course 50, foot of the
// perpendicular at 358.5 deg, 6.25 kn over ground, variation 3 deg west.
EtatRoute etat_type() {
  EtatRoute e;
  e.nom_wp = "WP1";
  e.date = shared::DateTime::from_civil(2026, 12, 12, 14, 5, 9);
  e.wp = {-47.5, -2.25};
  e.navire_wp = {12.345, 45.68};
  e.depart_wp = {30.0, 50.0};
  e.fond = {6.25, 40.0};
  e.xte = -0.05;
  e.navire_pied = {0.05, 358.5};
  e.variation = -3.0;
  return e;
}

TEST(RouteSentences, EverySentenceMatchesTheOneWorkedOutByHand) {
  const EtatRoute e = etat_type();
  EXPECT_EQ(phrase_wpl(e), "$GPWPL,4730.00,S,00215.00,W,WP1*74");
  // Magnetic bearing 45.68 + 3 = 48.68 -> 048.6.
  EXPECT_EQ(phrase_bwc(e), "$GPBWC,140509,4730.00,S,00215.00,W,045.6,T,048.6,M,012.3,N,WP1*38");
  EXPECT_EQ(phrase_xte(e), "$GPXTE,A,A,0.05,R,N*75");
  EXPECT_EQ(phrase_rmb(e), "$GPRMB,A,0.05,R,000,WP1,4730.00,S,00215.00,W,012.3,045.6,006.2,V*21");
  // Heading to steer 358.5 true with 3 W is 1.5 magnetic, past north.
  EXPECT_EQ(phrase_apb(e), "$GPAPB,A,A,0.05,R,N,V,V,050.0,T,WP1,045.6,T,001.5,M*10");
}

TEST(RouteSentences, UnknownVariationLeavesBwcMagneticEmptyAndApbTrue) {
  EtatRoute e = etat_type();
  e.variation = 0.0;
  EXPECT_EQ(phrase_bwc(e), "$GPBWC,140509,4730.00,S,00215.00,W,045.6,T,,,012.3,N,WP1*51");
  EXPECT_EQ(phrase_apb(e), "$GPAPB,A,A,0.05,R,N,V,V,050.0,T,WP1,045.6,T,358.5,T*06");
}

TEST(RouteSentences, RmbArrivalStatusTurnsAtOneHundredthOfAMile) {
  EtatRoute e = etat_type();
  const std::pair<double, char> cases[] = {{0.009, 'A'}, {0.01, 'A'}, {0.011, 'V'}, {0.0, 'A'}};
  for (const auto& [distance, status] : cases) {
    e.navire_wp.longueur = distance;
    const std::string s = phrase_rmb(e);
    EXPECT_EQ(s[s.size() - 4], status) << distance << " " << s;
  }
}

TEST(RouteSentences, TickSendsTheCheckedGroupsInOrderAndNothingWithoutWaypoint) {
  EtatRoute e = etat_type();
  const auto all = phrases_route(e, {true, true, true});
  ASSERT_EQ(all.size(), 5u);
  const char* types[] = {"$GPWPL", "$GPBWC", "$GPXTE", "$GPRMB", "$GPAPB"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i].substr(0, 6), types[i]);
  EXPECT_EQ(phrases_route(e, {false, true, false}), std::vector<std::string>{phrase_rmb(e)});
  EXPECT_EQ(phrases_route(e, {false, false, true}), std::vector<std::string>{phrase_apb(e)});
  EXPECT_TRUE(phrases_route(e, {false, false, false}).empty());
  e.nom_wp.clear();
  EXPECT_TRUE(phrases_route(e, {true, true, true}).empty());
}

TEST(RouteSentences, CorruptStateSendsNothingRatherThanAMalformedField) {
  EtatRoute e = etat_type();
  e.navire_wp.direction = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(phrases_route(e, {true, false, false}), std::invalid_argument);
  e = etat_type();
  e.wp.latitude = 123.0;
  EXPECT_THROW(phrases_route(e, {false, true, false}), std::invalid_argument);
}

TEST(RouteSentences, WaypointNameWithSeparatorsCannotShiftTheFields) {
  EtatRoute e = etat_type();
  e.nom_wp = "A,B*";
  EXPECT_EQ(phrase_wpl(e).substr(0, 31), "$GPWPL,4730.00,S,00215.00,W,A_B");
}

TEST(RouteSentences, MarkExportWritesAThousandthDigit) {
  EXPECT_EQ(phrase_wpl_marque(47.5, -3.25, "M1"), "$GPWPL,4730.000,N,00315.000,W,M1*22");
}

TEST(RouteSentences, AnIndependentParserReadsEveryFieldAndChecksum) {
  EtatRoute e = etat_type();
  std::vector<std::string> sentences = phrases_route(e, {true, true, true});
  e.variation = 0.0;
  e.xte = 0.12;
  e.navire_wp.longueur = 0.009;
  for (auto& s : phrases_route(e, {true, true, true})) sentences.push_back(s);
  sentences.push_back(phrase_wpl_marque(47.5, -3.25, "M1"));

  const auto parsed = pynmea_parse(sentences);
  const std::vector<std::string> expected = {
      "WPL|4730.00|S|00215.00|W|WP1",
      "BWC|140509|4730.00|S|00215.00|W|045.6|T|048.6|M|012.3|N|WP1",
      "XTE|A|A|0.05|R|N",
      "RMB|A|0.05|R|000|WP1|4730.00|S|00215.00|W|012.3|045.6|006.2|V",
      "APB|A|A|0.05|R|N|V|V|050.0|T|WP1|045.6|T|001.5|M",
      "WPL|4730.00|S|00215.00|W|WP1",
      "BWC|140509|4730.00|S|00215.00|W|045.6|T|||000.0|N|WP1",
      "XTE|A|A|0.12|L|N",
      "RMB|A|0.12|L|000|WP1|4730.00|S|00215.00|W|000.0|045.6|006.2|A",
      "APB|A|A|0.12|L|N|V|V|050.0|T|WP1|045.6|T|358.5|T",
      "WPL|4730.000|N|00315.000|W|M1",
  };
  EXPECT_EQ(parsed, expected);
}

}  // namespace
}  // namespace corvel::centrale
