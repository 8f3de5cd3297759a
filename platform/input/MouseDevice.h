#pragma once
// The system mouse: records of relative motion (offsets kMouseX, kMouseY), wheel notches times
// kWheelNotch (kMouseWheel) and buttons (kMouseButton0 + n); the state's axes are the motion
// since the previous state read.
#include "InputDeviceBase.h"

namespace Varnoth::Platform::Detail {

class CMouseDevice final : public CInputDeviceBase {
public:
  CMouseDevice();
  ~CMouseDevice() override;
  void TakeEvent(const SDL_Event& event) override;

private:
  void ReadState(void* state) override;
  void OnAcquire() override;
  void OnUnacquire() override;
  void Move(std::int32_t amount, std::int32_t& axis, std::uint32_t offset, std::uint32_t timeStamp);
  void Button(int sdlButton, bool down, std::uint32_t timeStamp);

  MouseState m_state{};
};

// An exclusive foreground mouse keeps the pointer to itself: the window's relative mouse mode.
void SetRelativeMouseForWindow(void* window, bool relative);

}  // namespace Varnoth::Platform::Detail
