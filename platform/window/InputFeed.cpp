#include "InputFeed.h"

namespace Varnoth::Platform::Detail {

// No input devices are built into this platform yet.
void FeedInputDevices(const SDL_Event&) {}

}  // namespace Varnoth::Platform::Detail
