#pragma once
// Application windows and the message pump.
//
// Windows belong to a class that names their procedure. A thread has one message queue; every peek
// or get first pumps the desktop: its pending events in order become window messages (and reach the
// input devices), then the tool windows' events run, then due lines of the input script. A window
// procedure is called only from the thread that made the window: by dispatch, or directly for the
// messages a call sends (creation, destruction).
//
// Back-ends: "sdl" (desktop windows ready for an OpenGL 3.3 core context) and, with
// VARNOTH_VIDEO=null, "null": windows are records and input comes only from the input script
// (VARNOTH_INPUT_SCRIPT) or from InjectInputLine. VARNOTH_EXIT_AFTER_FRAMES=N posts WM_CLOSE to the
// first window after N drains (a drain is a peek that found the queue empty, or one wait of a get;
// they count while a window exists: the frame loop ends each frame with one).
//
// Input script lines (one per line; a line starting with '#' is a comment; fields split by spaces):
//   AT COMMAND ARGUMENTS
// AT is a drain number ("12": after 12 drains since the first window was made) or milliseconds
// since the first window's first pump ("250ms"); lines run in file order, each once its time has
// come. Commands, all aimed at the first window (positions in its client coordinates, may be
// negative):
//   move X Y                  the mouse moves to X, Y
//   button down|up left|middle|right [CLICKS]
//                             a press or release where the mouse is; CLICKS 2 makes a double click
//   wheel NOTCHES             positive turns away from the user
//   key down|up|repeat NAME   a key by the desktop's name for it ("A", "Return", "Left_Shift", "F10",
//                             "Keypad_Enter"; '_' stands for a space); repeat is an auto-repeated press
//   text TEXT                 typed characters, UTF-8: the rest of the line
//   focus in|out              the window gains or loses the keyboard focus
//   close                     the user asks to close the window
// A bad line is reported on stderr with the file and line number and skipped.
#include <cstdint>
#include <string>

#include "Platform/KeyCodes.h"
#include "Platform/Messages.h"

namespace Varnoth::Platform {

// ---- Window classes ----
constexpr std::uint32_t CS_DBLCLKS = 0x0008;  // second clicks become WM_xBUTTONDBLCLK

using CursorHandle = void*;
enum class StandardCursor { Arrow, IBeam, Wait, Cross, Hand, SizeAll };
// A cursor of the desktop's own set; the same handle for every call with the same kind.
CursorHandle GetStandardCursor(StandardCursor kind);

struct WindowClass {
  const char* name = "";
  std::uint32_t style = 0;  // CS_ flags
  WindowProcedure procedure = nullptr;
  CursorHandle cursor = nullptr;  // shown while the mouse is over the client area; null shows none
};

// False when the name is taken, empty, or the procedure is null.
bool RegisterWindowClass(const WindowClass& windowClass);
// False when no such class exists or a window of it still exists.
bool UnregisterWindowClass(const char* name);

// ---- Windows ----
// Window styles. A popup has no frame or title bar.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;  // the user may resize it
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Makes a hidden top-level window (shown at once with WS_VISIBLE) and sends, before returning,
// WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE (the last two carry a CreationInfo
// with `creationParameter`), then WM_SIZE and WM_MOVE. A size below 1 becomes 1; the title is
// Windows-1252. Null when the class is unknown, the desktop cannot make the window, WM_NCCREATE
// answers 0 or WM_CREATE answers -1 (the window is then destroyed).
WindowHandle CreateAppWindow(const char* className, const char* title, std::uint32_t style, int x, int y, int width,
                             int height, WindowHandle parent, void* creationParameter);
// Sends WM_DESTROY and WM_NCDESTROY, releases the capture it holds, drops its queued messages and
// frees it; false for a stale handle.
bool DestroyAppWindow(WindowHandle window);
bool IsAppWindow(WindowHandle window);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
// True when the window was visible before.
bool ShowAppWindow(WindowHandle window, int showCommand);
bool IsAppWindowVisible(WindowHandle window);
// Nothing to paint by the platform: true for a live window.
bool UpdateAppWindow(WindowHandle window);

// The title in Windows-1252 (UTF-8 only at the desktop's edge).
bool SetAppWindowTitle(WindowHandle window, const char* title);
std::string GetAppWindowTitle(WindowHandle window);

// The client area's size; a size below 1 becomes 1. Sends WM_SIZE when it changes.
bool SetAppWindowSize(WindowHandle window, int width, int height);
bool GetAppWindowClientSize(WindowHandle window, int& width, int& height);
// The client area's top-left corner on the screen.
bool SetAppWindowPosition(WindowHandle window, int x, int y);
bool GetAppWindowRect(WindowHandle window, WindowRect& rect);
// Covers the whole screen (the render system's full-screen mode), or back.
bool SetAppWindowFullscreen(WindowHandle window, bool fullscreen);
// The primary screen's size (1024 x 768 without a desktop).
void GetScreenSize(int& width, int& height);

// The desktop's own window behind the handle (an SDL_Window*, for making a GL context on it); null
// for a stale handle and for every window of the null back-end.
void* GetNativeWindow(WindowHandle window);
// Prepares the desktop's video once (hints, GL attributes) and answers whether it has one; windows
// do this themselves, the render system calls it before its own probing.
bool StartDesktopVideo();
// "sdl" or "null".
const char* GetVideoBackEndName();

// ---- Messages ----
// Calls the window's procedure now; 0 for a stale handle.
MessageResult SendWindowMessage(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                MessageLParam lParam);
// What a window does with a message its procedure leaves alone: WM_CLOSE destroys the window,
// WM_SYSCOMMAND SC_CLOSE and Alt+F4 send WM_CLOSE, WM_SETCURSOR over the client area shows the
// class cursor (TRUE), WM_NCCREATE answers TRUE; everything else answers 0.
MessageResult DefaultWindowProcedure(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                     MessageLParam lParam);

// Queues a message for the window's thread (null: the calling thread); false for a stale handle.
bool PostWindowMessage(WindowHandle window, std::uint32_t message, MessageWParam wParam, MessageLParam lParam);
// Queues WM_QUIT (wParam = exitCode) for the calling thread. Messages posted afterwards queue
// behind it.
void PostQuit(int exitCode);

constexpr std::uint32_t PM_NOREMOVE = 0x0000;
constexpr std::uint32_t PM_REMOVE = 0x0001;
// Pumps, then takes the oldest message for `window` (null: any) whose number lies in
// [first, last] (0 and 0: any), removing it with PM_REMOVE. False when there is none.
bool PeekWindowMessage(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last,
                       std::uint32_t remove);
// Pumps until such a message comes, then removes it: 0 for WM_QUIT, 1 for any other, -1 when
// `window` is a stale handle.
int GetWindowMessage(WindowMessage& message, WindowHandle window, std::uint32_t first, std::uint32_t last);
// For a key press just taken from the queue, queues its characters next: WM_CHAR (WM_SYSCHAR while
// Alt is held) for the text it typed, in Windows-1252 ('?' where the code page has none), and for
// Return 13, Backspace 8, Tab 9, Escape 27 and Ctrl+letter 1-26. True when it queued any.
bool TranslateWindowMessage(const WindowMessage& message);
// Calls the procedure of the message's window; 0 for a thread message or a stale handle.
MessageResult DispatchWindowMessage(const WindowMessage& message);

// Runs one input-script line now (the AT field left out, e.g. "key down A"); false with `error` set
// when it is not a valid line. The events go through the same translation as the desktop's.
bool InjectInputLine(const char* line, std::string& error);

// ---- Mouse ----
// The window that gets every mouse message until released; answers the one that had it.
WindowHandle SetMouseCapture(WindowHandle window);
bool ReleaseMouseCapture();
WindowHandle GetMouseCapture();

// The cursor's position on the screen, as the last mouse event left it.
bool GetCursorScreenPosition(ScreenPoint& point);
bool SetCursorScreenPosition(int x, int y);
bool ScreenToClientPoint(WindowHandle window, ScreenPoint& point);
bool ClientToScreenPoint(WindowHandle window, ScreenPoint& point);
// Answers the cursor shown before; null hides the cursor over the application's windows.
CursorHandle SetMouseCursor(CursorHandle cursor);
// Raises or lowers the cursor's display count and answers the new count; the cursor shows while
// the count is 0 or more (it starts at 0).
int ShowMouseCursor(bool show);

// ---- Keyboard ----
// The window with the keyboard focus in this program, or null (Dialogs.h's GetFocusWindow is the
// same window).
WindowHandle GetFocusedAppWindow();
// True while the key is held, by the platform's own count of the key messages it made.
// VK_SHIFT, VK_CONTROL and VK_MENU answer for either side.
bool IsKeyHeld(VirtualKey key);

// ---- The program ----
// Its file name is GetProgramPath (Dialogs.h).

// ---- Time ----
// Milliseconds of the monotonic clock (Clock.h, frame-stepped with VARNOTH_FRAME_MS), wrapping at
// 32 bits; stamps messages and input records.
std::uint32_t GetTickMilliseconds();

// ---- Message boxes ----
constexpr std::uint32_t MB_OK = 0x00000000;
constexpr std::uint32_t MB_YESNO = 0x00000004;
constexpr std::uint32_t MB_ICONERROR = 0x00000010;
constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
constexpr std::uint32_t MB_ICONWARNING = 0x00000030;
constexpr std::uint32_t MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// A message box through the dialog provider (Dialogs.h): with VARNOTH_NONINTERACTIVE=1 it prints
// "caption" and "text" to stderr and answers at once with its default (IDOK, or IDYES for MB_YESNO).
// `owner` may be null or stale (no owner then).
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, std::uint32_t flags);

}  // namespace Varnoth::Platform
