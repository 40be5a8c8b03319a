#pragma once
// Number and checksum forms of the sentences the multiplexer builds: digits
// zero-padded, decimal point ".", whatever the locale. Values that cannot be
// written in a field (not a number, out of range) throw std::invalid_argument:
// an autopilot must never receive a malformed field.
#include <string>
#include <string_view>

#include "shared/date_time.hpp"

namespace corvel::centrale {

// ddmm.mm,N or ddmm.mm,S: whole degrees, whole minutes and hundredths of a
// minute rounded to the nearest (ties to even), carried into minutes and
// degrees when the hundredths round up to a whole minute. `extra_zero` adds
// one "0" after the hundredths (ddmm.mm0), as the mark export writes them.
std::string format_latitude(double degrees, bool extra_zero = false);
// dddmm.mm,E or dddmm.mm,W, built the same way.
std::string format_longitude(double degrees, bool extra_zero = false);

// ddd.d: truncated (not rounded) to tenths of its decimal form, three integer
// digits; above 999.9 it is "999.9". Negative values throw.
std::string format_ddd_d(double value);

// d.dd,L (value zero or positive) or d.dd,R (negative, digits of the
// absolute value), rounded to hundredths; magnitudes above 9.99 give 9.99.
std::string format_xte(double value);

// hhmmss of a date-time.
std::string format_hhmmss(const shared::DateTime& time);

// The two upper-case hexadecimal digits of the exclusive-or of every byte of
// `body` (the sentence without its leading "$" or "!").
std::string checksum_hex(std::string_view body);

// "$" + body + "*" + checksum: the sentence as logged, without CR LF.
std::string with_checksum(std::string_view sentence);

// Replaces in a name the characters that would break a sentence (the field
// separator, "*", "$", "!", "\\", "^", "~", controls and non-ASCII bytes)
// with "_", so a waypoint called "A,B" cannot shift the fields after it.
std::string sentence_safe_name(std::string_view name);

}  // namespace corvel::centrale
