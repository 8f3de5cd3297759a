/*
 * Turns each 3D event handed to the listener into one log line, EventLine's prefix followed by the
 * position to four decimals; ProcessEvent returns false whether or not it logged.
 */
#include "ViewEventLog.h"

#include "Mirevo/ViewportEvent3D.h"
#include "StandInLog.h"

namespace Mirevo::PanelTesting {

std::string EventLine(const std::string& view, const std::string& name, long state) {
  return "event " + view + " " + name + " state " + std::to_string(state);
}

bool CViewEventLog::ProcessEvent(ViewportEvent3D* event) {
  if (event == nullptr) return false;
  StandIn::Log("%s position %.4f %.4f", EventLine(m_view, event->eventType, static_cast<long>(event->State())).c_str(),
               static_cast<double>(event->position.x), static_cast<double>(event->position.y));
  return false;
}

}  // namespace Mirevo::PanelTesting
