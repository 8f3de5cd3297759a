#include "mail/MailDate.h"

#include <cerrno>

#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {

// Empty when the picture gives nothing.
std::string FormatTime(const std::tm& local, const char* picture) {
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, picture, &local));
}

}  // namespace

MailDate FormatMailDate(std::time_t moment) {
  errno = 0;
  std::tm local{};
  // Core's services run on the application's one thread.
  const std::tm* converted = std::localtime(&moment);
  if (converted == nullptr) Raise(Format("GetDateFormat(): %d", errno));
  local = *converted;
  MailDate result;
  result.date = FormatTime(local, "%a, %d %b %Y");
  if (result.date.empty()) Raise(Format("GetDateFormat(): %d", errno));
  result.time = FormatTime(local, "%H:%M:%S %p");
  if (result.time.empty()) Raise(Format("GetTimeFormat(): %d", errno));
  // A locale without a designator leaves the blank before it.
  if (!result.time.empty() && result.time.back() == ' ') result.time.pop_back();
  return result;
}

}  // namespace Varnoth::Core
