#include "romfill/time_text.h"

#include <cstdio>
#include <cstring>

std::tm utc_time(long long seconds) {
  const long long days = seconds / 86400, in_day = seconds % 86400;
  // The civil date of a day count, by years of 400 from 0000-03-01.
  const long long shifted = days + 719468, era = shifted / 146097;
  const long long of_era = shifted - era * 146097;
  const long long year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const long long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long from_march = (5 * of_year + 2) / 153;
  const int month = static_cast<int>(from_march < 10 ? from_march + 3 : from_march - 9);
  std::tm time{};
  time.tm_year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0)) - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = static_cast<int>(of_year - (153 * from_march + 2) / 5 + 1);
  time.tm_wday = static_cast<int>((days + 4) % 7);
  time.tm_hour = static_cast<int>(in_day / 3600);
  time.tm_min = static_cast<int>(in_day / 60 % 60);
  time.tm_sec = static_cast<int>(in_day % 60);
  return time;
}

namespace {

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int format_time(const std::tm& time, char (&text)[TIME_TEXT_SIZE]) {
  static constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A leap second shows as second 60, as the C library gives it.
  if (!in_range(time.tm_wday, 0, 6) || !in_range(time.tm_mon, 0, 11) ||
      !in_range(time.tm_mday, 1, 31) || !in_range(time.tm_hour, 0, 23) ||
      !in_range(time.tm_min, 0, 59) || !in_range(time.tm_sec, 0, 60) ||
      !in_range(time.tm_year, 1000 - 1900, 9999 - 1900))
    return 1;
  char line[64];  // room for any ints; the ranges above keep the text to 25 characters
  const int length = std::snprintf(line, sizeof line, "%s %s %2d %02d:%02d:%02d %d\n",
                                   WEEKDAYS[time.tm_wday], MONTHS[time.tm_mon], time.tm_mday,
                                   time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
  std::memcpy(text, line, static_cast<std::size_t>(length) + 1);
  return 0;
}
