// The time of a table's time line when SOURCE_DATE_EPOCH fixes it: the
// civil calendar worked out here, the same on every system.
#pragma once

// The latest time a time line can show: 9999-12-31 23:59:59 UTC.
constexpr long long SOURCE_DATE_MAX = 253402300799;

// Writes `seconds` since 1970 (0 to SOURCE_DATE_MAX) in UTC as ctime lays
// out a time: "Thu Jan  1 00:00:00 1970" and a line feed, 25 characters and
// a zero. The calendar is worked out here, the same on every system.
void format_utc_time(long long seconds, char* text);
