#include "buttons/MoveEventProcessor.h"

#include "Math/Point.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

namespace {

// "geStartMove" is the base's "geStartModal" by its first eight characters, so adding it gives
// that event: what is attached to either hears the start of a drag. Nothing both drags and runs
// modally.
constexpr const char* kEventNames[] = {"geStartMove", "geEndMove", "geMoving"};

Long ReadDelta(Voxadel::IGrob* message, const char* name) {
  Long delta = 0;
  if (message != nullptr) message->GetProperty(name, delta);
  return delta;
}

}  // namespace

void CMoveEventProcessor::Init() {
  CButtonEventProcessor::Init();
  for (int event = 0; event < eEventCount; ++event) {
    m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  }
}

void CMoveEventProcessor::OnLeftButtonDown(Voxadel::IGrob*) {
  if (!CanPress()) return;
  SetPressed(true);
  Throw(m_events[eStartMoveEvent]);
  InvokeOnWindowManager("SetFocusMsg");
  InvokeOnWindowManager("CaptureMouse");
  LookChanged();
}

// Wherever the mouse is: the drag ends.
void CMoveEventProcessor::OnLeftButtonUp(Voxadel::IGrob*) {
  if (!IsPressed()) return;
  SetPressed(false);
  Throw(m_events[eEndMoveEvent]);
  InvokeOnWindowManager("ReleaseMouse", true);
  LookChanged();
}

void CMoveEventProcessor::OnMouseMove(Voxadel::IGrob* message) {
  if (!IsPressed()) return;
  MoveDragged(message);
  Throw(m_events[eMovingEvent]);
}

void CMoveEventProcessor::MoveDragged(Voxadel::IGrob* message) {
  Voxadel::IGrob* dragged = DraggedGrob();
  Math::CPoint3f position;
  if (dragged == nullptr || !dragged->GetProperty("p3Position", position)) return;
  position.x += static_cast<float>(ReadDelta(message, "uiXDelta"));
  position.y += static_cast<float>(ReadDelta(message, "uiYDelta"));
  dragged->SetProperty("p3Position", position);
}

}  // namespace Varnoth::Wexel
