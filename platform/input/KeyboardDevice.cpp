/*
 * Turns SDL key events into key codes, keeping a byte per key for state reads and passing each
 * change to Record for buffered reads. Events arrive through the registry from construction to
 * destruction.
 */
#include "KeyboardDevice.h"

#include <SDL.h>

#include <cstring>

#include "InputDeviceRegistry.h"
#include "ScanCodes.h"

namespace Varnoth::Platform::Detail {

CKeyboardDevice::CKeyboardDevice()
    : CInputDeviceBase(InputDeviceKind::Keyboard, InputDataFormat::Keyboard, kDeviceTypeKeyboard, sizeof(KeyboardState)) {
  // Starts at 1 because code 0 stands for a key without a code.
  for (int code = 1; code < 256; ++code) {
    m_objects.push_back({static_cast<std::uint32_t>(code), kObjectPushButton | MakeObjectInstance(code), "Key"});
  }
  RegisterFedDevice(this);
}

CKeyboardDevice::~CKeyboardDevice() { UnregisterFedDevice(this); }

void CKeyboardDevice::TakeEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  // A device reports changes only: a repeat changes nothing.
  if (event.key.repeat != 0) return;
  std::uint8_t code = KeyCodeOfScancode(event.key.keysym.scancode);
  if (code == 0) return;
  bool down = event.type == SDL_KEYDOWN;
  // The state follows the key even while the device is not acquired; only Record depends on that.
  m_state.keys[code] = down ? kKeyDown : 0;
  Record(code, down ? kKeyDown : 0, event.key.timestamp);
}

void CKeyboardDevice::ReadState(void* state) { std::memcpy(state, &m_state, sizeof m_state); }

}  // namespace Varnoth::Platform::Detail
