#include "romfill/utc_time.h"

#include <cstdio>
#include <cstring>

void format_utc_time(long long seconds, char* text) {
  static constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long long days = seconds / 86400, in_day = seconds % 86400;
  // The civil date of a day count, by years of 400 from 0000-03-01.
  const long long shifted = days + 719468, era = shifted / 146097;
  const long long of_era = shifted - era * 146097;
  const long long year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const long long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long from_march = (5 * of_year + 2) / 153;
  const int day = static_cast<int>(of_year - (153 * from_march + 2) / 5 + 1);
  const int month = static_cast<int>(from_march < 10 ? from_march + 3 : from_march - 9);
  const long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char line[96];  // as long as any ints could make it; the calendar keeps to 25
  int length = std::snprintf(line, sizeof line, "%s %s%3d %02d:%02d:%02d %d\n",
                             WEEKDAYS[(days + 4) % 7], MONTHS[month - 1], day,
                             static_cast<int>(in_day / 3600), static_cast<int>(in_day / 60 % 60),
                             static_cast<int>(in_day % 60), static_cast<int>(year));
  std::memcpy(text, line, static_cast<std::size_t>(length) + 1);
}
