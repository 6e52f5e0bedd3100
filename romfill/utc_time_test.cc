#include "romfill/utc_time.h"

#include <gtest/gtest.h>

namespace {

// The calendar of the time line for SOURCE_DATE_EPOCH, across leap days,
// century years and the last second it can show.
TEST(FormatUtcTime, AsCtimeLaysItOutInUtc) {
  struct {
    long long seconds;
    const char* text;
  } cases[] = {
      {0, "Thu Jan  1 00:00:00 1970\n"},          {68169599, "Mon Feb 28 23:59:59 1972\n"},
      {68256000, "Wed Mar  1 00:00:00 1972\n"},   {951868800, "Wed Mar  1 00:00:00 2000\n"},
      {978307199, "Sun Dec 31 23:59:59 2000\n"},  {4107542400, "Mon Mar  1 00:00:00 2100\n"},
      {1234567890, "Fri Feb 13 23:31:30 2009\n"}, {SOURCE_DATE_MAX, "Fri Dec 31 23:59:59 9999\n"},
  };
  for (const auto& c : cases) {
    char text[32];
    format_utc_time(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
