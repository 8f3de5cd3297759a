#pragma once
// A window of the tests' own class, whose procedure writes down every message it gets, and the
// helpers that feed it desktop events and run its messages as the engine's frame loop does.
#include <SDL2/SDL_events.h>

#include <string>
#include <vector>

#include "Platform/Window.h"

namespace Varnoth::Platform::Testing {

struct ReceivedMessage {
  std::uint32_t message = 0;
  MessageWParam wParam = 0;
  MessageLParam lParam = 0;
  bool operator==(const ReceivedMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ReceivedMessage& message);

// A wParam that names the window receiving it (WM_SETCURSOR's) is written down as this.
constexpr MessageWParam kItself = 0x5E1F;

// Every message the recording procedure got, in order, for every recording window.
std::vector<ReceivedMessage>& Received();

// The recording class: CS_DBLCLKS, procedure answering 0 to all (TRUE to WM_NCCREATE) without
// default handling. Registered once.
const char* RecordingClass();

// Forgets held keys, buttons, capture and focus, and empties the calling thread's queue.
void ResetInput();

// Takes, translates and dispatches every queued message, as the frame loop does; answers them.
std::vector<ReceivedMessage> RunQueuedMessages();

// Desktop events for the window whose desktop id is `windowId`.
SDL_Event KeyEvent(std::uint32_t windowId, SDL_Scancode scancode, bool down, bool repeat = false);
SDL_Event TextEvent(std::uint32_t windowId, const char* utf8);
SDL_Event MotionEvent(std::uint32_t windowId, int x, int y);
SDL_Event ButtonEvent(std::uint32_t windowId, Uint8 button, bool down, int x, int y, int clicks = 1);
SDL_Event WheelEvent(std::uint32_t windowId, int notches, int mouseX, int mouseY, bool flipped = false);
SDL_Event WindowEvent(std::uint32_t windowId, SDL_WindowEventID what);

}  // namespace Varnoth::Platform::Testing
