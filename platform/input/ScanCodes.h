#pragma once
// SDL's key positions as the input devices' key codes.
#include <cstdint>

namespace Varnoth::Platform::Detail {

// The key code of an SDL scancode; 0 when the key has none.
std::uint8_t KeyCodeOfScancode(int scancode);

}  // namespace Varnoth::Platform::Detail
