#pragma once
// The input devices hear every desktop event the pump takes, real or scripted, before it becomes a
// window message. Platform-internal: SDL_Event stays out of every header the engine includes.
union SDL_Event;

namespace Varnoth::Platform::Detail {

void FeedInputDevices(const SDL_Event& event);

}  // namespace Varnoth::Platform::Detail
