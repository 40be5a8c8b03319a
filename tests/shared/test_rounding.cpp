#include "shared/rounding.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace corvel::shared {
namespace {

struct Case {
  double in;
  double out;
};

TEST(RoundHalfEven, TiesGoToTheEvenNeighbourNotAwayFromZero) {
  const Case cases[] = {{2.5, 2.0},   {3.5, 4.0},   {-2.5, -2.0}, {-3.5, -4.0}, {0.5, 0.0},
                        {-0.5, -0.0}, {1.5, 2.0},   {2.4999, 2.0}, {2.5001, 3.0}, {-2.6, -3.0},
                        {7.0, 7.0},   {1e15 + 0.5, 1e15}, {4503599627370497.0, 4503599627370497.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
    EXPECT_EQ(round_half_even_int(c.in), static_cast<std::int64_t>(c.out)) << c.in;
  }
}

TEST(RoundHalfEven, IgnoresTheThreadRoundingMode) {
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const double r = round_half_even(2.5);
  std::fesetround(saved);
  EXPECT_EQ(r, 2.0);
}

TEST(RoundHalfEven, NonFiniteValuesDoNotCrashTheIntegerForm) {
  EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
  EXPECT_EQ(round_half_even_int(std::nan("")), 0);
  EXPECT_EQ(round_half_even_int(std::numeric_limits<double>::infinity()),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(round_half_even_int(-1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(RoundDecimals, TwoDecimalsRoundsTheHundredths) {
  EXPECT_DOUBLE_EQ(round_decimals(1.234, 2), 1.23);
  EXPECT_DOUBLE_EQ(round_decimals(1.236, 2), 1.24);
  EXPECT_DOUBLE_EQ(round_decimals(0.0034, 2), 0.0);
}

}  // namespace
}  // namespace corvel::shared
