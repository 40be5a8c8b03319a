// The rule-table decoder of a read cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/phrase.hpp"
#include "alvo/intake/regles.hpp"
#include "alvo/intake/tampon.hpp"
#include "alvo/intake/transfert.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace in = corvel::alvo::intake;

namespace {

// A valid RMC sentence. Latitude 4807.038 N gives 48.1173, longitude 01131.000 E gives 11 + 31/60
// = 11.5166..., speed is 22.4 and variation is 3.1 W.
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// Builds a rule from the sentence identifier text (optionally with a ":field=value" condition),
// the code to fill and the field position.
in::Regle rule(const char* m, int code, int pos) { return in::regle_depuis(m, code, pos); }

// Runs one read cycle: builds the buffer from the lines and decodes it once into a fresh result.
// The targets default to empty callbacks.
in::t_result_analyse decode(const std::vector<std::string>& lines, const std::vector<in::Regle>& rules,
                            in::CiblesTampon cibles = {}) {
  auto t = in::construire_tampon(lines);
  in::t_result_analyse r;
  in::decoder(t, rules, r, cibles);
  return r;
}

// The checksum is computed without the leading '$' or '!' and appended as two uppercase hex
// digits; hex holds those two digits plus the terminator.
std::string with_checksum(const std::string& body) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", in::somme_controle(body.substr(1)));
  return body + "*" + hex;
}

TEST(Tampon, BufferEndsWithItsMarkerAndNeverHoldsAPartSentence) {
  // 100 sentences are more than kTailleTampon holds. The length minus the three marker characters
  // must be a whole number of sentences, the overflow is counted in lignes_perdues, and longueur()
  // excludes one character.
  std::vector<std::string> lines(100, kRmc);
  const auto t = in::construire_tampon(lines);
  EXPECT_LE(t.texte.size(), in::kTailleTampon);
  EXPECT_EQ(t.texte.substr(t.texte.size() - 3), ",&|");
  EXPECT_EQ((t.texte.size() - 3) % kRmc.size(), 0u) << "a sentence was cut";
  EXPECT_GT(t.lignes_perdues, 0);
  EXPECT_EQ(t.longueur(), t.texte.size() - 1);
}

TEST(Tampon, NoiseLinesAreLeftOutAndCounted) {
  // The three ignored lines are control bytes with text, an empty line, and a line without a
  // leading '$'.
  const auto t = in::construire_tampon({"\x01\x02garbage", kRmc, "", "GPRMC,1,2"});
  EXPECT_EQ(t.texte, kRmc + ",&|");
  EXPECT_EQ(t.lignes_ignorees, 3);
}

TEST(Tampon, LinesSplitAtEveryLineEnd) {
  EXPECT_EQ(corvel::contrats::decouper_lignes("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Decodeur, RmcLatitudeAloneDoesNotMakeAPositionButBothDo) {
  // Latitude alone (field 3) is stored but gives no position. Adding longitude at field 5 lets
  // transfert build one.
  auto r = decode({kRmc}, {rule("RMC", 1, 3)});
  ASSERT_TRUE(r.recu(1));
  EXPECT_NEAR(r.valeurs[1], 48.1173, 1e-9);
  EXPECT_FALSE(in::transfert(r).position.has_value());
  r = decode({kRmc}, {rule("RMC", 1, 3), rule("RMC", 2, 5)});
  const auto t = in::transfert(r);
  ASSERT_TRUE(t.position.has_value());
  EXPECT_NEAR(t.position->latitude, 48.1173, 1e-9);
  EXPECT_NEAR(t.position->longitude, 11.516666666666667, 1e-9);
}

TEST(Decodeur, VariationWestIsNegativeWithItsText) {
  // Field 10 "003.1" followed by "W" is stored as -3.1, and its text is kept as "003.1 W". Calling
  // transfert clears the received flag of code 15.
  auto r = decode({kRmc}, {rule("RMC", 15, 10)});
  ASSERT_TRUE(r.recu(15));
  EXPECT_DOUBLE_EQ(r.valeurs[15], -3.1);
  EXPECT_EQ(r.declinaison, "003.1 W");
  const auto t = in::transfert(r);
  EXPECT_EQ(t.declinaison, -3.1);
  EXPECT_FALSE(r.recu(15)) << "the variation is handed on once";
}

TEST(Decodeur, LastFieldAppliesOnlyInTheLastSentenceAndItsChecksumIsNotANumber) {
  // Field 11 is the last field, "W*6A", which carries the checksum. It is not stored when RMC is
  // alone, nor when another sentence follows.
  auto r = decode({kRmc}, {rule("RMC", 23, 11)});
  EXPECT_FALSE(r.recu(23));
  r = decode({kRmc, "$GPGGA,1,2"}, {rule("RMC", 23, 11)});
  EXPECT_FALSE(r.recu(23));
}

TEST(Decodeur, OnlyTheNewestSentenceOfAKindIsDecoded) {
  const auto older = with_checksum("$GPRMC,123520,A,4500.000,N,00100.000,E,010.0,090.0,230394,003.1,W");
  // kRmc is listed first and the other RMC second; the value is taken from kRmc.
  auto r = decode({kRmc, older}, {rule("RMC", 1, 3)});
  EXPECT_NEAR(r.valeurs[1], 48.1173, 1e-9);
}

TEST(Decodeur, SentenceWithAWrongChecksumIsRejectedAndTheOlderOneUsed) {
  auto corrupt = kRmc;
  corrupt[20] = '9';  // 4807 becomes 4809... with the old checksum
  const auto older = with_checksum("$GPRMC,123520,A,4500.000,N,00100.000,E,010.0,090.0,230394,003.1,W");
  // The changed character no longer matches the checksum, so the sentence is rejected and counted
  // in rejets_cycle. The value then comes from the other RMC: 4500.000 N gives 45.0.
  auto r = decode({corrupt, older}, {rule("RMC", 1, 3)});
  ASSERT_TRUE(r.recu(1));
  EXPECT_NEAR(r.valeurs[1], 45.0, 1e-9);
  EXPECT_EQ(r.rejets_cycle, 1);
  r = decode({corrupt}, {rule("RMC", 1, 3)});
  EXPECT_FALSE(r.recu(1)) << "a corrupted position must not move the ship";
}

TEST(Decodeur, SentenceWithoutChecksumIsStillDecoded) {
  // A sentence with no '*' at all is decoded; an HDT value also sets r.cap.
  auto r = decode({"$GPHDT,123.4,T", "$GPGLL,1,2"}, {rule("HDT", 6, 1)});
  ASSERT_TRUE(r.recu(6));
  EXPECT_DOUBLE_EQ(r.valeurs[6], 123.4);
  EXPECT_DOUBLE_EQ(r.cap, 123.4);
}

// The VWR angle text and its L/R side, with the angle and wind direction expected under a heading
// of 100.
struct WindCase {
  const char* angle;
  const char* side;
  double expected_angle;
  double expected_direction;
};
class SideOfBowWind : public ::testing::TestWithParam<WindCase> {};
TEST_P(SideOfBowWind, AngleAndDirectionFromTheHeading) {
  const auto& c = GetParam();
  const std::string vwr = std::string("$IIVWR,") + c.angle + "," + c.side + ",10.0,N,,,,";
  auto r = decode({"$IIHDT,100.0,T,", vwr}, {rule("HDT", 6, 1), rule("VWR", 10, 1)});
  ASSERT_TRUE(r.recu(10));
  EXPECT_DOUBLE_EQ(r.valeurs[10], c.expected_angle);
  EXPECT_DOUBLE_EQ(r.vent_apparent_direction, c.expected_direction);
}
// Left angles become 360 - angle and the direction is heading + angle, taken modulo 360. "045" L
// gives 315 and a direction of 415 - 360 = 55. "100" L gives 260 and a direction of 0. "0" L stays
// 0, with a direction of 100.
INSTANTIATE_TEST_SUITE_P(Cases, SideOfBowWind,
                         ::testing::Values(WindCase{"045", "L", 315, 55}, WindCase{"045", "R", 45, 145},
                                           WindCase{"100", "L", 260, 0}, WindCase{"0", "L", 0, 100}));

TEST(Decodeur, WindAngleWithoutHeadingUsesTheCourse) {
  // With no HDT, the VTG course of 200 plus the relative angle of 30 gives 230.
  auto r = decode({"$IIVTG,200.0,T,,M,5.0,N,,K", "$IIMWV,30.0,R,12.0,N,A"},
                  {rule("VTG", 3, 1), rule("MWV:2=R", 12, 1)});
  EXPECT_DOUBLE_EQ(r.vent_apparent_direction, 230.0);
}

TEST(Decodeur, MwvConditionKeepsTrueWindOutOfTheApparentWind) {
  // The newest MWV is a true wind: the apparent rule takes the older R one.
  auto r = decode({"$IIMWV,90.0,T,15.0,N,A", "$IIMWV,30.0,R,12.0,N,A"},
                  {rule("MWV:2=R", 12, 1), rule("MWV:2=R", 11, 3), rule("MWV:2=T", 14, 3)});
  EXPECT_DOUBLE_EQ(r.valeurs[12], 30.0);
  EXPECT_DOUBLE_EQ(r.valeurs[11], 12.0);
  EXPECT_DOUBLE_EQ(r.valeurs[14], 15.0);
}

TEST(Decodeur, RuleConditionMustBeWellFormed) {
  // The condition needs a numeric field, '=' and a value; either fault throws invalid_argument. An
  // identifier longer than three characters is cut to its first three.
  EXPECT_THROW(in::regle_depuis("MWV:x=R", 12, 1), std::invalid_argument);
  EXPECT_THROW(in::regle_depuis("MWV:2", 12, 1), std::invalid_argument);
  EXPECT_EQ(in::regle_depuis("GPRMC", 1, 3).identifiant, "GPR");
}

struct FieldCase {
  const char* field;
  bool stored;
};
class FieldText : public ::testing::TestWithParam<FieldCase> {};
TEST_P(FieldText, OnlyDecimalNumbersAreStored) {
  auto r = decode({std::string("$SDDPT,") + GetParam().field + ",0.0,"}, {rule("DPT", 8, 1)});
  EXPECT_EQ(r.recu(8), GetParam().stored);
}
// "  -3" is stored despite its leading spaces. "12,5" is stored because the comma ends field 1 at
// "12". A letter O, "nan" and the overflowing "1e400" are refused.
INSTANTIATE_TEST_SUITE_P(Cases, FieldText,
                         ::testing::Values(FieldCase{"12.5", true}, FieldCase{"  -3", true}, FieldCase{"", false},
                                           FieldCase{"1O.5", false}, FieldCase{"12,5", true},
                                           FieldCase{"abc", false}, FieldCase{"nan", false},
                                           FieldCase{"1e400", false}));

TEST(Decodeur, LongFieldIsCutToTenCharacters) {
  auto r = decode({"$SDDPT,12.34567891234,0.0,"}, {rule("DPT", 8, 1)});
  // Only the first ten characters are read: "12.3456789", and for the thousand sevens,
  // "7777777777".
  EXPECT_DOUBLE_EQ(r.valeurs[8], 12.3456789);
  r = decode({"$SDDPT," + std::string(1000, '7') + ",0.0,"}, {rule("DPT", 8, 1)});
  EXPECT_DOUBLE_EQ(r.valeurs[8], 7777777777.0);
}

struct PositionCase {
  const char* sentence;
  bool stored;
};
class PositionField : public ::testing::TestWithParam<PositionCase> {};
TEST_P(PositionField, BadHemisphereOrRangeDropsTheValue) {
  auto r = decode({GetParam().sentence}, {rule("GLL", 1, 1)});
  EXPECT_EQ(r.recu(1), GetParam().stored);
}
// Refused cases are hemisphere X, latitude 90 degrees 07 minutes (above 90), 75 minutes (60 or
// more), and the too-short "4".
INSTANTIATE_TEST_SUITE_P(Cases, PositionField,
                         ::testing::Values(PositionCase{"$GPGLL,4807.038,N,01131.000,E,,", true},
                                           PositionCase{"$GPGLL,4807.038,S,01131.000,E,,", true},
                                           PositionCase{"$GPGLL,4807.038,X,01131.000,E,,", false},
                                           PositionCase{"$GPGLL,9007.038,N,01131.000,E,,", false},
                                           PositionCase{"$GPGLL,4875.000,N,01131.000,E,,", false},
                                           PositionCase{"$GPGLL,4,N,01131.000,E,,", false}));

TEST(Decodeur, IdentifierInsideAnotherSentenceDataIsNotThatSentence) {
  // "RMC" inside an AIS payload.
  auto r = decode({"!AIVDM,1,1,,A,RMC,1,2,3,4,5,6,7,8,0*00"}, {rule("RMC", 1, 3)});
  EXPECT_FALSE(r.recu(1));
}

TEST(Decodeur, EveryAisSentenceIsHandedOnOnce) {
  std::vector<std::string> seen;
  in::CiblesTampon c;
  // The callback gets each VDM sentence with the rule's field position, 5.
  c.ais = [&](std::string_view s, int pos) {
    EXPECT_EQ(pos, 5);
    seen.emplace_back(s);
  };
  const std::vector<std::string> ais = {with_checksum("!AIVDM,1,1,,A,15N1u<PP1FJuvSRHOE6QIwwh0HQ6,0"),
                                        with_checksum("!AIVDM,1,1,,B,15N1u<PP1FJuvSRHOE6QIwwh0HQ7,0"),
                                        with_checksum("!AIVDM,1,1,,A,15N1u<PP1FJuvSRHOE6QIwwh0HQ8,0")};
  auto t = in::construire_tampon({kRmc, ais[0], ais[1], ais[2]});
  in::t_result_analyse r;
  in::decoder(t, {rule("VDM", 46, 5)}, r, c);
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(seen[i].substr(0, 20), ais[i].substr(0, 20).replace(3, 1, "V"));
  seen.clear();
  // The same buffer decoded again hands on nothing: the first pass marked each AIS sentence done
  // in t.
  in::decoder(t, {rule("VDM", 46, 5)}, r, c);
  EXPECT_TRUE(seen.empty()) << "each sentence is marked as done";
}

TEST(Decodeur, TargetsAreNotHandedOnWhileTheirLayerIsHidden) {
  int n = 0;
  in::CiblesTampon c;
  // With the layer hidden, the radar callback is never called.
  c.calque_visible = false;
  c.radar = [&](std::string_view) { ++n; };
  decode({"$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A"}, {rule("TTM", 45, 1)}, c);
  EXPECT_EQ(n, 0);
}

TEST(Decodeur, RadarSentenceIsRebuiltFromItsStartWithoutChecksum) {
  std::vector<std::string> seen;
  in::CiblesTampon c;
  c.radar = [&](std::string_view s) { seen.emplace_back(s); };
  const auto a = with_checksum("$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A");
  const auto b = with_checksum("$RATTM,08,1.0,010.0,T,0.0,0.0,T,0.0,0.0,N,B,T,,101530.25,A");
  decode({a, b}, {rule("TTM", 45, 1)}, c);
  ASSERT_EQ(seen.size(), 2u);
  // The handed-on text runs from '$' up to the character before '*'.
  EXPECT_EQ(seen[0], a.substr(0, a.find('*')));
}

TEST(Decodeur, TimeDateAndIndicatorsAreKeptAsText) {
  // RMC time (field 1) and date (field 9) are joined as "time-date". The indicator field is read
  // one character per flag: '0' is false and '1' is true.
  auto r = decode({kRmc, "$PXXX,0101100000,"}, {rule("RMC", 20, 1), rule("RMC", 21, 9), rule("XXX", 22, 1)});
  EXPECT_EQ(r.heure_date, "123519-230394");
  EXPECT_TRUE(r.recu(22));
  EXPECT_EQ(r.indicateurs[1], true);
  EXPECT_EQ(r.indicateurs[0], false);
}

TEST(Transfert, FixLightGoesOutOnTheFourthCycleWithoutPosition) {
  // After a fix, the light stays on through three cycles and goes out on the fourth.
  in::VoyantFix v;
  v.cycle();
  v.fix();
  for (int i = 0; i < 3; ++i) {
    v.cycle();
    EXPECT_TRUE(v.allume()) << "cycle " << i + 1;
  }
  v.cycle();
  EXPECT_FALSE(v.allume());
}

TEST(Transfert, AngleOffTheBowWinsOverTheSideOfBowAngle) {
  auto r = decode({"$IIHDT,100.0,T,", "$IIVWR,045,L,10.0,N,,,,", "$IIMWV,30.0,R,12.0,N,A"},
                  {rule("HDT", 6, 1), rule("VWR", 10, 1), rule("MWV:2=R", 12, 1)});
  const auto t = in::transfert(r);
  // The MWV relative angle of 30 is used instead of the VWR 315, and the direction is heading 100
  // + 30 = 130.
  EXPECT_EQ(t.vent_apparent_angle, 30.0);
  EXPECT_EQ(t.vent_apparent_direction, 130.0);
  EXPECT_TRUE(t.donnees_eau);
}

TEST(Transfert, ColumnMapCopiesOnlyCodesReceivedThisCycle) {
  auto r = decode({"$IIMTW,14.5,C"}, {rule("MTW", 23, 1)});
  // Code 24 was not received this cycle, so only Temp_eau is copied.
  const auto m = in::colonnes_recues({{23, "Temp_eau"}, {24, "Angle_barre"}}, r);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_DOUBLE_EQ(m.at("Temp_eau"), 14.5);
}

TEST(Decodeur, BinaryNoiseDecodesNothingAndTheNextCycleWorks) {
  std::string noise;
  // 3000 bytes from (i * 7919) % 256 make a fixed, repeatable stream of noise.
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919) % 256);
  const std::vector<in::Regle> rules = {rule("RMC", 1, 3), rule("TTM", 45, 1), rule("VDM", 46, 5)};
  auto t = in::construire_tampon(corvel::contrats::decouper_lignes(noise));
  in::t_result_analyse r;
  in::decoder(t, rules, r);
  EXPECT_FALSE(r.recu(1));
  // The same result is reused after its flags are cleared, so a clean cycle must decode normally
  // after the noise.
  r.effacer_drapeaux();
  auto t2 = in::construire_tampon({kRmc});
  in::decoder(t2, rules, r);
  EXPECT_TRUE(r.recu(1));
}

}  // namespace
