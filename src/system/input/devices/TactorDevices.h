#pragma once
// The input system's devices: the keyboard, the mouse and up to ten controllers, set up on the
// window, acquired while the window has the focus, released at shutdown.
#include <functional>

#include "Platform/InputDevices.h"
#include "VarnothTypes.h"

namespace Varnoth::Tactor {

class CTactorDevices {
public:
  static constexpr ULong kMaxControllers = 10;
  static constexpr ULong kKeyboardBuffer = 64;
  static constexpr ULong kMouseBuffer = 256;

  // Runs before a set-up failure is raised (the input system's Shutdown).
  explicit CTactorDevices(std::function<void()> beforeFailure) : m_beforeFailure(std::move(beforeFailure)) {}

  // Creates the input system and sets up every device; a failure is fatal.
  void SetUp(void* window, bool debugMouse);
  // Unacquires and releases every device and the input system.
  void Release();
  bool Exists() const { return m_system != nullptr; }

  // A device that cannot be acquired is logged and left unacquired until the next try.
  void Acquire();
  void Unacquire();
  // Drops what the devices buffered while nobody read.
  void DiscardBuffered();

  Platform::CInputDevice* Keyboard() const { return m_keyboard; }
  Platform::CInputDevice* Mouse() const { return m_mouse; }
  Platform::CInputDevice* Controller(ULong index) const { return m_controllers[index]; }
  ULong ControllerCount() const { return m_controllerCount; }
  const Platform::InputDeviceCaps& KeyboardCaps() const { return m_keyboardCaps; }

private:
  // Fatal when the call failed: the owner shuts down first, then `format` is raised with the text.
  void Check(Platform::InputResult result, const char* format);
  void SetUpKeyboard(void* window);
  void SetUpMouse(void* window, bool debugMouse);
  void SetUpControllers(void* window);
  void SetUpController(const Platform::InputDeviceInstance& instance, void* window);
  void SetBufferSize(Platform::CInputDevice& device, ULong records, const char* format);
  static void ReportAcquireFailure(Platform::InputResult result, const char* format);

  std::function<void()> m_beforeFailure;
  Platform::CInputSystem* m_system = nullptr;
  Platform::CInputDevice* m_keyboard = nullptr;
  Platform::CInputDevice* m_mouse = nullptr;
  Platform::CInputDevice* m_controllers[kMaxControllers] = {};
  Platform::InputDeviceCaps m_keyboardCaps{};
  Platform::InputDeviceCaps m_mouseCaps{};
  Platform::InputDeviceCaps m_controllerCaps[kMaxControllers] = {};
  ULong m_controllerCount = 0;
};

}  // namespace Varnoth::Tactor
