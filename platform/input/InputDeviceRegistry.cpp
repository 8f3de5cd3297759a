/*
 * Keeps a list of device pointers it does not own; keyboards and mice add themselves when
 * constructed and leave when destroyed.
 */
#include "InputDeviceRegistry.h"

#include <algorithm>
#include <vector>

#include "InputDeviceBase.h"

namespace Varnoth::Platform::Detail {

namespace {

std::vector<CInputDeviceBase*>& FedDevices() {
  static std::vector<CInputDeviceBase*> devices;
  return devices;
}

}  // namespace

void RegisterFedDevice(CInputDeviceBase* device) { FedDevices().push_back(device); }

void UnregisterFedDevice(CInputDeviceBase* device) { std::erase(FedDevices(), device); }

void DeliverInputEvent(const SDL_Event& event) {
  // TakeEvent must not create or destroy a keyboard or mouse, as that would invalidate this loop.
  for (CInputDeviceBase* device : FedDevices()) device->TakeEvent(event);
}

}  // namespace Varnoth::Platform::Detail
