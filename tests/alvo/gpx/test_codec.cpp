// The GPX codec alone: decimal texts, what a document keeps when written and
// read back, what is skipped, and the documents that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alvo/gpx/gpx.hpp"

namespace corvel::alvo::gpx {
namespace {

// The table mixes accepted texts (a leading sign, surrounding spaces, no digits before or after
// the point) with refused ones: any exponent, even a finite one such as 1e5, every NaN or infinity
// spelling, hex, a decimal comma, a trailing sign, and an over-long run of digits. Accepted texts
// are compared with EXPECT_EQ, so each one must parse to exactly the double literal beside it.
TEST(DecimalGpx, ReadsSchemaDecimalsOnly) {
  // 400 nines with no point: the table expects a digit run this long to be refused as a whole.
  const std::string trop_long(400, '9');
  struct Cas {
    const char* texte;
    std::optional<double> attendu;
  };
  const Cas cas[] = {
      {"47.5", 47.5},  {"+1", 1.0},        {"-0.25", -0.25},       {" 3 ", 3.0},           {".5", 0.5},
      {"5.", 5.0},     {"-179.9999999", -179.9999999},             {"1e999", std::nullopt}, {"1e5", std::nullopt},
      {"NaN", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
      {"1.2.3", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt}, {"47,5", std::nullopt},
      {"1-", std::nullopt}, {trop_long.c_str(), std::nullopt},
  };
  for (const auto& c : cas) {
    const auto v = lire_decimal(c.texte);
    // Presence is asserted first, so the dereference of attendu below is only reached when both
    // optionals hold a value.
    ASSERT_EQ(v.has_value(), c.attendu.has_value()) << c.texte;
    if (v) {
      EXPECT_EQ(*v, *c.attendu) << c.texte;
    }
  }
}

TEST(DecimalGpx, WritesTheShortestFixedTextThatReadsBackExactly) {
  // The values cover 17 significant digits (47.123456789012345), a sum with no short exact decimal
  // (0.1 + 0.2), a value that exponent notation would normally carry (1e-9), negative zero, and
  // the range bounds 90 and 180.
  for (double v : {47.7018, -3.3555, 47.123456789012345, -179.99999999, 0.1 + 0.2, 1e-9, -0.0, 90.0, 180.0}) {
    const auto t = ecrire_decimal(v);
    // No exponent may appear, because lire_decimal refuses exponents (1e5 above), so such a text
    // could not be read back.
    EXPECT_EQ(t.find_first_of("eE"), std::string::npos) << t;
    const auto relu = lire_decimal(t);
    ASSERT_TRUE(relu) << t;
    // Double equality here means an exact round trip; -0.0 compares equal to 0.0, so the sign of
    // zero is not checked by this line.
    EXPECT_EQ(*relu, v) << t;
  }
  // Shortest means no trailing zeros and no extra digits: 47.7018 is written as the seven
  // characters "47.7018".
  EXPECT_EQ(ecrire_decimal(47.7018), "47.7018");
  // NaN has no decimal text that the reader would accept, so writing it throws rather than
  // producing a value that could not be imported.
  EXPECT_THROW(ecrire_decimal(std::nan("")), ErreurGpx);
}

// Only the name and both coordinates are set; every other field keeps the default of PointGpx.
PointGpx point(std::string nom, double lat, double lon) {
  PointGpx p;
  p.nom = std::move(nom);
  p.latitude = lat;
  p.longitude = lon;
  return p;
}

TEST(DocumentGpx, WrittenThenReadKeepsNamesTextsAndOrder) {
  DocumentGpx d;
  // The name carries <, > and & as well as accented letters, so writing must escape it and reading
  // must give back the same bytes.
  auto a = point("Entrée <Gâvres> & co", 47.7018, -3.3555);
  a.description = "ligne 1\r\nligne 2 \"quoted\"";
  a.symbole = "rouge";
  a.type = "Calque 3";
  d.points = {a, point("B", -12.5, 179.25)};
  // The route repeats B and lists the points in a different order than d.points, so route order is
  // checked apart from waypoint order.
  d.routes = {{"R1", {point("B", -12.5, 179.25), point("Entrée <Gâvres> & co", 47.7018, -3.3555), point("B", -12.5, 179.25)}}};
  const auto xml = ecrire_gpx(d);
  EXPECT_NE(xml.find("xmlns=\"http://www.topografix.com/GPX/1/1\""), std::string::npos);
  EXPECT_NE(xml.find("version=\"1.1\""), std::string::npos);
  const auto r = lire_gpx(xml);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[0].nom, a.nom);
  EXPECT_EQ(r.points[0].description, "ligne 1\nligne 2 \"quoted\"");  // line ends as XML reads them
  EXPECT_EQ(r.points[0].symbole, "rouge");
  EXPECT_EQ(r.points[0].type, "Calque 3");
  EXPECT_EQ(*r.points[1].latitude, -12.5);
  EXPECT_EQ(*r.points[1].longitude, 179.25);
  ASSERT_EQ(r.routes.size(), 1u);
  ASSERT_EQ(r.routes[0].points.size(), 3u);
  EXPECT_EQ(r.routes[0].points[1].nom, a.nom);
  EXPECT_EQ(r.routes[0].points[2].nom, "B");
  // The same document always gives the same bytes, and reading is stable.
  EXPECT_EQ(ecrire_gpx(r), ecrire_gpx(lire_gpx(ecrire_gpx(r))));
}

// Checks several things at once. Metadata, elevation, time and extensions are ignored. A name
// inside another namespace's extension is not taken as the point's name. An element of another
// namespace named wpt is not a point. Tracks are only counted, T2 included even though it has no
// segment.
TEST(DocumentGpx, SkipsWhatItDoesNotImportAndKeepsBadPositionTexts) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="x" xmlns="http://www.topografix.com/GPX/1/1" xmlns:o="urn:other">
  <metadata><name>ignored</name></metadata>
  <wpt lat="1e999" lon=" 2.5 "><ele>3</ele><time>2020-01-01T00:00:00Z</time><name>W</name>
    <extensions><o:x><o:name>not a name</o:name></o:x></extensions></wpt>
  <rte><name>R</name><extensions/><rtept lat="1" lon="2"><name>P</name></rtept></rte>
  <trk><name>T1</name><trkseg><trkpt lat="1" lon="1"/></trkseg></trk>
  <trk><name>T2</name></trk>
  <o:wpt lat="5" lon="5"><o:name>other schema</o:name></o:wpt>
</gpx>)";
  const auto d = lire_gpx(xml);
  ASSERT_EQ(d.points.size(), 1u);
  EXPECT_EQ(d.points[0].nom, "W");
  // An overflowing latitude is not a read error: the value stays empty and the raw text is kept,
  // so that import can quote it in its refusal.
  EXPECT_FALSE(d.points[0].latitude);
  EXPECT_EQ(d.points[0].latitude_texte, "1e999");
  // Spaces around an attribute value are trimmed before parsing.
  EXPECT_EQ(*d.points[0].longitude, 2.5);
  ASSERT_EQ(d.routes.size(), 1u);
  EXPECT_EQ(d.routes[0].points.at(0).nom, "P");
  EXPECT_EQ(d.traces, 2);
}

TEST(DocumentGpx, ReadsGpx10AndNoNamespace) {
  for (const char* ns : {R"( xmlns="http://www.topografix.com/GPX/1/0")", ""}) {
    const auto d = lire_gpx(std::string("<gpx version=\"1.0\"") + ns + "><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt></gpx>");
    ASSERT_EQ(d.points.size(), 1u) << ns;
    EXPECT_EQ(d.points[0].nom, "A");
  }
}

// Each case must throw ErreurGpx with the common message prefix. Another exception type escapes
// the try and fails the test. A document that is accepted reaches ADD_FAILURE.
TEST(DocumentGpx, RefusesDocumentsThatCannotBeTrusted) {
  struct Cas {
    const char* quoi;
    std::string xml;
  };
  // Each entity repeats the one before it ten times: a has 10 characters, d has 10,000, and the
  // name would hold 30,000. The list also refuses a plain DOCTYPE that declares no entities.
  const std::string bombe =
      "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"1\"><name>&d;&d;&d;</name></wpt></gpx>";
  const Cas cas[] = {
      {"not XML", "this is not xml"},
      {"empty", ""},
      {"entity bomb", bombe},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<gpx><wpt lat=\"1\" lon=\"1\"><name>&x;</name></wpt></gpx>"},
      {"plain doctype", "<!DOCTYPE gpx><gpx/>"},
      {"undeclared entity", "<gpx><wpt lat=\"1\" lon=\"1\"><name>&x;</name></wpt></gpx>"},
      {"other root", "<kml><wpt lat=\"1\" lon=\"1\"/></kml>"},
      {"root of another schema", "<gpx xmlns=\"urn:other\"/>"},
      {"point without lat", "<gpx><wpt lon=\"1\"><name>A</name></wpt></gpx>"},
      {"route point without lon", "<gpx><rte><rtept lat=\"1\"/></rte></gpx>"},
      {"element inside a name", "<gpx><wpt lat=\"1\" lon=\"1\"><name>A<b/></name></wpt></gpx>"},
      {"truncated", "<gpx><wpt lat=\"1\" lon=\"1\"><name>A</name>"},
      {"garbage after the root", "<gpx/><gpx/>"},
      {"mismatched tags", "<gpx><wpt lat=\"1\" lon=\"1\"></rte></gpx>"},
  };
  for (const auto& c : cas) {
    try {
      lire_gpx(c.xml);
      ADD_FAILURE() << c.quoi << ": accepted";
    } catch (const ErreurGpx& e) {
      EXPECT_NE(std::string(e.what()).find("Fichier GPX incorrect"), std::string::npos) << c.quoi << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace corvel::alvo::gpx
