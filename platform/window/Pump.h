#pragma once
// The one pump behind every peek and get: the desktop's events in order, then the tool windows'
// events, then the input script's due lines. Every event, whatever its source, reaches the input
// devices first and then becomes window messages.
#include <string>

union SDL_Event;

namespace Varnoth::Platform::Detail {

// The way in for every event: real, scripted, or injected by a test (which sets its time stamp).
void DeliverEvent(const SDL_Event& event);

// Runs one input command (the input script's format, without its time) through DeliverEvent;
// false with `error` set for a command that is not valid.
bool RunInputCommand(const std::string& command, std::string& error);

// One pump. Only the main thread pumps the desktop and the script; other threads just read their
// queues.
void Pump();

// A drain has ended (a peek found nothing, or a get waited once): counts it while a window exists,
// advancing the frame-stepped clock (Platform/Clock.h), and after VARNOTH_EXIT_AFTER_FRAMES of them
// posts WM_CLOSE to the first window, once.
void EndDrain();

// Waits a little for a desktop event or a posted message.
void WaitBriefly();

}  // namespace Varnoth::Platform::Detail
