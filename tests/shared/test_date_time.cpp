#include "shared/date_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace corvel::shared {
namespace {

struct DayCase {
  CivilDateTime civil;
  double days;
};

TEST(DateTime, DayCountMatchesTheEpochOf30December1899) {
  const DayCase cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1899, 12, 31, 0, 0, 0, 0}, 1.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1900, 3, 1, 0, 0, 0, 0}, 61.0},  // 1900 is not a leap year
      {{2000, 1, 1, 0, 0, 0, 0}, 36526.0},
      {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch: time taken positive
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DateTime::from_civil(c.civil).days(), c.days) << c.days;
    EXPECT_EQ(DateTime(c.days).to_civil(), c.civil) << c.days;
  }
}

TEST(DateTime, CivilRoundTripKeepsTheMillisecond) {
  const CivilDateTime samples[] = {{2024, 2, 29, 23, 59, 59, 999},
                                   {1970, 1, 1, 0, 0, 0, 1},
                                   {2038, 1, 19, 3, 14, 7, 500},
                                   {1, 1, 1, 0, 0, 0, 0},
                                   {9999, 12, 31, 23, 59, 59, 0}};
  for (const auto& c : samples) EXPECT_EQ(DateTime::from_civil(c).to_civil(), c);
}

TEST(DateTime, AlmostMidnightCarriesIntoTheNextDay) {
  const double v = DateTime::from_civil(2024, 3, 1).days() - 1e-10;
  const CivilDateTime c = DateTime(v).to_civil();
  EXPECT_EQ(c, (CivilDateTime{2024, 3, 1, 0, 0, 0, 0}));
}

TEST(DateTime, ImpossibleDatesAreRefused) {
  EXPECT_THROW(DateTime::from_civil(2023, 2, 29), std::invalid_argument);
  EXPECT_THROW(DateTime::from_civil(2024, 13, 1), std::invalid_argument);
  EXPECT_THROW(DateTime::from_civil(2024, 1, 1, 24, 0, 0), std::invalid_argument);
  EXPECT_THROW(DateTime::from_civil(2024, 1, 1, 0, 0, 0, 1000), std::invalid_argument);
}

TEST(DateTime, NonFiniteDayCountDoesNotCrash) {
  EXPECT_EQ(DateTime(std::nan("")).to_civil(), CivilDateTime{});
  EXPECT_EQ(DateTime(1e300).to_civil().year, 9999);
}

TEST(DateTime, TableTextRoundTrip) {
  const DateTime d = DateTime::from_civil(2024, 7, 14, 8, 5, 3, 42);
  EXPECT_EQ(d.to_table_text(), "2024-07-14 08:05:03.042");
  const auto back = DateTime::from_table_text("2024-07-14 08:05:03.042");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->to_civil(), d.to_civil());
}

TEST(DateTime, TableTextShorterFormsRead) {
  EXPECT_EQ(DateTime::from_table_text("2024-07-14")->to_civil(),
            (CivilDateTime{2024, 7, 14, 0, 0, 0, 0}));
  EXPECT_EQ(DateTime::from_table_text("2024-07-14T08:05")->to_civil(),
            (CivilDateTime{2024, 7, 14, 8, 5, 0, 0}));
  EXPECT_EQ(DateTime::from_table_text("2024-07-14 08:05:03.5")->to_civil(),
            (CivilDateTime{2024, 7, 14, 8, 5, 3, 500}));
}

TEST(DateTime, MalformedTableTextGivesNothing) {
  for (const char* bad : {"", "2024-7-14", "2024-02-30", "2024-07-14 25:00:00", "14/07/2024",
                          "2024-07-14 08:05:03.1234", "2024-07-14 08:05:03,042", "2024-07-14x"})
    EXPECT_FALSE(DateTime::from_table_text(bad).has_value()) << bad;
}

TEST(DateTime, ShortTextIsFrenchDayMonthYear) {
  const DateTime d = DateTime::from_civil(2024, 7, 4, 8, 5, 3, 999);
  EXPECT_EQ(d.to_short_text(), "04/07/2024 08:05:03");
  EXPECT_EQ(DateTime::from_short_text("04/07/2024 08:05:03")->to_civil(),
            (CivilDateTime{2024, 7, 4, 8, 5, 3, 0}));
  EXPECT_FALSE(DateTime::from_short_text("31/04/2024").has_value());
}

TEST(DateTime, WholeSecondDropsMilliseconds) {
  const DateTime d = DateTime::from_civil(2024, 7, 4, 8, 5, 3, 999);
  EXPECT_EQ(d.to_whole_second().to_civil(), (CivilDateTime{2024, 7, 4, 8, 5, 3, 0}));
}

TEST(DateTime, NowIsLocalTime) {
  const std::time_t before = std::time(nullptr);
  const CivilDateTime c = DateTime::now().to_civil();
  const std::time_t after = std::time(nullptr);
  std::tm a{}, b{};
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  const auto minutes = [](int y, int mo, int d, int h, int mi) {
    return DateTime::from_civil(y, mo, d, h, mi).days();
  };
  const double got = minutes(c.year, c.month, c.day, c.hour, c.minute);
  EXPECT_GE(got, minutes(a.tm_year + 1900, a.tm_mon + 1, a.tm_mday, a.tm_hour, a.tm_min));
  EXPECT_LE(got, minutes(b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, b.tm_hour, b.tm_min));
}

}  // namespace
}  // namespace corvel::shared
