#include "EventTranslation.h"

#include <SDL2/SDL_events.h>

#include <cstring>
#include <optional>

#include "ClampedCast.h"
#include "InputState.h"
#include "KeyMap.h"
#include "MessageQueue.h"
#include "TextConversion.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform::Detail {

namespace {

void Post(const WindowRecord& window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam,
          std::uint32_t time) {
  window.queue->Post({window.handle, message, wParam, lParam, time});
}

// Keyboard events without a window of ours go to the window with the focus.
WindowRecord* KeyboardTarget(std::uint32_t windowId) {
  WindowRecord* window = windowId != 0 ? Registry().FindByNativeId(windowId) : nullptr;
  return window != nullptr ? window : Registry().Find(InputState().focus);
}

// ---- Keys ----

// The characters a key types by itself, whatever the text events say: 13 for Return, 8 for
// Backspace, 9 for Tab, 27 for Escape, 1-26 for Ctrl+letter (Ctrl+Return 10, Ctrl+Backspace 127).
std::optional<char> ControlCharacter(VirtualKey key, bool control, bool alt) {
  switch (key) {
    case VK_RETURN: return control ? '\n' : '\r';
    case VK_BACK: return control ? '\x7F' : '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return '\x1B';
    default: break;
  }
  if (control && !alt && key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 1);
  return std::nullopt;
}

void TranslateKey(const SDL_KeyboardEvent& event) {
  const KeyInfo key = LookUpKey(event.keysym.scancode);
  if (key.virtualKey == 0) return;
  CInputState& input = InputState();
  const bool pressed = event.type == SDL_KEYDOWN;
  const bool wasDown = input.IsScancodeHeld(event.keysym.scancode) || event.repeat != 0;
  // Alt's own press already counts as Alt held; its release still does.
  if (pressed) input.SetScancodeHeld(event.keysym.scancode, true);
  const bool alt = input.IsAltHeld();
  const bool control = input.IsControlHeld();
  if (!pressed) input.SetScancodeHeld(event.keysym.scancode, false);

  WindowRecord* window = KeyboardTarget(event.windowID);
  if (window == nullptr) return;
  const bool system = (alt || key.virtualKey == VK_F10) && !control;
  std::uint32_t flags = 1u | (static_cast<std::uint32_t>(key.scanCode) << 16) | (key.extended ? kKeyExtended : 0u) |
                        (alt ? kKeyAltHeld : 0u);
  if (!pressed) flags |= kKeyWasDown | kKeyTransition;
  if (pressed && wasDown) flags |= kKeyWasDown;
  const auto lParam = static_cast<MessageLParam>(flags);
  if (!pressed) {
    Post(*window, system ? WM_SYSKEYUP : WM_KEYUP, key.virtualKey, lParam, event.timestamp);
    return;
  }
  const WindowMessage press{window->handle, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.virtualKey, lParam,
                            event.timestamp};
  const std::optional<char> typed = ControlCharacter(key.virtualKey, control, alt);
  window->queue->PostKeyPress(press, typed ? std::string(1, *typed) : std::string());
}

// Text goes with the key press that typed it, to come out when that press is translated. Text
// without a queued press (an input method's, or a script's) is queued as characters at once.
void TranslateText(const SDL_TextInputEvent& event) {
  WindowRecord* window = KeyboardTarget(event.windowID);
  if (window == nullptr) return;
  const std::string characters = FromUtf8(std::string(event.text, strnlen(event.text, sizeof event.text)));
  if (characters.empty() || window->queue->AttachText(window->handle, characters)) return;
  const CInputState& input = InputState();
  const std::uint32_t message = input.IsAltHeld() && !input.IsControlHeld() ? WM_SYSCHAR : WM_CHAR;
  for (unsigned char c : characters) Post(*window, message, c, 1, event.timestamp);
}

// ---- Mouse ----

// Positions of the desktop's events may be anything: sums and differences are made wide and clamped.
int Sum(int a, int b) { return ClampedCast<int>(std::int64_t{a} + b); }
int Difference(int a, int b) { return ClampedCast<int>(std::int64_t{a} - b); }

struct ButtonMessages {
  std::uint32_t down;
  std::uint32_t up;
  std::uint32_t doubleClick;
  std::uint32_t flag;
};

std::optional<ButtonMessages> MessagesOfButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return ButtonMessages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
    case SDL_BUTTON_MIDDLE: return ButtonMessages{WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
    case SDL_BUTTON_RIGHT: return ButtonMessages{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
    default: return std::nullopt;
  }
}

// Moves the cursor to a point of the window the event names; answers the window that gets the
// message (the capture's, else that one) or null.
WindowRecord* MouseTarget(std::uint32_t windowId, int x, int y) {
  CInputState& input = InputState();
  if (WindowRecord* over = Registry().FindByNativeId(windowId)) input.cursor = {Sum(over->x, x), Sum(over->y, y)};
  if (WindowRecord* captured = Registry().Find(input.capture)) return captured;
  return Registry().FindByNativeId(windowId);
}

MessageLParam ClientPosition(const WindowRecord& window) {
  const ScreenPoint& cursor = InputState().cursor;
  return MakeLParam(Difference(cursor.x, window.x), Difference(cursor.y, window.y));
}

void TranslateMotion(const SDL_MouseMotionEvent& event) {
  WindowRecord* window = MouseTarget(event.windowID, event.x, event.y);
  if (window == nullptr) return;
  // The window under the cursor picks the cursor; a captured mouse keeps the one it has.
  if (InputState().capture == nullptr) {
    Post(*window, WM_SETCURSOR, reinterpret_cast<MessageWParam>(window->handle), MakeLParam(HTCLIENT, WM_MOUSEMOVE),
         event.timestamp);
  }
  Post(*window, WM_MOUSEMOVE, InputState().MouseKeys(), ClientPosition(*window), event.timestamp);
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
  const std::optional<ButtonMessages> messages = MessagesOfButton(event.button);
  if (!messages) return;
  const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
  InputState().SetButtonHeld(messages->flag, pressed);
  WindowRecord* window = MouseTarget(event.windowID, event.x, event.y);
  if (window == nullptr) return;
  // Every second click of a series is a double click, for classes that ask for them.
  const bool doubleClick = (window->windowClass.style & CS_DBLCLKS) != 0 && event.clicks >= 2 && event.clicks % 2 == 0;
  const std::uint32_t message = !pressed ? messages->up : doubleClick ? messages->doubleClick : messages->down;
  Post(*window, message, InputState().MouseKeys(), ClientPosition(*window), event.timestamp);
}

// One notch is WHEEL_DELTA, positive away from the user; the position is the screen's. The message
// holds 16 bits of distance: a turn beyond them is the farthest turn that way.
void TranslateWheel(const SDL_MouseWheelEvent& event) {
  if (event.y == 0) return;
  const std::int64_t notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -std::int64_t{event.y} : event.y;
  const int distance = ClampedCast<std::int16_t>(notches * WHEEL_DELTA);
  WindowRecord* window = MouseTarget(event.windowID, event.mouseX, event.mouseY);
  if (window == nullptr) return;
  const ScreenPoint& cursor = InputState().cursor;
  Post(*window, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(InputState().MouseKeys()), distance),
       MakeLParam(cursor.x, cursor.y), event.timestamp);
}

// ---- The window ----

void GainFocus(WindowRecord& window, std::uint32_t time) {
  CInputState& input = InputState();
  if (!input.appActive) {
    input.appActive = true;
    Post(window, WM_ACTIVATEAPP, 1, 0, time);
  }
  const WindowHandle previous = input.focus;
  input.focus = window.handle;
  Post(window, WM_SETFOCUS, reinterpret_cast<MessageWParam>(previous), 0, time);
}

// Keys released while another program has the focus are never seen: none counts as held.
void LoseFocus(WindowRecord& window, std::uint32_t time) {
  CInputState& input = InputState();
  if (input.focus == window.handle) input.focus = nullptr;
  input.ReleaseAllKeys();
  if (input.appActive && input.focus == nullptr) {
    input.appActive = false;
    Post(window, WM_ACTIVATEAPP, 0, 0, time);
  }
  Post(window, WM_KILLFOCUS, 0, 0, time);
}

void Resize(WindowRecord& window, int width, int height, std::uint32_t time) {
  if (width == window.width && height == window.height) return;
  window.width = width;
  window.height = height;
  Post(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height), time);
}

void Move(WindowRecord& window, int x, int y, std::uint32_t time) {
  if (x == window.x && y == window.y) return;
  window.x = x;
  window.y = y;
  Post(window, WM_MOVE, 0, MakeLParam(x, y), time);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* window = Registry().FindByNativeId(event.windowID);
  if (window == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: GainFocus(*window, event.timestamp); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(*window, event.timestamp); break;
    case SDL_WINDOWEVENT_CLOSE: Post(*window, WM_CLOSE, 0, 0, event.timestamp); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resize(*window, event.data1, event.data2, event.timestamp); break;
    case SDL_WINDOWEVENT_MOVED: Move(*window, event.data1, event.data2, event.timestamp); break;
    default: break;
  }
}

// The desktop asks the program to end: the first window hears it as a close request.
void TranslateQuit(const SDL_QuitEvent& event) {
  if (WindowRecord* window = Registry().First()) Post(*window, WM_CLOSE, 0, 0, event.timestamp);
}

}  // namespace

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_TEXTINPUT: TranslateText(event.text); break;
    case SDL_MOUSEMOTION: TranslateMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_QUIT: TranslateQuit(event.quit); break;
    default: break;
  }
}

}  // namespace Varnoth::Platform::Detail
