// Number forms of the sentences sent to autopilots: digits, padding,
// truncation against rounding, hemispheres and checksums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "centrale/nmea_format.hpp"

namespace corvel::centrale {
namespace {

struct AngleCase {
  double value;
  bool extra_zero;
  const char* expected;
};

TEST(NmeaFormat, LatitudeDigitsHemisphereAndCarryOfRoundedMinutes) {
  const AngleCase cases[] = {
      {-47.5, false, "4730.00,S"},   {47.5, false, "4730.00,N"},    {0.0, false, "0000.00,N"},
      {5.0 + 7.5 / 60, false, "0507.50,N"},
      {47.999999, false, "4800.00,N"},  // 59.99994' rounds up into the next degree
      {47.5, true, "4730.000,N"},    {-90.0, false, "9000.00,S"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_latitude(c.value, c.extra_zero), c.expected) << c.value;
}

TEST(NmeaFormat, LongitudeHasThreeDegreeDigitsAndWestWhenNegative) {
  const AngleCase cases[] = {
      {-2.25, false, "00215.00,W"}, {2.25, false, "00215.00,E"}, {-179.5, false, "17930.00,W"},
      {-3.25, true, "00315.000,W"}, {12.0 + 0.005 / 60, false, "01200.00,E"},  // 0.005' ties to even
  };
  for (const auto& c : cases) EXPECT_EQ(format_longitude(c.value, c.extra_zero), c.expected) << c.value;
}

TEST(NmeaFormat, PositionsThatAreNotPositionsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(format_latitude(90.5), std::invalid_argument);
  EXPECT_THROW(format_latitude(nan), std::invalid_argument);
  EXPECT_THROW(format_longitude(-180.01), std::invalid_argument);
  EXPECT_THROW(format_longitude(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(NmeaFormat, DddTruncatesTheDecimalFormNotTheBinaryProduct) {
  const std::pair<double, const char*> cases[] = {
      {45.68, "045.6"}, {2.3, "002.3"},   {0.0, "000.0"},   {359.99, "359.9"},
      {999.9, "999.9"}, {1000.0, "999.9"}, {12345.6, "999.9"}, {0.29, "000.2"}, {7, "007.0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_ddd_d(value), text) << value;
  EXPECT_THROW(format_ddd_d(-0.1), std::invalid_argument);
  EXPECT_THROW(format_ddd_d(std::nan("")), std::invalid_argument);
}

TEST(NmeaFormat, CrossTrackErrorSideAndBound) {
  const std::pair<double, const char*> cases[] = {
      {-0.05, "0.05,R"}, {0.12, "0.12,L"}, {0.0, "0.00,L"},   {-0.001, "0.00,L"},
      {9.99, "9.99,L"},  {-12.0, "9.99,R"}, {1.005, "1.00,L"}, {-3.5, "3.50,R"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_xte(value), text) << value;
}

TEST(NmeaFormat, TimeIsTheClockTimeOfTheDateToTheSecond) {
  EXPECT_EQ(format_hhmmss(shared::DateTime::from_civil(2026, 12, 12, 14, 5, 9, 400)), "140509");
  EXPECT_EQ(format_hhmmss(shared::DateTime::from_civil(2026, 1, 1, 0, 0, 0)), "000000");
  EXPECT_EQ(format_hhmmss(shared::DateTime::from_civil(2026, 1, 1, 23, 59, 59, 999)), "235959");
  EXPECT_THROW(format_hhmmss(shared::DateTime(std::nan(""))), std::invalid_argument);
  EXPECT_THROW(format_hhmmss(shared::DateTime(1e300)), std::invalid_argument);
}

TEST(NmeaFormat, ChecksumIsTheXorOfEverythingAfterTheDollar) {
  // 0x6D worked by hand over "GPXTE,A,A,0.12,L,N".
  EXPECT_EQ(checksum_hex("GPXTE,A,A,0.12,L,N"), "6D");
  EXPECT_EQ(with_checksum("$GPXTE,A,A,0.12,L,N"), "$GPXTE,A,A,0.12,L,N*6D");
  EXPECT_EQ(checksum_hex(""), "00");
  EXPECT_EQ(checksum_hex("\x0A"), "0A");  // upper-case, zero-padded
}

TEST(NmeaFormat, NamesCannotShiftTheFieldsThatFollowThem) {
  EXPECT_EQ(sentence_safe_name("WP1"), "WP1");
  EXPECT_EQ(sentence_safe_name("A,B*C$D!E"), "A_B_C_D_E");
  EXPECT_EQ(sentence_safe_name(std::string("x\r\ny\0z", 6)), "x__y_z");
  EXPECT_EQ(sentence_safe_name("\xCE" "le"), "_le");  // Windows-1252 "Î"
  EXPECT_EQ(sentence_safe_name("Port-Tudy 2"), "Port-Tudy 2");
}

}  // namespace
}  // namespace corvel::centrale
