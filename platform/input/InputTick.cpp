// The records' clock.
#include <SDL.h>

#include "MouseDevice.h"
#include "Platform/InputDevices.h"

namespace Varnoth::Platform {

std::uint32_t GetInputTickCount() { return SDL_GetTicks(); }

namespace Detail {

void SetRelativeMouseForWindow(void*, bool) {}

}  // namespace Detail
}  // namespace Varnoth::Platform
