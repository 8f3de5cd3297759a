#pragma once
// What a physical key is called in key messages: its virtual-key code and its set-1 scan code.
// Keyed by SDL scancode (an int here, so that no SDL header is needed); the input devices use the
// same scan codes for their key codes (extended keys | 0x80).
#include <cstdint>

#include "Platform/KeyCodes.h"

namespace Varnoth::Platform::Detail {

struct KeyInfo {
  VirtualKey virtualKey = 0;  // 0: a key the engine has no code for
  std::uint8_t scanCode = 0;
  bool extended = false;
};

KeyInfo LookUpKey(int sdlScancode);

}  // namespace Varnoth::Platform::Detail
