// The viewport's 3D events: window messages become named events with a pick ray, which go to the
// navigation handler, the selected objects (in their own frames) and the listeners, and are then
// published on the viewport's slots.
#include <cmath>
#include <limits>

#include "Math/PointOps.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "grob/Viewport.h"
#include "scenegraph/LocalRay.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr Byte kShiftKey = 16;
constexpr Byte kControlKey = 17;

// A pick ray nobody can follow: a direction too short to normalise or not finite, or an origin
// that is not finite (an orthographic camera keeps its direction whatever the position).
bool Degenerate(const CPoint3f& origin, float directionLength) {
  const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
  return !(directionLength >= std::numeric_limits<float>::epsilon()) || !std::isfinite(directionLength) ||
         !finiteOrigin;
}

// The handler a selected object gives through its node's content; null when it has none or is locked.
AutoPtr<I3DEventHandler> HandlerOf(ISceneGraphNode& node) {
  Render::IRenderSystemClient* content = node.GetContent();
  auto* sensitive = content != nullptr ? static_cast<ISensitive*>(content->GetInterface(ISensitive::iid)) : nullptr;
  return sensitive != nullptr ? sensitive->GetHandler() : nullptr;
}

}  // namespace

CViewport::ListenerRetInfo CViewport::Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) {
  if (info == nullptr) return eContinue;
  if (key == FastString("SetProp") && info->m_uiCID == Voxadel::CGrobPropNotificationInfo::CID) {
    const auto& change = *static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
    // Handles are per grob: only the viewport's own properties are its limits.
    if (change.m_pGrob == nullptr || change.m_pGrob->GetInterface(ICommon::iid) == Identity()) {
      LimitPropertyChanged(change.m_uiHandle);
    }
    return eContinue;
  }
  // While a drag holds the mouse in one viewport, the others hear nothing.
  if (s_mouseHeld && s_activeViewport != m_number) return eContinue;
  if (key == FastString("MouseMsg") && info->m_uiCID == Kelm::CMouseMsgNotificationInfo::CID) {
    return OnMouse(*static_cast<Kelm::CMouseMsgNotificationInfo*>(info));
  }
  if (key == FastString("KeybdMsg") && info->m_uiCID == Kelm::CKeybdMsgNotificationInfo::CID) {
    OnKeyboard(*static_cast<Kelm::CKeybdMsgNotificationInfo*>(info));
  }
  return eContinue;
}

CViewport::ListenerRetInfo CViewport::OnMouse(Kelm::CMouseMsgNotificationInfo& mouse) {
  if (mouse.captureOwner != nullptr && mouse.captureOwner->GetInterface(ICommon::iid) != Identity()) return eContinue;
  const float windowWidth = static_cast<float>(*m_windowWidth);
  const float windowHeight = static_cast<float>(*m_windowHeight);
  // Signed: a drag carried past the window's left or top edge goes on in small steps.
  const float fx = static_cast<float>(mouse.x) / windowWidth;
  const float fy = static_cast<float>(mouse.y) / windowHeight;
  if (!m_buttonHeld && !ContainsWindowPoint(fx, fy)) return eContinue;
  const MouseEvent* kind = MouseEventOf(mouse.type, m_buttonHeld);
  if (kind == nullptr) return eContinue;
  FollowButton(kind->button, mouse);

  Tactor::LogicEvent logic;
  logic.state = kind->state;
  ViewportEvent3D event;
  event.eventType = kind->name;
  event.event = &logic;
  event.keyFlags = static_cast<std::uint16_t>(mouse.keys);
  event.position = {(fx - m_rectLeft) / m_rectWidth * 2.0f - 1.0f, 1.0f - (fy - m_rectTop) / m_rectHeight * 2.0f};
  event.viewportOrigin = {m_rectLeft, m_rectTop};
  event.viewportSize = {m_rectWidth * windowWidth, m_rectHeight * windowHeight};
  event.viewport = this;
  ProcessEvent(&event);
  return eStop;
}

bool CViewport::ContainsWindowPoint(float fx, float fy) const {
  return m_rectLeft < fx && fx < m_rectLeft + m_rectWidth && m_rectTop < fy && fy < m_rectTop + m_rectHeight;
}

// A press holds the mouse for this viewport until the release, wherever the release happens.
void CViewport::FollowButton(ButtonChange change, Kelm::CMouseMsgNotificationInfo& mouse) {
  if (change == ButtonChange::ePress) {
    m_buttonHeld = true;
    mouse.MouseSetCapture(Identity());
  } else if (change == ButtonChange::eRelease) {
    m_buttonHeld = false;
    mouse.MouseReleaseCapture();
  }
}

void CViewport::OnKeyboard(const Kelm::CKeybdMsgNotificationInfo& keyboard) {
  const bool down = keyboard.type == Kelm::CKeybdMsgNotificationInfo::eKeyDown;
  if (!down && keyboard.type != Kelm::CKeybdMsgNotificationInfo::eKeyUp) return;
  const char* name = keyboard.key == kShiftKey ? "Shift" : keyboard.key == kControlKey ? "Ctrl" : nullptr;
  if (name == nullptr) return;
  Tactor::LogicEvent logic;
  logic.state = down ? Tactor::eStateStartPress : Tactor::eStateEndPress;
  ViewportEvent3D event;
  event.eventType = name;
  event.event = &logic;
  event.viewport = this;
  ProcessEvent(&event);
}

bool CViewport::ProcessEvent(ViewportEvent3D* event) {
  if (event == nullptr) return false;
  event->camera = &m_camera;
  m_camera.CalcPixelRay(event->position, event->rayOrigin, event->rayDirection);
  const float length = Math::Length(event->rayDirection);
  if (Degenerate(event->rayOrigin, length)) return false;
  event->rayDirection = event->rayDirection / length;
  const auto name = m_eventNames.find(event->eventType);
  if (name == m_eventNames.end()) return false;
  event->type = name->second;

  AutoPtr<IViewport> alive(this);  // a receiver may drop the last other reference to the viewport
  if (!m_sensitivityLocked && !NavigationConsumes(*event)) DispatchToSelection(*event);
  DispatchToListeners(*event);
  Publish(*event);
  return true;
}

bool CViewport::NavigationConsumes(ViewportEvent3D& event) {
  // With no navigation mode at all, an event the handler used earlier still keeps the selection out.
  if (m_mode == eModeNone && m_secondaryMode == eModeNone) return m_eventConsumed;
  m_eventConsumed = false;
  AutoPtr<I3DEventHandler> handler = m_navigationHandler;
  if (handler != nullptr) handler->NotifyEvent(&event);
  if (!m_eventConsumed) return false;
  UpdateProjection();
  return true;
}

// From the last selected to the first, each handler with the ray in its node's frame. The walk
// goes by index within the current size, so a handler that changes the selection does no harm.
void CViewport::DispatchToSelection(ViewportEvent3D& event) {
  const CPoint3f worldOrigin = event.rayOrigin;
  const CPoint3f worldDirection = event.rayDirection;
  for (size_t i = m_selection.size(); i-- > 0;) {
    if (i >= m_selection.size() || m_selection[i].node == nullptr) continue;
    AutoPtr<ISceneGraphNode> node = m_selection[i].node;
    event.node = node;
    AutoPtr<I3DEventHandler> handler = HandlerOf(*node);
    if (handler == nullptr) continue;
    const CLocalRay local = RayInFrame(*node->GetWorldTransform(), worldOrigin, worldDirection);
    event.rayOrigin = local.origin;
    event.rayDirection = local.direction;
    handler->NotifyEvent(&event);
  }
  event.rayOrigin = worldOrigin;
  event.rayDirection = worldDirection;
}

// The last added first.
void CViewport::DispatchToListeners(ViewportEvent3D& event) {
  m_listeners.DeliverLastToFirst([&](IViewportEventListener& listener) { listener.ProcessEvent(&event); });
}

void CViewport::Publish(const ViewportEvent3D& event) {
  const bool press = event.State() == Tactor::eStateStartPress;
  int slot = eSlotCount;
  if (event.eventType == "Fire") slot = press ? eSlotLeftDown : eSlotLeftUp;
  else if (event.eventType == "Change") slot = press ? eSlotRightDown : eSlotRightUp;
  else if (event.eventType == "MouseXMove" || event.eventType == "MouseYMove") slot = eSlotMouseMove;
  else if (event.eventType == "KeyPressed") slot = eSlotKeyboard;
  // Before Init the slots do not exist yet.
  if (slot == eSlotCount || m_slots[slot] == 0) return;
  CViewportNotificationInfo info;
  info.Fill(event);
  NotifyListeners(m_slots[slot], &info);
}

void CViewport::RegisterEvent(Long id, const char* name) {
  if (name != nullptr) m_eventNames[name] = id;
}

void CViewport::AddEventListener(IViewportEventListener* listener) {
  m_listeners.Add(listener);
}

void CViewport::RemoveEventListener(IViewportEventListener* listener) {
  m_listeners.Remove(listener);
}

}  // namespace Mirevo
