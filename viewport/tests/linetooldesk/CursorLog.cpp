/*
 * Learns which texture belongs to which cursor name, then logs each cursor by that name while
 * passing every call on to the real render system.
 */
#include "CursorLog.h"

#include "StandInLog.h"

namespace Mirevo::LineToolDeskTesting {

void CCursorLog::SetCursor(Long hotSpotX, Long hotSpotY, Varnoth::Kelm::IResource* texture) {
  // Clearing the name ends the lesson, so one Learn covers exactly one call.
  if (!m_learning.empty()) {
    m_names[texture] = m_learning;
    m_learning.clear();
  } else if (m_logging) {
    const auto named = m_names.find(texture);
    StandIn::Log("cursor %s", named != m_names.end() ? named->second.c_str() : "unknown");
  }
  m_render->SetCursor(hotSpotX, hotSpotY, texture);
}

}  // namespace Mirevo::LineToolDeskTesting
