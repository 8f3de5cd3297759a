/*
 * Gives each device set live the next number from a counter that is not reset when the device
 * goes, so objects of an old context do not match a new one.
 */
#include "device/ContextGeneration.h"

#include "device/GLDevice.h"

namespace Varnoth::Render {
namespace {
unsigned g_lastGeneration = 0;
unsigned g_current = 0;
CGLDevice* g_device = nullptr;
}  // namespace

unsigned CurrentContextGeneration() { return g_current; }

bool IsContextCurrent(unsigned generation) {
  return generation != 0 && generation == g_current && g_device != nullptr && g_device->IsCurrent();
}

void SetLiveDevice(CGLDevice* device) {
  g_device = device;
  g_current = device != nullptr ? ++g_lastGeneration : 0;
}

}  // namespace Varnoth::Render
