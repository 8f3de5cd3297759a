/*
 * Keeps the held physical keys and the held mouse buttons in one object shared by the whole
 * process. Keys are stored by SDL scancode; questions about virtual keys, modifiers or message
 * flags are worked out from that set when asked, so there is no second copy to keep in step.
 */
#include "InputState.h"

#include <SDL2/SDL_scancode.h>

#include "KeyMap.h"

namespace Varnoth::Platform::Detail {

namespace {

// The side-specific codes name one physical key each.
int ScancodeOfSideKey(VirtualKey key) {
  switch (key) {
    case VK_LSHIFT: return SDL_SCANCODE_LSHIFT;
    case VK_RSHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_LCONTROL: return SDL_SCANCODE_LCTRL;
    case VK_RCONTROL: return SDL_SCANCODE_RCTRL;
    case VK_LMENU: return SDL_SCANCODE_LALT;
    case VK_RMENU: return SDL_SCANCODE_RALT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

void CInputState::SetScancodeHeld(int scancode, bool held) {
  // Scancode 0 is SDL's unknown key; it is ignored, as are codes beyond the bitset, on which set
  // would throw.
  if (scancode > 0 && scancode < kScancodes) m_heldScancodes.set(static_cast<std::size_t>(scancode), held);
}

bool CInputState::IsScancodeHeld(int scancode) const {
  return scancode > 0 && scancode < kScancodes && m_heldScancodes.test(static_cast<std::size_t>(scancode));
}

bool CInputState::IsKeyHeld(VirtualKey key) const {
  const int sideKey = ScancodeOfSideKey(key);
  if (sideKey != SDL_SCANCODE_UNKNOWN) return IsScancodeHeld(sideKey);
  // Several scancodes can share a virtual key: VK_SHIFT is held while either Shift key is, so the
  // search runs over the held keys.
  for (int scancode = 1; scancode < kScancodes; ++scancode) {
    if (IsScancodeHeld(scancode) && LookUpKey(scancode).virtualKey == key) return true;
  }
  return false;
}

bool CInputState::IsAltHeld() const {
  return IsScancodeHeld(SDL_SCANCODE_LALT) || IsScancodeHeld(SDL_SCANCODE_RALT);
}

bool CInputState::IsControlHeld() const {
  return IsScancodeHeld(SDL_SCANCODE_LCTRL) || IsScancodeHeld(SDL_SCANCODE_RCTRL);
}

bool CInputState::IsShiftHeld() const {
  return IsScancodeHeld(SDL_SCANCODE_LSHIFT) || IsScancodeHeld(SDL_SCANCODE_RSHIFT);
}

// Held mouse buttons stay as they are.
void CInputState::ReleaseAllKeys() { m_heldScancodes.reset(); }

void CInputState::SetButtonHeld(std::uint32_t mkFlag, bool held) {
  m_buttons = held ? (m_buttons | mkFlag) : (m_buttons & ~mkFlag);
}

std::uint32_t CInputState::MouseKeys() const {
  return m_buttons | (IsShiftHeld() ? MK_SHIFT : 0u) | (IsControlHeld() ? MK_CONTROL : 0u);
}

CInputState& InputState() {
  static CInputState state;
  return state;
}

}  // namespace Varnoth::Platform::Detail
