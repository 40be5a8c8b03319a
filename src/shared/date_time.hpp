#pragma once
// The suite's date-time: a day count since 30 December 1899 00:00 as a 64-bit
// float, the fraction being the time of day (files such as vtrack.dat keep it
// byte for byte). Before the epoch the whole part is the day and the fraction
// the time of that day taken positive (-1.25 is 29 December 1899 06:00).
// All date-times are local time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::shared {

struct CivilDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  bool operator==(const CivilDateTime&) const = default;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr explicit DateTime(double days) : days_(days) {}

  constexpr double days() const { return days_; }

  // Throws std::invalid_argument for a date or time out of range (month
  // 1-12, day of the month, hour 0-23, minute and second 0-59, ms 0-999).
  static DateTime from_civil(const CivilDateTime& c);
  static DateTime from_civil(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int millisecond = 0);
  // Rounded to the millisecond.
  CivilDateTime to_civil() const;

  // The current local time, to the millisecond.
  static DateTime now();

  // Table text form "YYYY-MM-DD HH:MM:SS.zzz".
  std::string to_table_text() const;
  // Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" and
  // "YYYY-MM-DD HH:MM:SS.z" (1 to 3 digits; "T" may stand for the blank).
  // Nothing for any other text or an impossible date.
  static std::optional<DateTime> from_table_text(std::string_view text);

  // The French short display form of a date and time, "dd/MM/yyyy hh:mm:ss".
  std::string to_short_text() const;
  // Reads "dd/MM/yyyy", "dd/MM/yyyy hh:mm" or "dd/MM/yyyy hh:mm:ss".
  static std::optional<DateTime> from_short_text(std::string_view text);

  // The same date-time without its milliseconds (as a text to the second
  // keeps it).
  DateTime to_whole_second() const;

  friend bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }

 private:
  double days_ = 0.0;
};

// Whether (year, month, day) is a date of the proleptic Gregorian calendar.
bool is_valid_date(int year, int month, int day);

}  // namespace corvel::shared
