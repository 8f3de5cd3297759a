#pragma once
// The one Embree device the models share, made on first use and released with the last model.
#include <memory>

#include <embree3/rtcore.h>

namespace Varnoth::Colliders {

using CDevicePtr = std::shared_ptr<RTCDeviceTy>;

// Single-threaded (the frame loop builds and collides); the floating-point modes stay as the
// process set them. Raises when Embree cannot make a device or culls on its own.
CDevicePtr SharedDevice();

// Raises with Embree's last error on the device, if any, saying what was being done.
void CheckDevice(RTCDevice device, const char* doing);

}  // namespace Varnoth::Colliders
