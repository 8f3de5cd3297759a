#pragma once
// What the window layer knows of the keyboard and mouse, as the events it translated left them:
// held keys, held buttons, where the cursor is, who has the capture and the focus.
#include <bitset>
#include <cstdint>

#include "Platform/Window.h"

namespace Varnoth::Platform::Detail {

class CInputState {
public:
  static constexpr int kScancodes = 512;

  void SetScancodeHeld(int scancode, bool held);
  bool IsScancodeHeld(int scancode) const;
  bool IsKeyHeld(VirtualKey key) const;
  // Alt makes system keys; Control (with or without Alt) does not.
  bool IsAltHeld() const;
  bool IsControlHeld() const;
  bool IsShiftHeld() const;
  void ReleaseAllKeys();

  void SetButtonHeld(std::uint32_t mkFlag, bool held);
  // The MK_ flags a mouse message carries: buttons, Shift and Control.
  std::uint32_t MouseKeys() const;

  ScreenPoint cursor;
  WindowHandle capture = nullptr;
  WindowHandle focus = nullptr;
  bool appActive = false;

private:
  std::bitset<kScancodes> m_heldScancodes;
  std::uint32_t m_buttons = 0;
};

CInputState& InputState();

}  // namespace Varnoth::Platform::Detail
