// The mouse capture, the cursor and the keyboard focus.
#include "InputState.h"
#include "Platform/Window.h"
#include "WindowBackEnd.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform {

using Detail::InputState;

namespace {

// The choice needs its own flag because a null cursor is a valid choice and must not be turned
// back into the arrow.
struct CursorState {
  bool chosen = false;
  CursorHandle cursor = nullptr;
  int displayCount = 0;
};

// The arrow until something else is chosen.
CursorState& Cursor() {
  // The arrow is fetched on the first use, not at program start, since fetching it calls on the
  // back-end.
  static CursorState state;
  if (!state.chosen) {
    state.chosen = true;
    state.cursor = GetStandardCursor(StandardCursor::Arrow);
  }
  return state;
}

// Both the cursor and the count go to the back-end each time, so either can change without the
// other being lost.
void ApplyCursor() { Detail::BackEnd().ShowCursor(Cursor().cursor, Cursor().displayCount >= 0); }

}  // namespace

WindowHandle SetMouseCapture(WindowHandle window) {
  if (!IsAppWindow(window)) return nullptr;
  const WindowHandle previous = InputState().capture;
  // Stored before the message is sent, so a handler of WM_CAPTURECHANGED that asks for the capture
  // already sees the new owner.
  InputState().capture = window;
  Detail::BackEnd().CaptureMouse(true);
  // Capturing again for the same window sends nothing, and a former owner that no longer exists is
  // skipped.
  if (previous != window && IsAppWindow(previous)) {
    SendWindowMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<MessageLParam>(window));
  }
  return previous;
}

bool ReleaseMouseCapture() {
  const WindowHandle previous = InputState().capture;
  if (previous == nullptr) return true;
  // Cleared before the message goes out: a handler that releases the capture again finds none and
  // returns at once.
  InputState().capture = nullptr;
  Detail::BackEnd().CaptureMouse(false);
  SendWindowMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return true;
}

WindowHandle GetMouseCapture() {
  const WindowHandle capture = InputState().capture;
  // The stored handle can outlast its window, so it is checked on each read.
  return IsAppWindow(capture) ? capture : nullptr;
}

bool GetCursorScreenPosition(ScreenPoint& point) {
  point = InputState().cursor;
  return true;
}

bool SetCursorScreenPosition(int x, int y) {
  // The stored position changes at once, so GetCursorScreenPosition agrees without waiting for a
  // mouse event.
  InputState().cursor = {x, y};
  Detail::BackEnd().WarpMouse(x, y);
  return true;
}

bool ScreenToClientPoint(WindowHandle window, ScreenPoint& point) {
  const Detail::WindowRecord* record = Detail::Registry().Find(window);
  if (record == nullptr) return false;
  // With the record at (100, 50), screen point (130, 70) becomes (30, 20). An unknown window
  // leaves the point as it was.
  point = {point.x - record->x, point.y - record->y};
  return true;
}

bool ClientToScreenPoint(WindowHandle window, ScreenPoint& point) {
  const Detail::WindowRecord* record = Detail::Registry().Find(window);
  if (record == nullptr) return false;
  point = {point.x + record->x, point.y + record->y};
  return true;
}

CursorHandle SetMouseCursor(CursorHandle cursor) {
  const CursorHandle previous = Cursor().cursor;
  Cursor().cursor = cursor;
  ApplyCursor();
  return previous;
}

int ShowMouseCursor(bool show) {
  // Calls nest, and the cursor shows while the count is at least 0. From 0, two hides give -2; one
  // show gives -1, still hidden, and a second brings it back to 0 and into view.
  Cursor().displayCount += show ? 1 : -1;
  ApplyCursor();
  return Cursor().displayCount;
}

WindowHandle GetFocusedAppWindow() {
  const WindowHandle focus = InputState().focus;
  // Like the capture, the focus may name a window that is gone; callers then get null.
  return IsAppWindow(focus) ? focus : nullptr;
}

bool IsKeyHeld(VirtualKey key) { return InputState().IsKeyHeld(key); }

}  // namespace Varnoth::Platform
