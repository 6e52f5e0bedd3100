#include "romfill/time_text.h"

#include <gtest/gtest.h>

namespace {

std::tm broken_down(int year, int month, int day, int weekday, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_wday = weekday;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

// The ctime form on every system: a day below 10 padded with a blank, as the
// POSIX C library writes it and the Windows one does not.
TEST(FormatTime, AsCtimeLaysItOut) {
  struct {
    std::tm time;
    const char* text;
  } cases[] = {
      {broken_down(2027, 1, 2, 6, 19, 4, 40), "Sat Jan  2 19:04:40 2027\n"},
      {broken_down(2027, 1, 12, 2, 9, 5, 7), "Tue Jan 12 09:05:07 2027\n"},
      {broken_down(2024, 2, 29, 4, 0, 0, 0), "Thu Feb 29 00:00:00 2024\n"},
      {broken_down(9999, 12, 31, 5, 23, 59, 59), "Fri Dec 31 23:59:59 9999\n"},
      {broken_down(2016, 12, 31, 6, 23, 59, 60), "Sat Dec 31 23:59:60 2016\n"},
  };
  for (const auto& c : cases) {
    char text[TIME_TEXT_SIZE];
    ASSERT_EQ(format_time(c.time, text), 0) << c.text;
    EXPECT_STREQ(text, c.text);
  }
}

// A field the form has no place for leaves the text as it was.
TEST(FormatTime, RefusesFieldsOutOfRange) {
  std::tm cases[] = {
      broken_down(10000, 1, 1, 6, 0, 0, 0), broken_down(2027, 13, 1, 5, 0, 0, 0),
      broken_down(2027, 1, 0, 5, 0, 0, 0),  broken_down(2027, 1, 2, 7, 0, 0, 0),
      broken_down(2027, 1, 2, 6, 24, 0, 0), broken_down(2027, 1, 2, 6, 0, -1, 0),
  };
  for (const std::tm& time : cases) {
    char text[TIME_TEXT_SIZE] = "kept";
    EXPECT_EQ(format_time(time, text), 1) << time.tm_year << "-" << time.tm_mon;
    EXPECT_STREQ(text, "kept");
  }
}

// The calendar of SOURCE_DATE_EPOCH, across leap days, century years, the
// first days of a month and the last second it can show.
TEST(UtcTime, AsCtimeLaysItOutInUtc) {
  struct {
    long long seconds;
    const char* text;
  } cases[] = {
      {0, "Thu Jan  1 00:00:00 1970\n"},          {68169599, "Mon Feb 28 23:59:59 1972\n"},
      {68256000, "Wed Mar  1 00:00:00 1972\n"},   {951782400, "Tue Feb 29 00:00:00 2000\n"},
      {951868800, "Wed Mar  1 00:00:00 2000\n"},  {978307199, "Sun Dec 31 23:59:59 2000\n"},
      {4107542400, "Mon Mar  1 00:00:00 2100\n"}, {1234567890, "Fri Feb 13 23:31:30 2009\n"},
      {1798916680, "Sat Jan  2 19:04:40 2027\n"}, {SOURCE_DATE_MAX, "Fri Dec 31 23:59:59 9999\n"},
  };
  for (const auto& c : cases) {
    char text[TIME_TEXT_SIZE];
    ASSERT_EQ(format_time(utc_time(c.seconds), text), 0) << c.seconds;
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

}  // namespace
