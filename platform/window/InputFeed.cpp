#include "InputFeed.h"

#include "../input/InputDeviceRegistry.h"

namespace Varnoth::Platform::Detail {

// The keyboards and mice take what concerns them while they are acquired.
void FeedInputDevices(const SDL_Event& event) { DeliverInputEvent(event); }

}  // namespace Varnoth::Platform::Detail
