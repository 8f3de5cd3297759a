#pragma once
// Window messages: their numbers, the records that carry them and the bit layouts of their
// parameters. The numbers and layouts are the ones the engine's window procedure and its
// listeners compare against, so they never change.
#include <cstdint>

namespace Varnoth::Platform {

// A window. Handles are checked against the live windows on every call: a handle of a destroyed
// window fails quietly (false, 0 or null), it never reaches another window. It is a plain void*,
// so that a configuration property of that type can publish it (Core's dialogs read "Kelm.hWnd" so).
using WindowHandle = void*;
// The two message parameters are pointer-sized; the engine's layouts use their low 32 bits.
using MessageWParam = std::uintptr_t;
using MessageLParam = std::intptr_t;
using MessageResult = std::intptr_t;

using WindowProcedure = MessageResult (*)(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                          MessageLParam lParam);

// One record of a thread's message queue.
struct WindowMessage {
  WindowHandle window = nullptr;  // null for messages of the thread (WM_QUIT)
  std::uint32_t message = 0;
  MessageWParam wParam = 0;
  MessageLParam lParam = 0;
  std::uint32_t time = 0;  // the millisecond tick (GetTickMilliseconds) when it was queued
};

// ---- Message numbers ----
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr std::uint32_t WM_NCCREATE = 0x0081;
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
constexpr std::uint32_t WM_NCCALCSIZE = 0x0083;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_DEADCHAR = 0x0103;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_SYSDEADCHAR = 0x0107;
constexpr std::uint32_t WM_UNICHAR = 0x0109;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr std::uint32_t WM_APPCOMMAND = 0x0319;
constexpr std::uint32_t WM_USER = 0x0400;

// ---- Parameters ----
// WM_SYSCOMMAND's wParam.
constexpr MessageWParam SC_SIZE = 0xF000;
constexpr MessageWParam SC_MOVE = 0xF010;
constexpr MessageWParam SC_MINIMIZE = 0xF020;
constexpr MessageWParam SC_MAXIMIZE = 0xF030;
constexpr MessageWParam SC_CLOSE = 0xF060;
constexpr MessageWParam SC_KEYMENU = 0xF100;
constexpr MessageWParam SC_RESTORE = 0xF120;
constexpr MessageWParam SC_MONITORPOWER = 0xF170;

// Mouse messages: the buttons and keys held, in wParam's low word.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
constexpr std::uint32_t MK_RBUTTON = 0x0002;
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;

// WM_MOUSEWHEEL: wParam's high word is the signed distance, WHEEL_DELTA per notch, positive away
// from the user; lParam holds the cursor's screen position (the other mouse messages hold client
// coordinates). Positions are signed 16-bit x (low word) and y (high word).
constexpr int WHEEL_DELTA = 120;

// WM_SETCURSOR's lParam low word: where the cursor is.
constexpr std::uint32_t HTCLIENT = 1;

// WM_SIZE's wParam.
constexpr MessageWParam SIZE_RESTORED = 0;

// Key messages' lParam: repeat count (bits 0-15), set-1 scan code (16-23) and these flags.
constexpr std::uint32_t kKeyExtended = 1u << 24;    // a key of the extended set (right Ctrl, arrows, ...)
constexpr std::uint32_t kKeyAltHeld = 1u << 29;     // Alt was down (WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR)
constexpr std::uint32_t kKeyWasDown = 1u << 30;     // the key was down before: an auto-repeat, or a release
constexpr std::uint32_t kKeyTransition = 1u << 31;  // set for a release

constexpr std::uint16_t LowWord(std::uintptr_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t HighWord(std::uintptr_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
// The signed coordinates of a position parameter.
constexpr int PositionX(MessageLParam lParam) {
  return static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(lParam)));
}
constexpr int PositionY(MessageLParam lParam) {
  return static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(lParam)));
}
// Two 16-bit halves in the low 32 bits; the upper bits stay clear.
constexpr MessageLParam MakeLParam(int low, int high) {
  return static_cast<MessageLParam>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                    ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr MessageWParam MakeWParam(int low, int high) {
  return static_cast<MessageWParam>(static_cast<std::uint32_t>(MakeLParam(low, high)));
}

// ---- Records that messages point at ----
struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// WM_NCCREATE's and WM_CREATE's lParam points at this; `creationParameter` is the value given to
// CreateAppWindow.
struct CreationInfo {
  void* creationParameter = nullptr;
  WindowHandle parent = nullptr;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t y = 0;
  std::int32_t x = 0;
  std::uint32_t style = 0;
  const char* title = "";
  const char* className = "";
};

// WM_GETMINMAXINFO's lParam points at this; the procedure may change it.
struct MinMaxInfo {
  ScreenPoint reserved;
  ScreenPoint maxSize;
  ScreenPoint maxPosition;
  ScreenPoint minTrackSize;
  ScreenPoint maxTrackSize;
};

}  // namespace Varnoth::Platform
