// The mouse capture: the event manager captures for the window-manager grob, which hands the mouse
// to the capture grob. A descendant of a capturing container may take the capture over; its
// release gives it back to the container, and the last release ends the event manager's capture.
#include "routing/WindowManagerEventProcessor.h"

#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIEventManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

// A refused capture, and a request by a grob outside the capturing container, change nothing.
void CWindowManagerEventProcessor::OnCaptureMouse(IGrob* grob) {
  if (!m_captured) {
    IGUIEventManager* events = EventManager();
    if (events == nullptr || events->SetCapture(m_grob) != IGUIEventManager::eCaptured) return;
    m_captured = true;
    SetCaptureGrob(grob);
    return;
  }
  IGrob* current = Held(m_capture);
  if (current == nullptr || current->GetInterface(Voxadel::IGrobContainer::iid) == nullptr) return;
  if (!grob->IsDescendantOf(current)) return;
  m_captureStack.push_back(m_capture);
  SetCaptureGrob(grob);
}

// Only the capture grob releases; a release the event manager refuses changes nothing.
void CWindowManagerEventProcessor::OnReleaseMouse(IGrob* grob) {
  if (!m_captured || grob->GetInstanceID() != m_capture) return;
  if (CaptureEarlierGrob()) return;
  IGUIEventManager* events = EventManager();
  if (events != nullptr && events->ReleaseCapture(m_grob) != IGUIEventManager::eReleased) return;
  m_captured = false;
  m_capture = 0;
  m_captureHandles = NullHandles();
}

void CWindowManagerEventProcessor::SetCaptureGrob(IGrob* grob) {
  m_capture = grob->GetInstanceID();
  m_captureHandles = GetHandles(grob);
}

bool CWindowManagerEventProcessor::CaptureEarlierGrob() {
  while (!m_captureStack.empty()) {
    const ULong earlier = m_captureStack.back();
    m_captureStack.pop_back();
    if (IGrob* grob = Held(earlier)) {
      SetCaptureGrob(grob);
      return true;
    }
  }
  return false;
}

// The state first: the event manager's reference may be the last one on the window-manager grob.
void CWindowManagerEventProcessor::EndCapture() {
  if (!m_captured) return;
  m_captured = false;
  m_capture = 0;
  m_captureStack.clear();
  m_captureHandles = NullHandles();
  IGUIEventManager* events = EventManager();
  if (events != nullptr && m_grob != nullptr) events->ReleaseCapture(m_grob);
}

void CWindowManagerEventProcessor::DropCaptureGrob(ULong instanceId) {
  std::erase(m_captureStack, instanceId);
  if (instanceId == m_capture && !CaptureEarlierGrob()) EndCapture();
}

}  // namespace Varnoth::Wexel
