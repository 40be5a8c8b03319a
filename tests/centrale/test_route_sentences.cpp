// The route sentences sent to an autopilot, checked against sentences worked
// out by hand and against an independent NMEA parser.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "centrale/route_sentences.hpp"
#include "etat_type.hpp"
#include "pynmea.hpp"

namespace corvel::centrale {
namespace {

using test::etat_type;

TEST(RouteSentences, EverySentenceMatchesTheOneWorkedOutByHand) {
  const contrats::EnregistrementVtrack e = etat_type();
  const auto& expected = test::phrases_type();
  EXPECT_EQ(phrase_wpl(e), expected[0]);
  // Magnetic bearing 45.68 + 3 = 48.68 -> 048.6.
  EXPECT_EQ(phrase_bwc(e), expected[1]);
  EXPECT_EQ(phrase_xte(e), expected[2]);
  EXPECT_EQ(phrase_rmb(e), expected[3]);
  // Heading to steer: the bearing to the waypoint, 45.68 true, 48.6 magnetic.
  EXPECT_EQ(phrase_apb(e), expected[4]);
}

TEST(RouteSentences, UnknownVariationLeavesBwcMagneticEmptyAndApbTrue) {
  contrats::EnregistrementVtrack e = etat_type();
  e.variation = 0.0;
  EXPECT_EQ(phrase_bwc(e), "$GPBWC,140509,4730.00,S,00215.00,W,045.6,T,,,012.3,N,WP1*51");
  EXPECT_EQ(phrase_apb(e), "$GPAPB,A,A,0.05,R,N,V,V,050.0,T,WP1,045.6,T,045.6,T*0A");
}

TEST(RouteSentences, ApbHeadingToSteerIsTheBearingToTheWaypointNeverTheBearingToTheFootPoint) {
  // The bearing to the foot point lies square to the leg: steering it would
  // take the boat across the leg. Each case gives it a value far from the
  // expected heading.
  struct Case {
    double vers_wp, variation, vers_pied;
    const char* champs;  // fields 11-14: bearing to the waypoint (true), heading to steer
  };
  const Case cases[] = {
      {45.68, 0.0, 358.5, "045.6,T,045.6,T"},   // variation unknown: true
      {45.68, -3.0, 358.5, "045.6,T,048.6,M"},  // west: magnetic = true + 3
      {45.68, 4.5, 135.0, "045.6,T,041.1,M"},   // east: magnetic = true - 4.5
      {358.5, -3.0, 268.5, "358.5,T,001.5,M"},  // past north
      {2.0, 5.0, 92.0, "002.0,T,357.0,M"},      // back below north
      {46.0, 0.0, 316.0, "046.0,T,046.0,T"},    // on a leg of 046: the foot point is at 316
      {46.0, -3.0, 316.0, "046.0,T,049.0,M"},
  };
  for (const Case& c : cases) {
    contrats::EnregistrementVtrack e = etat_type();
    e.navire_wp.cap = c.vers_wp;
    e.variation = c.variation;
    e.navire_pied.cap = c.vers_pied;
    const std::string s = phrase_apb(e);
    EXPECT_EQ(s.substr(0, s.find('*')), std::string("$GPAPB,A,A,0.05,R,N,V,V,050.0,T,WP1,") + c.champs)
        << c.vers_wp << " " << c.variation;
  }
}

TEST(RouteSentences, RmbArrivalStatusTurnsAtOneHundredthOfAMile) {
  contrats::EnregistrementVtrack e = etat_type();
  const std::pair<double, char> cases[] = {{0.009, 'A'}, {0.01, 'A'}, {0.011, 'V'}, {0.0, 'A'}};
  for (const auto& [distance, status] : cases) {
    e.navire_wp.distance = distance;
    const std::string s = phrase_rmb(e);
    EXPECT_EQ(s[s.size() - 4], status) << distance << " " << s;
  }
}

TEST(RouteSentences, TickSendsTheCheckedGroupsInOrderAndNothingWithoutWaypoint) {
  contrats::EnregistrementVtrack e = etat_type();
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
  contrats::EnregistrementVtrack e = etat_type();
  e.navire_wp.cap = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(phrases_route(e, {true, false, false}), std::invalid_argument);
  e = etat_type();
  e.wp.latitude = 123.0;
  EXPECT_THROW(phrases_route(e, {false, true, false}), std::invalid_argument);
}

TEST(RouteSentences, WaypointNameWithSeparatorsCannotShiftTheFields) {
  // The record's name is UTF-8; the sentence takes one "_" per character the
  // field cannot carry, as the Windows-1252 byte was one character.
  const std::pair<const char*, const char*> cases[] = {
      {"A,B*", "A_B_"},
      {"Br\u00E9hat", "Br_hat"},
      {"\u0152il $2", "_il _2"},
      {"\u00C9t\u00E9~", "_t__"},
      {"\u4E2D", "?"},  // no Windows-1252 byte
  };
  contrats::EnregistrementVtrack e = etat_type();
  for (const auto& [name, field] : cases) {
    e.nom_wp = name;
    const std::string s = phrase_wpl(e);
    EXPECT_EQ(s.substr(0, s.find('*')), std::string("$GPWPL,4730.00,S,00215.00,W,") + field) << name;
  }
}

TEST(RouteSentences, MarkExportWritesAThousandthDigit) {
  EXPECT_EQ(phrase_wpl_marque(47.5, -3.25, "M1"), "$GPWPL,4730.000,N,00315.000,W,M1*22");
}

TEST(RouteSentences, AnIndependentParserReadsEveryFieldAndChecksum) {
  contrats::EnregistrementVtrack e = etat_type();
  std::vector<std::string> sentences = phrases_route(e, {true, true, true});
  e.variation = 0.0;
  e.xte = 0.12;
  e.navire_wp.distance = 0.009;
  for (auto& s : phrases_route(e, {true, true, true})) sentences.push_back(s);
  sentences.push_back(phrase_wpl_marque(47.5, -3.25, "M1"));

  const auto parsed = pynmea_parse(sentences);
  const std::vector<std::string> expected = {
      "WPL|4730.00|S|00215.00|W|WP1",
      "BWC|140509|4730.00|S|00215.00|W|045.6|T|048.6|M|012.3|N|WP1",
      "XTE|A|A|0.05|R|N",
      "RMB|A|0.05|R|000|WP1|4730.00|S|00215.00|W|012.3|045.6|006.2|V",
      "APB|A|A|0.05|R|N|V|V|050.0|T|WP1|045.6|T|048.6|M",
      "WPL|4730.00|S|00215.00|W|WP1",
      "BWC|140509|4730.00|S|00215.00|W|045.6|T|||000.0|N|WP1",
      "XTE|A|A|0.12|L|N",
      "RMB|A|0.12|L|000|WP1|4730.00|S|00215.00|W|000.0|045.6|006.2|A",
      "APB|A|A|0.12|L|N|V|V|050.0|T|WP1|045.6|T|045.6|T",
      "WPL|4730.000|N|00315.000|W|M1",
  };
  EXPECT_EQ(parsed, expected);
}

}  // namespace
}  // namespace corvel::centrale
