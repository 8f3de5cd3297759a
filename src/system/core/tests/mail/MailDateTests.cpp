#include <gtest/gtest.h>

#include <ctime>

#include "mail/MailDate.h"

using Varnoth::Core::FormatMailDate;
using Varnoth::Core::MailDate;

namespace {

std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// The tests run in the C library's default time locale, whose names are English. The clock is the
// 24-hour one and the designator still follows it; no time zone is written.
TEST(MailDateTest, DateAndTimeAreWrittenInTheMailsPictures) {
  struct Case {
    std::time_t moment;
    const char* date;
    const char* time;
  } cases[] = {
      {LocalMoment(2024, 2, 5, 14, 3, 9), "Mon, 05 Feb 2024", "14:03:09 PM"},
      {LocalMoment(1999, 12, 31, 0, 0, 0), "Fri, 31 Dec 1999", "00:00:00 AM"},
  };
  for (const Case& c : cases) {
    MailDate written = FormatMailDate(c.moment);
    EXPECT_EQ(written.date, c.date);
    EXPECT_EQ(written.time, c.time);
  }
}

}  // namespace
