#pragma once
// The system keyboard: a record per key going down (data kKeyDown) or up (0), auto-repeats left
// out; the state is one byte per key code.
#include "InputDeviceBase.h"

namespace Varnoth::Platform::Detail {

class CKeyboardDevice final : public CInputDeviceBase {
public:
  CKeyboardDevice();
  ~CKeyboardDevice() override;
  void TakeEvent(const SDL_Event& event) override;

private:
  void ReadState(void* state) override;

  KeyboardState m_state{};
};

}  // namespace Varnoth::Platform::Detail
