// Making, showing, sizing and destroying windows. A procedure may destroy its window inside any
// message, so records are looked up again after every message sent.
#include <algorithm>

#include "InputState.h"
#include "MessageQueue.h"
#include "Platform/Window.h"
#include "WindowBackEnd.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform {

using Detail::BackEnd;
using Detail::Registry;
using Detail::WindowRecord;

namespace {

// Applied to width and height alike, so a request for 0 by -5 makes a 1 by 1 window.
constexpr int kSmallestSize = 1;

// The limits a window starts with: the screen.
MinMaxInfo ScreenLimits() {
  MinMaxInfo limits;
  int width = 0;
  int height = 0;
  GetScreenSize(width, height);
  limits.maxSize = {width, height};
  limits.maxTrackSize = {width, height};
  limits.minTrackSize = {kSmallestSize, kSmallestSize};
  return limits;
}

// A window whose creation failed half-way: no WM_DESTROY, as it never was created.
void Discard(WindowHandle window) {
  // Does nothing when the window is already gone. The record is removed last, as the back-end and
  // the queue are reached through it; dropping the messages keeps the queue from delivering any
  // for a dead handle.
  if (WindowRecord* record = Registry().Find(window)) {
    BackEnd().DestroyWindow(*record);
    record->queue->DropMessagesOf(window);
    Registry().Remove(window);
  }
}

// Sends the creation messages; false when the procedure refused or destroyed the window.
bool SendCreationMessages(WindowHandle window, CreationInfo& creation) {
  MinMaxInfo limits = ScreenLimits();
  // The structure is on this stack frame, so the procedure may use the pointer only during the
  // call.
  SendWindowMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<MessageLParam>(&limits));
  // A window missing here was destroyed by its own procedure, so there is nothing left to discard.
  if (!IsAppWindow(window)) return false;
  if (SendWindowMessage(window, WM_NCCREATE, 0, reinterpret_cast<MessageLParam>(&creation)) == 0) {
    // The procedure may have destroyed the window and answered 0 as well; then WM_NCDESTROY has
    // already been sent.
    if (IsAppWindow(window)) SendWindowMessage(window, WM_NCDESTROY, 0, 0);
    Discard(window);
    return false;
  }
  // Holds edges, not sizes: x 100 and width 640 give a right edge of 740.
  WindowRect client{creation.x, creation.y, creation.x + creation.width, creation.y + creation.height};
  SendWindowMessage(window, WM_NCCALCSIZE, 0, reinterpret_cast<MessageLParam>(&client));
  if (!IsAppWindow(window)) return false;
  // By now the window counts as created, so a refusal takes the full way out, with WM_DESTROY and
  // WM_NCDESTROY.
  if (SendWindowMessage(window, WM_CREATE, 0, reinterpret_cast<MessageLParam>(&creation)) == -1) {
    DestroyAppWindow(window);
    return false;
  }
  return IsAppWindow(window);
}

}  // namespace

// Builds the record locally, has the back-end make the desktop window, and only then registers it.
// After that the code works by handle alone, since each message may end the window. Null is the
// answer to every failure.
WindowHandle CreateAppWindow(const char* className, const char* title, std::uint32_t style, int x, int y, int width,
                             int height, WindowHandle parent, void* creationParameter) {
  WindowRecord record;
  if (!Registry().FindClass(className, record.windowClass)) return nullptr;
  record.className = className;
  record.title = title != nullptr ? title : "";
  // The window starts hidden whatever the caller asked; WS_VISIBLE is honoured at the end through
  // ShowAppWindow, after the size and position messages.
  record.style = style & ~WS_VISIBLE;
  record.x = x;
  record.y = y;
  record.width = std::max(width, kSmallestSize);
  record.height = std::max(height, kSmallestSize);
  record.queue = Detail::SharedThreadQueue();
  // A failure here needs no cleanup: nothing is registered and no message has been sent.
  if (!BackEnd().CreateWindow(record)) return nullptr;
  CreationInfo creation{creationParameter, parent, record.height, record.width, record.y, record.x, style,
                        record.title.c_str(), record.className.c_str()};
  const WindowHandle window = Registry().Add(std::move(record));
  if (!SendCreationMessages(window, creation)) return nullptr;
  SendWindowMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(creation.width, creation.height));
  SendWindowMessage(window, WM_MOVE, 0, MakeLParam(creation.x, creation.y));
  if ((style & WS_VISIBLE) != 0) ShowAppWindow(window, SW_SHOW);
  // The messages above may have destroyed the window, and the caller must not get a stale handle.
  return IsAppWindow(window) ? window : nullptr;
}

bool DestroyAppWindow(WindowHandle window) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr || record->destroying) return false;
  // Lets the procedure call DestroyAppWindow again during the messages below: the nested call
  // answers false instead of recursing.
  record->destroying = true;
  // The window stays registered through both messages, so the procedure can still query it.
  SendWindowMessage(window, WM_DESTROY, 0, 0);
  SendWindowMessage(window, WM_NCDESTROY, 0, 0);
  Detail::CInputState& input = Detail::InputState();
  // Capture and focus are given up after the procedure's last message, so neither is left naming a
  // removed window.
  if (input.capture == window) ReleaseMouseCapture();
  if (input.focus == window) input.focus = nullptr;
  Discard(window);
  return true;
}

bool IsAppWindow(WindowHandle window) { return Registry().Find(window) != nullptr; }

// Answers whether the window was visible before, not whether the call succeeded; false can also
// mean an unknown window.
bool ShowAppWindow(WindowHandle window, int showCommand) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  const bool wasVisible = record->visible;
  record->visible = showCommand != SW_HIDE;
  if (record->visible == wasVisible) return wasVisible;
  BackEnd().ShowWindow(*record);
  // The procedure may destroy the window here, so only the local copy is used afterwards.
  SendWindowMessage(window, WM_SHOWWINDOW, record->visible ? 1 : 0, 0);
  return wasVisible;
}

bool IsAppWindowVisible(WindowHandle window) {
  const WindowRecord* record = Registry().Find(window);
  return record != nullptr && record->visible;
}

// Paints nothing and sends no message; it only tells whether the window exists.
bool UpdateAppWindow(WindowHandle window) { return IsAppWindow(window); }

bool SetAppWindowTitle(WindowHandle window, const char* title) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  record->title = title != nullptr ? title : "";
  BackEnd().SetTitle(*record);
  return true;
}

// An unknown window and one without a title both give an empty string.
std::string GetAppWindowTitle(WindowHandle window) {
  const WindowRecord* record = Registry().Find(window);
  return record != nullptr ? record->title : std::string();
}

bool SetAppWindowSize(WindowHandle window, int width, int height) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  width = std::max(width, kSmallestSize);
  height = std::max(height, kSmallestSize);
  if (width == record->width && height == record->height) return true;
  // The record changes before the back-end is called, so a desktop event reporting this same size
  // finds no difference and queues no second WM_SIZE.
  record->width = width;
  record->height = height;
  BackEnd().SetSize(*record);
  SendWindowMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
  return true;
}

// On false, width and height keep the caller's values.
bool GetAppWindowClientSize(WindowHandle window, int& width, int& height) {
  const WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  width = record->width;
  height = record->height;
  return true;
}

bool SetAppWindowPosition(WindowHandle window, int x, int y) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  if (x == record->x && y == record->y) return true;
  // As with the size, the record is updated first, so the desktop's report of the same position
  // queues no second WM_MOVE.
  record->x = x;
  record->y = y;
  BackEnd().SetPosition(*record);
  SendWindowMessage(window, WM_MOVE, 0, MakeLParam(x, y));
  return true;
}

bool GetAppWindowRect(WindowHandle window, WindowRect& rect) {
  const WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  // Right and bottom lie just outside: 640 by 480 at 100, 50 gives 100, 50, 740, 530.
  rect = {record->x, record->y, record->x + record->width, record->y + record->height};
  return true;
}

// The desktop reports the new size as an event; the null back-end sizes the record at once.
bool SetAppWindowFullscreen(WindowHandle window, bool fullscreen) {
  WindowRecord* record = Registry().Find(window);
  if (record == nullptr) return false;
  // Kept because the back-end may change the record during the call; WM_SIZE is sent at once only
  // if it did.
  const int width = record->width;
  const int height = record->height;
  if (!BackEnd().SetFullscreen(*record, fullscreen)) return false;
  if (record->width != width || record->height != height) {
    SendWindowMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(record->width, record->height));
  }
  return true;
}

void GetScreenSize(int& width, int& height) { BackEnd().GetScreenSize(width, height); }

void* GetNativeWindow(WindowHandle window) {
  const WindowRecord* record = Registry().Find(window);
  return record != nullptr ? record->native : nullptr;
}

bool StartDesktopVideo() { return BackEnd().StartVideo(); }

const char* GetVideoBackEndName() { return BackEnd().GetName(); }

}  // namespace Varnoth::Platform
