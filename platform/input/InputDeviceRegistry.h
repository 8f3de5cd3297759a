#pragma once
// The keyboards and mice that exist, which the pump's events are fanned out to.
union SDL_Event;

namespace Varnoth::Platform::Detail {

class CInputDeviceBase;

void RegisterFedDevice(CInputDeviceBase* device);
void UnregisterFedDevice(CInputDeviceBase* device);

// Hands one event of the pump to every keyboard and mouse; each keeps what concerns it.
void DeliverInputEvent(const SDL_Event& event);

}  // namespace Varnoth::Platform::Detail
