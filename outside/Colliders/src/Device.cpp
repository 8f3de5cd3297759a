/*
 * Hands out one shared Embree device and turns Embree's error codes into raised messages. A weak
 * pointer remembers the device without keeping it alive, so its holders decide how long it lives,
 * and a request after the last one has gone makes a new device. A device is remembered after its
 * features have been checked.
 */
#include "Device.h"

#include <string>

#include "ErrorHandler.h"

namespace Varnoth::Colliders {

namespace {

const char* ErrorText(RTCError error) {
  switch (error) {
    case RTC_ERROR_NONE: return "no error";
    case RTC_ERROR_INVALID_ARGUMENT: return "invalid argument";
    case RTC_ERROR_INVALID_OPERATION: return "invalid operation";
    case RTC_ERROR_OUT_OF_MEMORY: return "out of memory";
    case RTC_ERROR_UNSUPPORTED_CPU: return "unsupported CPU";
    case RTC_ERROR_CANCELLED: return "cancelled";
    default: return "unknown error";
  }
}

// Culling is decided by our filters on the stored corners; a device that culls by itself, or
// cannot run filters, would answer other faces.
void CheckFeatures(RTCDevice device) {
  if (rtcGetDeviceProperty(device, RTC_DEVICE_PROPERTY_BACKFACE_CULLING_ENABLED) != 0)
    Raise("Colliders: the Embree library culls back faces by itself");
  if (rtcGetDeviceProperty(device, RTC_DEVICE_PROPERTY_FILTER_FUNCTION_SUPPORTED) == 0)
    Raise("Colliders: the Embree library runs no filter functions");
}

}  // namespace

void CheckDevice(RTCDevice device, const char* doing) {
  // Reading the error also clears it in Embree, so one left unread would be blamed on a later
  // step.
  const RTCError error = rtcGetDeviceError(device);
  if (error == RTC_ERROR_NONE) return;
  Raise((std::string("Colliders: Embree failed ") + doing + ": " + ErrorText(error)).c_str());
}

CDevicePtr SharedDevice() {
  static std::weak_ptr<RTCDeviceTy> current;
  if (CDevicePtr device = current.lock()) return device;
  RTCDevice made = rtcNewDevice("threads=1");
  // With no device to ask, the null handle gives the error of the failed creation.
  if (made == nullptr) Raise(("Colliders: no Embree device: " + std::string(ErrorText(rtcGetDeviceError(nullptr)))).c_str());
  CDevicePtr device(made, rtcReleaseDevice);
  CheckFeatures(made);
  current = device;
  return device;
}

}  // namespace Varnoth::Colliders
