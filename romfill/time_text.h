// The time of a table's time line, written the same way on every system:
// the clock's local time, or the UTC time that SOURCE_DATE_EPOCH fixes.
#pragma once

#include <cstddef>
#include <ctime>

// The latest time a time line can show: 9999-12-31 23:59:59 UTC.
constexpr long long SOURCE_DATE_MAX = 253402300799;

// The C standard's ctime form, "Sat Jan  2 19:04:40 2027" (the day padded
// with a blank), a line feed and a zero.
constexpr std::size_t TIME_TEXT_SIZE = 26;

// The broken-down UTC time of `seconds` since 1970 (0 to SOURCE_DATE_MAX),
// by a calendar worked out here rather than the C library's.
std::tm utc_time(long long seconds);

// Writes `time` in the ctime form into `text`. Returns 1, with `text` left
// as it was, when a field is out of its range (a year past 9999).
int format_time(const std::tm& time, char (&text)[TIME_TEXT_SIZE]);
