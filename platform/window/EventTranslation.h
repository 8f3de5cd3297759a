#pragma once
// Desktop events (SDL_Event values: real, scripted or injected by tests) become window messages,
// queued for the thread of the window they concern. The time stamp of the event (the platform's
// tick) becomes the message's time.
union SDL_Event;

namespace Varnoth::Platform::Detail {

void TranslateEvent(const SDL_Event& event);

}  // namespace Varnoth::Platform::Detail
