// Input routing: keys to the grob with the focus; mouse messages in base units to the grob under
// the cursor, or to the capturing grob; the hover grob kept up to date; one event per message.
#include <algorithm>
#include <cmath>
#include <limits>

#include "routing/WindowManagerEventProcessor.h"

#include "Math/Point.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IWindowManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kCoordinateNames[] = {"uiXCoord", "uiYCoord", "uiXDelta", "uiYDelta"};

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

ULong IdOf(IGrob* grob) { return grob != nullptr ? grob->GetInstanceID() : 0; }

// Window pixels to base units, truncated toward zero. A scale that is no scale leaves the value.
Long ToBase(Long pixels, float scale) {
  if (!(scale > 0.0f)) return pixels;
  const float base = static_cast<float>(pixels) / scale;
  if (!std::isfinite(base)) return pixels;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  return static_cast<Long>(std::fmax(-kLimit, std::fmin(kLimit, base)));
}

// Differences are kept bit for bit, as the event manager keeps them.
Long Difference(Long now, Long before) {
  return static_cast<Long>(static_cast<ULong>(now) - static_cast<ULong>(before));
}

}  // namespace

void CWindowManagerEventProcessor::RouteInputMessage(ULong index, Long parameter) {
  if (IsKeyboardMessage(index)) {
    RouteKey(index, parameter);
  } else {
    RouteMouse(index, parameter);
  }
  // Thrown whoever took the message; "MouseInMsg" and "MouseOutMsg" have no event.
  if (index < kEventCount && m_events[index] != 0 && m_grob != nullptr) m_grob->ThrowEvent(m_events[index], parameter);
}

void CWindowManagerEventProcessor::RouteKey(ULong index, Long parameter) {
  const char* name = kGUIMessages[index].name;
  if (AutoPtr<IGrob> focus = Held(m_focus); focus != nullptr && focus->ExistMessage(name)) focus->Invoke(name, parameter);
}

// The widget sees base units; whoever listens to the events afterwards sees the window's pixels.
void CWindowManagerEventProcessor::RouteMouse(ULong index, Long parameter) {
  AutoPtr<IGrob> message = GrobById(parameter);
  MouseValues window;
  if (message == nullptr || !ReadMouse(*message, window)) return;
  WriteMouse(*message, ToBaseUnits(window));
  UpdateHover();
  Deliver(index, parameter);
  WriteMouse(*message, window);
}

// False for a grob that carries no mouse message. The handles are taken from the first that does.
bool CWindowManagerEventProcessor::ReadMouse(IGrob& message, MouseValues& values) {
  if (std::find(m_coordinateHandles.begin(), m_coordinateHandles.end(), 0u) != m_coordinateHandles.end()) {
    for (std::size_t i = 0; i < m_coordinateHandles.size(); ++i) {
      m_coordinateHandles[i] = message.GetPropertyHandle(kCoordinateNames[i]);
    }
  }
  return message.GetProperty(m_coordinateHandles[0], values.x) && message.GetProperty(m_coordinateHandles[1], values.y) &&
         message.GetProperty(m_coordinateHandles[2], values.dx) && message.GetProperty(m_coordinateHandles[3], values.dy);
}

void CWindowManagerEventProcessor::WriteMouse(IGrob& message, const MouseValues& values) {
  message.SetProperty(m_coordinateHandles[0], values.x);
  message.SetProperty(m_coordinateHandles[1], values.y);
  message.SetProperty(m_coordinateHandles[2], values.dx);
  message.SetProperty(m_coordinateHandles[3], values.dy);
}

// The deltas are measured in base units against the last message's position.
CWindowManagerEventProcessor::MouseValues CWindowManagerEventProcessor::ToBaseUnits(const MouseValues& window) {
  float horizontal = 1.0f, vertical = 1.0f;
  m_windowManager->GetScale(horizontal, vertical);
  MouseValues base;
  base.x = ToBase(window.x, horizontal);
  base.y = ToBase(window.y, vertical);
  base.dx = Difference(base.x, m_lastX);
  base.dy = Difference(base.y, m_lastY);
  m_lastX = base.x;
  m_lastY = base.y;
  return base;
}

void CWindowManagerEventProcessor::UpdateHover() {
  // Held: the old hover grob's "MouseOutMsg" may drop every other reference to it.
  AutoPtr<IGrob> candidate = HoverCandidate(static_cast<float>(m_lastX), static_cast<float>(m_lastY));
  if (IdOf(candidate) != m_hover) ChangeHover(candidate);
}

// Without a capture, the grob the window manager's hit test finds; under a capture, what the
// capture grob holds there, or the capture grob itself.
IGrob* CWindowManagerEventProcessor::HoverCandidate(float x, float y) {
  if (!m_captured) {
    auto* container = As<IGUIContainer>(m_grob);
    return container != nullptr ? container->HitTest(x, y) : nullptr;
  }
  IGrob* capture = Held(m_capture);
  return capture != nullptr ? CandidateUnderCapture(capture, x, y) : nullptr;
}

// A capture grob that is no GUI container takes the cursor only over its own rectangle; one that
// has no place takes it everywhere. Without a GUI container above it, its place is its own.
IGrob* CWindowManagerEventProcessor::CandidateUnderCapture(IGrob* capture, float x, float y) {
  Math::CPoint3f origin{0, 0, 0};
  if (auto* container = As<IGUIContainer>(capture)) {
    container->GetPosition(origin);
    return container->HitTest(x - origin.x, y - origin.y);
  }
  ULong positionHandle = 0;
  if (!capture->ExistProperty("p3Position", &positionHandle)) return capture;
  if (auto* parent = As<IGUIContainer>(capture->GetParent())) parent->GetPosition(origin);
  Math::CPoint3f position{0, 0, 0};
  float width = 0.0f, height = 0.0f;
  capture->GetProperty(positionHandle, position);
  capture->GetProperty(m_captureHandles.width, width);
  capture->GetProperty(m_captureHandles.height, height);
  const float left = position.x + origin.x, top = position.y + origin.y;
  const bool inside = x >= left && x <= left + width && y >= top && y <= top + height;
  return inside ? capture : nullptr;
}

// "MouseOutMsg" to the grob left before "MouseInMsg" to the grob entered, both from the window
// manager; the tooltip starts over.
void CWindowManagerEventProcessor::ChangeHover(IGrob* candidate) {
  HideShownTooltip();
  StopTooltipTimer();
  const Long self = static_cast<Long>(m_instanceId);
  if (AutoPtr<IGrob> previous = Held(m_hover); previous != nullptr && previous->ExistMessage("MouseOutMsg")) {
    previous->Invoke("MouseOutMsg", self);
  }
  if (candidate != nullptr && candidate->ExistMessage("MouseInMsg")) candidate->Invoke("MouseInMsg", self);
  m_hover = IdOf(candidate);
  if (candidate != nullptr) StartTooltipTimer();
}

// The hover grob takes the message, or swallows it when it lacks it; with none, the capture grob.
void CWindowManagerEventProcessor::Deliver(ULong index, Long parameter) {
  const char* name = kGUIMessages[index].name;
  AutoPtr<IGrob> receiver = Held(m_hover);
  if (receiver == nullptr) receiver = Held(m_capture);
  if (receiver != nullptr && receiver->ExistMessage(name)) receiver->Invoke(name, parameter);
}

}  // namespace Varnoth::Wexel
