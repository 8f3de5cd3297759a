// Grobs in a role (hover, focus, pending focus, capture and the capture stack) are held by instance
// id, resolved through the grob manager, and watched through their "GrobDestroy": a destroyed grob
// loses its roles at once, without a message, and a capture that it held passes to the nearest
// earlier capture grob or ends.
#include <set>

#include "routing/WindowManagerEventProcessor.h"

#include "Voxadel/IGrobManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

Core::INotifier* NotifierOf(IGrob* grob) {
  return static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
}

}  // namespace

// Null for none, and for a grob already destroyed (also while its "GrobDestroy" runs).
IGrob* CWindowManagerEventProcessor::Held(ULong instanceId) const {
  return instanceId != 0 ? m_grobManager->GetGrobByInstanceID(instanceId) : nullptr;
}

void CWindowManagerEventProcessor::WatchHeldGrobs() {
  std::set<ULong> held{m_hover, m_focus, m_pendingFocus, m_capture};
  held.insert(m_captureStack.begin(), m_captureStack.end());
  held.erase(0);
  for (auto watched = m_watched.begin(); watched != m_watched.end();) {
    if (held.count(watched->first) != 0) {
      ++watched;
      continue;
    }
    if (IGrob* grob = Held(watched->first)) NotifierOf(grob)->RemoveListener(watched->second);
    watched = m_watched.erase(watched);
  }
  for (ULong instanceId : held) {
    if (m_watched.count(instanceId) != 0) continue;
    IGrob* grob = Held(instanceId);
    if (grob == nullptr) {
      ForgetGrob(instanceId);  // gone before it could be watched
      continue;
    }
    m_watched[instanceId] = NotifierOf(grob)->AddListener("GrobDestroy", this, Core::INotifier::eDefaultPriority);
  }
}

void CWindowManagerEventProcessor::UnwatchAll() {
  for (const auto& [instanceId, handle] : m_watched) {
    if (IGrob* grob = Held(instanceId)) NotifierOf(grob)->RemoveListener(handle);
  }
  m_watched.clear();
}

// The grob's notifier drops the listener itself as it goes.
void CWindowManagerEventProcessor::ForgetGrob(ULong instanceId) {
  m_watched.erase(instanceId);
  if (m_hover == instanceId) {
    m_hover = 0;
    HideShownTooltip();
    StopTooltipTimer();
  }
  if (m_focus == instanceId) m_focus = 0;
  if (m_pendingFocus == instanceId) m_pendingFocus = 0;
  DropCaptureGrob(instanceId);
}

}  // namespace Varnoth::Wexel
