#include "shared/contrats/cp1252.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvel::contrats {
namespace {

TEST(Cp1252, DegreeSignAndAccentsConvertBothWays) {
  EXPECT_EQ(cp1252_to_utf8("47\xB0" "30"), "47\u00B0" "30");
  EXPECT_EQ(cp1252_to_utf8("\xE9t\xE9"), "\u00E9t\u00E9");
  EXPECT_EQ(utf8_to_cp1252("\u00C9cart \u00B0"), "\xC9" "cart \xB0");
}

TEST(Cp1252, HighControlRangeFollowsTheWindowsTable) {
  EXPECT_EQ(cp1252_to_utf8("\x80"), "\u20AC");
  EXPECT_EQ(cp1252_to_utf8("\x8C"), "\u0152");
  EXPECT_EQ(cp1252_to_utf8("\x92"), "\u2019");
  EXPECT_EQ(cp1252_to_utf8("\x9F"), "\u0178");
  EXPECT_EQ(utf8_to_cp1252("\u20AC\u2019\u0153"), "\x80\x92\x9C");
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = cp1252_to_utf8(all);
  EXPECT_EQ(utf8_to_cp1252(utf8), all);
  // Unassigned bytes decode to the C1 control of the same number.
  EXPECT_EQ(cp1252_to_utf8("\x81"), "\u0081");
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp1252("a\u4E2Db"), "a?b");
  EXPECT_EQ(utf8_to_cp1252("\U0001F600"), "?");
  EXPECT_EQ(utf8_to_cp1252("\u0080"), "?");  // a C1 control with no byte of its own
}

TEST(Cp1252, MalformedUtf8NeverCrashesAndLosesNoFollowingText) {
  EXPECT_EQ(utf8_to_cp1252("\xC3"), "?");            // truncated at the end
  EXPECT_EQ(utf8_to_cp1252("\xC3" "A"), "?A");       // truncated before ASCII
  EXPECT_EQ(utf8_to_cp1252("\x80z"), "?z");          // stray continuation byte
  EXPECT_EQ(utf8_to_cp1252("\xC0\xAF"), "??");       // overlong lead byte, then stray byte
  EXPECT_EQ(utf8_to_cp1252("\xED\xA0\x80"), "?");    // surrogate
  EXPECT_EQ(utf8_to_cp1252("\xFF\xFE"), "??");
}

}  // namespace
}  // namespace corvel::contrats
