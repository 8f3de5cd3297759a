/*
 * Formats a notification as text and logs it at once; a null parameter list leaves just the name,
 * and a listener without a context leaves out the "while" part.
 */
#include "NotificationLog.h"

#include "StandInLog.h"

namespace Mirevo::PickDeskTesting {

std::string ParametersText(const CNotificationParameters& params) {
  std::string text;
  for (const CNotificationParameter& param : params) text += " " + param.GetName() + "=" + std::to_string(param.GetLong());
  return text;
}

std::string NotifiedLine(const char* name, const CNotificationParameters* params) {
  return std::string("notified ") + name + (params != nullptr ? ParametersText(*params) : "");
}

void CNotificationLog::GetNotification(const char* name, CNotificationParameters* params) {
  // The context is called during the notification, so it shows the state at that moment.
  const std::string context = m_context ? " while " + m_context() : "";
  StandIn::Log("%s%s", NotifiedLine(name, params).c_str(), context.c_str());
}

}  // namespace Mirevo::PickDeskTesting
