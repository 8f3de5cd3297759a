#pragma once
// The date and time of the mail's "DATE:" line.
#include <ctime>
#include <string>

namespace Varnoth::Core {

struct MailDate {
  std::string date;  // "Mon, 05 Feb 2024": abbreviated day name, day, abbreviated month name, year
  std::string time;  // "14:03:09 PM": the 24-hour clock, then the AM/PM designator where the locale has one
};

// The moment in local time, with the names of the C library's time locale. No time zone is written.
MailDate FormatMailDate(std::time_t moment);

}  // namespace Varnoth::Core
