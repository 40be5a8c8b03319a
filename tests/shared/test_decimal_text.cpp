#include "shared/decimal_text.hpp"
#include "shared/contrats/nombre.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace corvel::shared {
namespace {

TEST(FormatFixed, UsesTheGivenSeparatorAndExactDecimals) {
  EXPECT_EQ(format_fixed(12.5, 2, ','), "12,50");
  EXPECT_EQ(format_fixed(12.5, 2, '.'), "12.50");
  EXPECT_EQ(format_fixed(-3.14159, 4, ','), "-3,1416");
  EXPECT_EQ(format_fixed(47.0, 0, ','), "47");
  EXPECT_EQ(format_fixed(59.9999996, 4, '.'), "60.0000");
}

TEST(FormatFixed, WidthPadsOnTheLeftWithBlanks) {
  EXPECT_EQ(format_fixed_width(3.0, 3, 0, '.'), "  3");
  EXPECT_EQ(format_fixed_width(123.0, 3, 0, '.'), "123");
  EXPECT_EQ(format_fixed_width(1234.0, 3, 0, '.'), "1234");
  EXPECT_EQ(format_fixed_width(5.5, 2, 4, '.'), "5.5000");
}

TEST(FormatGeneral, ShortestFormWithoutTrailingZeros) {
  EXPECT_EQ(format_general(12.5, ','), "12,5");
  EXPECT_EQ(format_general(3.0, ','), "3");
  EXPECT_EQ(format_general(0.0, ','), "0");
  EXPECT_EQ(format_general(0.1, ','), "0,1");
  EXPECT_EQ(format_general(1e20, ','), "1E20");
  EXPECT_EQ(format_general(1.5e-7, '.'), "1.5E-7");
}

TEST(ParseDecimal, AcceptsOnlyTheGivenSeparator) {
  EXPECT_EQ(contrats::lire_nombre("12,5", ','), 12.5);
  EXPECT_EQ(contrats::lire_nombre("12.5", ','), std::nullopt);
  EXPECT_EQ(contrats::lire_nombre("12.5", '.'), 12.5);
  EXPECT_EQ(contrats::lire_nombre(" -3,25 ", ','), -3.25);
  EXPECT_EQ(contrats::lire_nombre("+7", ','), 7.0);
  EXPECT_EQ(contrats::lire_nombre("1,5E2", ','), 150.0);
  EXPECT_EQ(contrats::lire_nombre(",5", ','), 0.5);
}

TEST(ParseDecimal, RejectsTextsThatAreNotWhollyANumber) {
  for (const char* bad : {"", " ", "-", "12a", "1,2,3", "nan", "inf", "1e", "1e+", "--1", "0x10",
                          "1 2", "1e999"})
    EXPECT_EQ(contrats::lire_nombre(bad, ','), std::nullopt) << bad;
}

TEST(ParseDecimal, AnySeparatorReadsBothForms) {
  EXPECT_EQ(contrats::lire_nombre("12,5"), 12.5);
  EXPECT_EQ(contrats::lire_nombre("12.5"), 12.5);
  EXPECT_EQ(contrats::lire_nombre("1,2.5"), std::nullopt);
}

}  // namespace
}  // namespace corvel::shared
