#include "shared/date_time.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "shared/rounding.hpp"

namespace corvel::shared {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// days_from_civil(1899, 12, 30): the epoch of the day count, from 1970-01-01.
constexpr std::int64_t kEpochOffset = -25'569;
// 0001-01-01 and 9999-12-31 as day counts: the range the calendar texts cover.
constexpr double kFirstDay = -693'593.0;
constexpr double kLastDay = 2'958'465.0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// Reads exactly `n` digits at text[pos]; advances pos.
bool read_digits(std::string_view text, std::size_t& pos, std::size_t n, int& out) {
  if (pos + n > text.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  pos += n;
  return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

bool valid_time(int h, int mi, int s, int ms) {
  return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999;
}

}  // namespace

bool is_valid_date(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

DateTime DateTime::from_civil(const CivilDateTime& c) {
  if (!is_valid_date(c.year, c.month, c.day))
    throw std::invalid_argument("date invalide");
  if (!valid_time(c.hour, c.minute, c.second, c.millisecond))
    throw std::invalid_argument("heure invalide");
  const std::int64_t day =
      days_from_civil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) -
      kEpochOffset;
  const std::int64_t ms =
      ((static_cast<std::int64_t>(c.hour) * 60 + c.minute) * 60 + c.second) * 1000 + c.millisecond;
  const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  const double whole = static_cast<double>(day);
  return DateTime(day >= 0 ? whole + time : whole - time);
}

DateTime DateTime::from_civil(int year, int month, int day, int hour, int minute, int second,
                              int millisecond) {
  return from_civil(CivilDateTime{year, month, day, hour, minute, second, millisecond});
}

CivilDateTime DateTime::to_civil() const {
  double v = days_;
  if (!std::isfinite(v)) v = 0.0;
  if (v < kFirstDay) v = kFirstDay;
  if (v >= kLastDay + 1.0) v = kLastDay;
  const double whole = std::trunc(v);
  std::int64_t day = static_cast<std::int64_t>(whole);
  std::int64_t ms = round_half_even_int(std::fabs(v - whole) * static_cast<double>(kMsPerDay));
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    day += v < 0.0 ? -1 : 1;
  }
  CivilDateTime c;
  civil_from_days(day + kEpochOffset, c.year, c.month, c.day);
  c.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  c.second = static_cast<int>(ms % 60);
  ms /= 60;
  c.minute = static_cast<int>(ms % 60);
  c.hour = static_cast<int>(ms / 60);
  return c;
}

DateTime DateTime::now() {
  using namespace std::chrono;
  const auto t = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(t);
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  return from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int>(ms < 0 ? ms + 1000 : ms));
}

std::string DateTime::to_table_text() const {
  const CivilDateTime c = to_civil();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day,
                c.hour, c.minute, c.second, c.millisecond);
  return buf;
}

std::optional<DateTime> DateTime::from_table_text(std::string_view text) {
  CivilDateTime c;
  std::size_t p = 0;
  if (!read_digits(text, p, 4, c.year) || !expect(text, p, '-') ||
      !read_digits(text, p, 2, c.month) || !expect(text, p, '-') ||
      !read_digits(text, p, 2, c.day))
    return std::nullopt;
  if (p < text.size()) {
    if (text[p] != ' ' && text[p] != 'T') return std::nullopt;
    ++p;
    if (!read_digits(text, p, 2, c.hour) || !expect(text, p, ':') ||
        !read_digits(text, p, 2, c.minute))
      return std::nullopt;
    if (p < text.size()) {
      if (!expect(text, p, ':') || !read_digits(text, p, 2, c.second)) return std::nullopt;
      if (p < text.size()) {
        if (!expect(text, p, '.')) return std::nullopt;
        const std::size_t digits = text.size() - p;
        if (digits < 1 || digits > 3 || !read_digits(text, p, digits, c.millisecond))
          return std::nullopt;
        for (std::size_t i = digits; i < 3; ++i) c.millisecond *= 10;
      }
    }
  }
  if (!is_valid_date(c.year, c.month, c.day) ||
      !valid_time(c.hour, c.minute, c.second, c.millisecond))
    return std::nullopt;
  return from_civil(c);
}

std::string DateTime::to_short_text() const {
  const CivilDateTime c = to_civil();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour,
                c.minute, c.second);
  return buf;
}

std::optional<DateTime> DateTime::from_short_text(std::string_view text) {
  CivilDateTime c;
  std::size_t p = 0;
  if (!read_digits(text, p, 2, c.day) || !expect(text, p, '/') ||
      !read_digits(text, p, 2, c.month) || !expect(text, p, '/') ||
      !read_digits(text, p, 4, c.year))
    return std::nullopt;
  if (p < text.size()) {
    if (!expect(text, p, ' ') || !read_digits(text, p, 2, c.hour) || !expect(text, p, ':') ||
        !read_digits(text, p, 2, c.minute))
      return std::nullopt;
    if (p < text.size() && (!expect(text, p, ':') || !read_digits(text, p, 2, c.second)))
      return std::nullopt;
    if (p != text.size()) return std::nullopt;
  }
  if (!is_valid_date(c.year, c.month, c.day) || !valid_time(c.hour, c.minute, c.second, 0))
    return std::nullopt;
  return from_civil(c);
}

DateTime DateTime::to_whole_second() const {
  CivilDateTime c = to_civil();
  c.millisecond = 0;
  return from_civil(c);
}

}  // namespace corvel::shared
