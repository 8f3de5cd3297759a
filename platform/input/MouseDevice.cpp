/*
 * Turns SDL mouse events into a running state and buffered records. TakeEvent splits an event into
 * axis changes for Move and button changes for Button, and both update m_state before they call
 * Record. Axes add up until ReadState or OnAcquire zeroes them, while buttons hold their last
 * value. Acquiring and unacquiring also switch the window's relative mode when the cooperative
 * level is both exclusive and foreground.
 */
#include "MouseDevice.h"

#include <SDL.h>

#include <cstring>

#include "ClampedCast.h"
#include "InputDeviceRegistry.h"

namespace Varnoth::Platform::Detail {

namespace {

// SDL's buttons 1 .. 5 are left, middle, right, X1, X2; the state lists left, right, middle first.
int ButtonIndex(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // The X buttons start at 4 in SDL and land behind the first three: 4 gives 3, 8 gives 7, and 9
    // gives -1, which Button ignores.
    default: return sdlButton >= SDL_BUTTON_X1 && sdlButton < SDL_BUTTON_X1 + 5 ? sdlButton - 1 : -1;
  }
}

}  // namespace

CMouseDevice::CMouseDevice()
    : CInputDeviceBase(InputDeviceKind::Mouse, InputDataFormat::Mouse2, kDeviceTypeMouse, sizeof(MouseState)) {
  m_objects.push_back({kMouseX, kObjectRelativeAxis | MakeObjectInstance(0), "X-axis"});
  m_objects.push_back({kMouseY, kObjectRelativeAxis | MakeObjectInstance(1), "Y-axis"});
  m_objects.push_back({kMouseWheel, kObjectRelativeAxis | MakeObjectInstance(2), "Wheel"});
  for (std::uint32_t n = 0; n < kMouseButtons; ++n) {
    m_objects.push_back({kMouseButton0 + n, kObjectPushButton | MakeObjectInstance(n), "Button " + std::to_string(n)});
  }
  RegisterFedDevice(this);
}

CMouseDevice::~CMouseDevice() {
  UnregisterFedDevice(this);
  // Has to happen here: once the base destructor runs, a virtual call no longer reaches this
  // class, and relative mode would stay on.
  if (IsAcquired()) OnUnacquire();
}

void CMouseDevice::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      Move(event.motion.xrel, m_state.x, kMouseX, event.motion.timestamp);
      Move(event.motion.yrel, m_state.y, kMouseY, event.motion.timestamp);
      break;
    case SDL_MOUSEWHEEL: {
      // Widened before negating, as the lowest 32-bit value has no positive counterpart in 32
      // bits.
      const std::int64_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -std::int64_t{event.wheel.y}
                                                                                     : event.wheel.y;
      Move(ClampedCast<std::int32_t>(notches * kWheelNotch), m_state.wheel, kMouseWheel, event.wheel.timestamp);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.timestamp);
      break;
    default:
      break;
  }
}

void CMouseDevice::Move(std::int32_t amount, std::int32_t& axis, std::uint32_t offset, std::uint32_t timeStamp) {
  // Motion while not acquired is dropped altogether, so it cannot show up in a later state read.
  if (amount == 0 || !IsAcquired()) return;
  // The sum is made in 64 bits and then limited, so a long time without a state read stops at the
  // end of the range instead of overflowing. The record still carries the full single amount.
  axis = ClampedCast<std::int32_t>(std::int64_t{axis} + amount);  // a desktop's motion may be anything
  Record(offset, static_cast<std::uint32_t>(amount), timeStamp);
}

void CMouseDevice::Button(int sdlButton, bool down, std::uint32_t timeStamp) {
  int index = ButtonIndex(sdlButton);
  if (index < 0) return;
  m_state.buttons[index] = down ? kKeyDown : 0;
  Record(kMouseButton0 + static_cast<std::uint32_t>(index), down ? kKeyDown : 0, timeStamp);
}

void CMouseDevice::ReadState(void* state) {
  std::memcpy(state, &m_state, sizeof m_state);
  // Reading uses up the motion: after moves of 3 and 4 one read gives x = 7 and the next gives 0.
  // Buttons are left as they are.
  m_state.x = m_state.y = m_state.wheel = 0;
}

void CMouseDevice::OnAcquire() {
  m_state.x = m_state.y = m_state.wheel = 0;
  // Both flags must be set; either one alone leaves the pointer free.
  if ((GetCooperativeLevel() & (kCoopExclusive | kCoopForeground)) == (kCoopExclusive | kCoopForeground)) {
    SetRelativeMouseForWindow(m_window, true);
  }
}

void CMouseDevice::OnUnacquire() {
  if ((GetCooperativeLevel() & (kCoopExclusive | kCoopForeground)) == (kCoopExclusive | kCoopForeground)) {
    SetRelativeMouseForWindow(m_window, false);
  }
}

}  // namespace Varnoth::Platform::Detail
