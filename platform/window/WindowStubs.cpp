// First cut of the window API: every call answers as if no window existed.
#include "Platform/Window.h"

namespace Varnoth::Platform {

CursorHandle GetStandardCursor(StandardCursor) { return nullptr; }
bool RegisterWindowClass(const WindowClass&) { return false; }
bool UnregisterWindowClass(const char*) { return false; }
// The null handle tells the caller that creation failed; no window procedure is called and the
// last argument reaches nobody.
WindowHandle CreateAppWindow(const char*, const char*, std::uint32_t, int, int, int, int, WindowHandle, void*) {
  return nullptr;
}
bool DestroyAppWindow(WindowHandle) { return false; }
bool IsAppWindow(WindowHandle) { return false; }
bool ShowAppWindow(WindowHandle, int) { return false; }
bool IsAppWindowVisible(WindowHandle) { return false; }
bool UpdateAppWindow(WindowHandle) { return false; }
bool SetAppWindowTitle(WindowHandle, const char*) { return false; }
std::string GetAppWindowTitle(WindowHandle) { return {}; }
bool SetAppWindowSize(WindowHandle, int, int) { return false; }
// On false the two references stay unwritten, so a caller must test the result before reading
// them. GetAppWindowRect and GetCursorScreenPosition behave the same way.
bool GetAppWindowClientSize(WindowHandle, int&, int&) { return false; }
bool SetAppWindowPosition(WindowHandle, int, int) { return false; }
bool GetAppWindowRect(WindowHandle, WindowRect&) { return false; }
bool SetAppWindowFullscreen(WindowHandle, bool) { return false; }
// There is no result to signal failure, so both sizes are always written, and a caller can divide
// by them.
void GetScreenSize(int& width, int& height) {
  width = 1024;
  height = 768;
}
void* GetNativeWindow(WindowHandle) { return nullptr; }
bool StartDesktopVideo() { return false; }
const char* GetVideoBackEndName() { return "null"; }
MessageResult SendWindowMessage(WindowHandle, std::uint32_t, MessageWParam, MessageLParam) { return 0; }
MessageResult DefaultWindowProcedure(WindowHandle, std::uint32_t, MessageWParam, MessageLParam) { return 0; }
bool PostWindowMessage(WindowHandle, std::uint32_t, MessageWParam, MessageLParam) { return false; }
// The exit code is dropped; GetWindowMessage answers WM_QUIT whether or not this was called.
void PostQuit(int) {}
// Leaves the message untouched; a loop that drains the queue ends at its first call.
bool PeekWindowMessage(WindowMessage&, WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t) { return false; }
// Never waits: WM_QUIT with 0 as the result ends a loop that runs while the result is positive,
// before it dispatches anything.
int GetWindowMessage(WindowMessage& message, WindowHandle, std::uint32_t, std::uint32_t) {
  message = WindowMessage{nullptr, WM_QUIT, 0, 0, 0};
  return 0;
}
bool TranslateWindowMessage(const WindowMessage&) { return false; }
MessageResult DispatchWindowMessage(const WindowMessage&) { return 0; }
bool InjectInputLine(const char*, std::string& error) {
  error = "not built yet";
  return false;
}
WindowHandle SetMouseCapture(WindowHandle) { return nullptr; }
bool ReleaseMouseCapture() { return false; }
WindowHandle GetMouseCapture() { return nullptr; }
bool GetCursorScreenPosition(ScreenPoint&) { return false; }
bool SetCursorScreenPosition(int, int) { return false; }
bool ScreenToClientPoint(WindowHandle, ScreenPoint&) { return false; }
bool ClientToScreenPoint(WindowHandle, ScreenPoint&) { return false; }
CursorHandle SetMouseCursor(CursorHandle) { return nullptr; }
// Keeps no count: two hides in a row both answer -1, and the next show answers 0.
int ShowMouseCursor(bool show) { return show ? 0 : -1; }
WindowHandle GetFocusedAppWindow() { return nullptr; }
bool IsKeyHeld(VirtualKey) { return false; }
std::uint32_t GetTickMilliseconds() { return 0; }
// Returns at once without showing anything, and answers IDOK whichever buttons were asked for.
int ShowMessageBox(WindowHandle, const char*, const char*, std::uint32_t) { return IDOK; }

}  // namespace Varnoth::Platform
