/*
 * Creates the input system and, through it, the devices. A caller gets a system from Create, may
 * list what exists with EnumDevices, and passes an instance number from that list to CreateDevice.
 * Controllers come from the current back-end, and their instance numbers are its indices shifted
 * by kFirstController. Each of these calls asks for an injected failure before doing its work.
 */
#include <new>

#include "ControllerBackEnds.h"
#include "ControllerDevice.h"
#include "InputFailures.h"
#include "KeyboardDevice.h"
#include "MouseDevice.h"

namespace Varnoth::Platform {

using Detail::InjectedFailure;

InputResult CInputSystem::Create(std::uint32_t version, CInputSystem*& system) {
  // Cleared first, so that every failing path leaves the caller with null.
  system = nullptr;
  if (InputResult failure = InjectedFailure(InputDeviceKind::System, InputCall::Create); failure != InputResults::Ok) {
    return failure;
  }
  if (version != kInputVersion) return InputResults::OldVersion;
  system = new (std::nothrow) CInputSystem;
  return system != nullptr ? InputResults::Ok : InputResults::OutOfMemory;
}

// The system must come from Create, and the pointer is dead after this call.
void CInputSystem::Release() { delete this; }

InputResult CInputSystem::CreateDevice(std::uint32_t instance, CInputDevice*& device) {
  device = nullptr;
  // Any number that is neither keyboard nor mouse counts as a controller here, so an unknown one
  // meets the controller failures first and is rejected further down.
  InputDeviceKind kind = instance == kSystemKeyboard ? InputDeviceKind::Keyboard
                         : instance == kSystemMouse  ? InputDeviceKind::Mouse
                                                     : InputDeviceKind::Controller;
  if (InputResult failure = InjectedFailure(kind, InputCall::CreateDevice); failure != InputResults::Ok) return failure;
  if (kind == InputDeviceKind::Keyboard) {
    device = new Detail::CKeyboardDevice;
  } else if (kind == InputDeviceKind::Mouse) {
    device = new Detail::CMouseDevice;
  } else {
    IControllerBackEnd& backEnd = Detail::CurrentControllerBackEnd();
    int index = static_cast<int>(instance) - static_cast<int>(kFirstController);
    // The tests run left to right: a number below kFirstController never reaches the back-end, and
    // Open is tried only on an index within the count.
    if (instance < kFirstController || index >= backEnd.CountAttached() || !backEnd.Open(index)) {
      return InputResults::DeviceNotRegistered;
    }
    device = new Detail::CControllerDevice(backEnd, index);
  }
  return InputResults::Ok;
}

InputResult CInputSystem::EnumDevices(std::uint32_t deviceClass,
                                      const std::function<bool(const InputDeviceInstance&)>& callback,
                                      std::uint32_t) {
  if (InputResult failure = InjectedFailure(InputDeviceKind::System, InputCall::EnumDevices);
      failure != InputResults::Ok) {
    return failure;
  }
  if (!callback) return InputResults::InvalidParam;
  // The list is complete before the first callback, so a callback may create devices without
  // disturbing the walk over the back-end.
  std::vector<InputDeviceInstance> found;
  if (deviceClass == kDeviceClassAll) {
    found.push_back({kSystemKeyboard, kDeviceTypeKeyboard, "Keyboard"});
    found.push_back({kSystemMouse, kDeviceTypeMouse, "Mouse"});
  }
  if (deviceClass == kDeviceClassAll || deviceClass == kDeviceClassGameController) {
    IControllerBackEnd& backEnd = Detail::CurrentControllerBackEnd();
    for (int n = 0, count = backEnd.CountAttached(); n < count; ++n) {
      // The second controller, n = 1, is listed as kFirstController + 1, which CreateDevice turns
      // back into index 1.
      found.push_back({kFirstController + static_cast<std::uint32_t>(n), kDeviceTypeGamepad, backEnd.Describe(n).name});
    }
  }
  for (const InputDeviceInstance& instance : found) {
    // Stopping early is no failure: the call still returns Ok.
    if (callback(instance) == kEnumStop) break;
  }
  return InputResults::Ok;
}

}  // namespace Varnoth::Platform
