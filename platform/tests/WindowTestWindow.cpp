/*
 * Records what the test windows' procedure receives and builds the SDL events that lead to it.
 * Messages for all recording windows go into one static list, which Record appends to.
 * RunQueuedMessages empties that list first, then drains the queue, so its answer leaves out
 * messages sent earlier, such as those of window creation.
 */
#include "WindowTestWindow.h"

#include <cstring>
#include <iomanip>
#include <ostream>

#include "window/InputState.h"

namespace Varnoth::Platform::Testing {

namespace {

// WM_NCCREATE needs a nonzero answer, or CreateAppWindow gives the window up. Handles differ from
// run to run, so the window's own is replaced by kItself to allow fixed expectations.
MessageResult Record(WindowHandle window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  Received().push_back({message, wParam == reinterpret_cast<MessageWParam>(window) ? kItself : wParam, lParam});
  return message == WM_NCCREATE ? 1 : 0;
}

SDL_Event Event(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  // The translation copies this into the message's time.
  event.common.timestamp = GetTickMilliseconds();
  return event;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ReceivedMessage& message) {
  return out << std::hex << "{0x" << message.message << ", 0x" << message.wParam << ", 0x" << message.lParam << "}"
             << std::dec;
}

std::vector<ReceivedMessage>& Received() {
  static std::vector<ReceivedMessage> received;
  return received;
}

const char* RecordingClass() {
  static const bool registered = RegisterWindowClass({"Recording", CS_DBLCLKS, Record, nullptr});
  (void)registered;
  return "Recording";
}

void ResetInput() {
  Detail::InputState() = Detail::CInputState();
  WindowMessage message;
  while (PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::vector<ReceivedMessage> RunQueuedMessages() {
  Received().clear();
  WindowMessage message;
  while (PeekWindowMessage(message, nullptr, 0, 0, PM_REMOVE)) {
    // Must come before the dispatch: this is the step that releases the characters of a key press.
    TranslateWindowMessage(message);
    DispatchWindowMessage(message);
  }
  // Returned as a copy, so messages recorded later do not change it.
  return Received();
}

SDL_Event KeyEvent(std::uint32_t windowId, SDL_Scancode scancode, bool down, bool repeat) {
  SDL_Event event = Event(down ? SDL_KEYDOWN : SDL_KEYUP);
  event.key.windowID = windowId;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event TextEvent(std::uint32_t windowId, const char* utf8) {
  SDL_Event event = Event(SDL_TEXTINPUT);
  event.text.windowID = windowId;
  // Text that does not fit is cut one byte short of the buffer's size, even in the middle of a
  // character.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event MotionEvent(std::uint32_t windowId, int x, int y) {
  SDL_Event event = Event(SDL_MOUSEMOTION);
  event.motion.windowID = windowId;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event ButtonEvent(std::uint32_t windowId, Uint8 button, bool down, int x, int y, int clicks) {
  SDL_Event event = Event(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  event.button.windowID = windowId;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The sign of `notches` is left alone when flipped; the translation reverses it. The mouse
// position is relative to the window.
SDL_Event WheelEvent(std::uint32_t windowId, int notches, int mouseX, int mouseY, bool flipped) {
  SDL_Event event = Event(SDL_MOUSEWHEEL);
  event.wheel.windowID = windowId;
  event.wheel.y = notches;
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = mouseX;
  event.wheel.mouseY = mouseY;
  return event;
}

SDL_Event WindowEvent(std::uint32_t windowId, SDL_WindowEventID what) {
  SDL_Event event = Event(SDL_WINDOWEVENT);
  event.window.windowID = windowId;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

}  // namespace Varnoth::Platform::Testing
