/*
 * Acts on windows from outside over an X connection of its own: it finds a window by title, then
 * reads its place and size or sends it input, focus and close requests. FindWindow returns the
 * window id that the other calls take, and these ask the server afresh each time, since nothing
 * about a window is kept here. Calls that name a window run under CVanishingWindowsAllowed, which
 * swaps the process's X error handler for their duration. Input is sent without waiting for its
 * effect, so Sync is the call to make before looking at the result.
 */
#include "Platform/XTestClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdlib>

#include "GtkMessageBox.h"

namespace Varnoth::Platform::Testing {

namespace {

// In microseconds: 10 ms, so the 500 attempts that WaitForWindow makes by default pause for about
// 5 seconds in all.
constexpr useconds_t kPauseBetweenAttempts = 10000;

// The length 1024 counts 32-bit units, so up to 4096 bytes of a title are read. A window without
// the property, or with one of another type, gives an empty name, which sends TitleOf on to
// PlainName.
std::string Utf8Name(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string name;
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &remaining, &data) ==
          Success &&
      data != nullptr && type == utf8) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  // Outside the check above because Xlib can hand back a buffer for a property of another type
  // too.
  if (data != nullptr) XFree(data);
  return name;
}

std::string PlainName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) result = name;
  if (name != nullptr) XFree(name);
  return result;
}

using ErrorHandler = int (*)(Display*, XErrorEvent*);
// An Xlib error handler gets no data of its caller's, so the handler to pass other errors on to
// has to be kept in a global.
ErrorHandler g_previousErrorHandler = nullptr;

// Returning lets the failed request simply report failure to its caller. Errors other than a bad
// window or drawable still reach the handler that was in place before.
int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return g_previousErrorHandler != nullptr ? g_previousErrorHandler(display, error) : 0;
}

// Other programs make and drop windows while a test looks at them: a window gone between two
// requests is "not this window", not an error that ends the test program (Xlib's default handler
// exits). The handler is the process's, so it is in place only while the client asks.
class CVanishingWindowsAllowed {
public:
  explicit CVanishingWindowsAllowed(Display* display) : m_display(display) {
    // Xlib reports errors late, when it reads from the server. This round trip brings in those of
    // earlier requests while the old handler still stands.
    XSync(m_display, False);
    m_previous = XSetErrorHandler(IgnoreVanishedWindows);
    // FindWindow holds one of these while TitleOf and ProcessOf make their own. Storing
    // IgnoreVanishedWindows here would make it call itself without end on the first error it
    // passes on.
    if (m_previous != IgnoreVanishedWindows) g_previousErrorHandler = m_previous;  // not when nested
  }
  ~CVanishingWindowsAllowed() {
    // Requests without a reply, such as those of Focus and RequestClose, may fail only now.
    // Without this wait their errors would reach the restored handler.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }
  CVanishingWindowsAllowed(const CVanishingWindowsAllowed&) = delete;
  CVanishingWindowsAllowed& operator=(const CVanishingWindowsAllowed&) = delete;

private:
  Display* m_display;
  ErrorHandler m_previous = nullptr;
};

// IsViewable needs the window and its ancestors to be mapped, so a mapped window inside an
// unmapped frame does not count. A vanished window gives status 0 and counts as not shown.
bool IsShown(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

CXTestClient::CXTestClient() : m_display(XOpenDisplay(nullptr)) {}

CXTestClient::~CXTestClient() {
  if (m_display != nullptr) XCloseDisplay(m_display);
}

// Without a window manager the program's windows are the root's children; with one, they may sit
// one level below a frame.
std::uint64_t CXTestClient::FindWindow(const std::string& title, std::uint32_t processId) {
  if (m_display == nullptr) return 0;
  CVanishingWindowsAllowed vanishing(m_display);
  // A std::function, so that the lambda can call itself. Depth 1 at the root tests the root's
  // children and, through a call with depth 0, their children, but nothing deeper. A window is
  // tested before its own children, and the first match ends the search.
  std::function<Window(Window, int)> search = [&](Window parent, int depth) -> Window {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      // The title is compared first, so the other requests go out only for windows that bear it.
      if (TitleOf(children[i]) == title && IsShown(m_display, children[i]) &&
          (processId == 0 || ProcessOf(children[i]) == processId)) {
        found = children[i];
      }
      if (found == 0 && depth > 0) found = search(children[i], depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
  };
  return search(DefaultRootWindow(m_display), 1);
}

// Looks before it calls `between`, so a window already shown is returned without a pause. With
// `attempts` at 0 or below it returns 0 without looking.
std::uint64_t CXTestClient::WaitForWindow(const std::string& title, const std::function<void()>& between,
                                          int attempts, std::uint32_t processId) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (std::uint64_t window = FindWindow(title, processId)) return window;
    if (between) between();
    usleep(kPauseBetweenAttempts);
  }
  return 0;
}

std::string CXTestClient::TitleOf(std::uint64_t window) {
  if (m_display == nullptr) return {};
  CVanishingWindowsAllowed vanishing(m_display);
  std::string title = Utf8Name(m_display, window);
  return title.empty() ? PlainName(m_display, window) : title;
}

std::uint32_t CXTestClient::ProcessOf(std::uint64_t window) {
  if (m_display == nullptr) return 0;
  CVanishingWindowsAllowed vanishing(m_display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::uint32_t processId = 0;
  const Atom pid = XInternAtom(m_display, "_NET_WM_PID", False);
  // The length 1 asks for a single 32-bit value. Type, format and count are all checked before the
  // data is read as a number.
  if (XGetWindowProperty(m_display, window, pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr && type == XA_CARDINAL && format == 32 && count == 1) {
    // Xlib hands out format-32 items as longs, 8 bytes each on 64-bit Linux, hence the read as
    // unsigned long before narrowing.
    processId = static_cast<std::uint32_t>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return processId;
}

// Translates the window's own (0, 0) to the root. The x and y of its attributes would not do, as
// they are relative to the parent, which may be a window manager's frame.
bool CXTestClient::PlaceOf(std::uint64_t window, int& x, int& y) {
  if (m_display == nullptr) return false;
  CVanishingWindowsAllowed vanishing(m_display);
  Window child = 0;
  return XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child) != 0;
}

bool CXTestClient::SizeOf(std::uint64_t window, int& width, int& height) {
  if (m_display == nullptr) return false;
  CVanishingWindowsAllowed vanishing(m_display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(m_display, window, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

// PlaceOf also covers the missing connection. With the window at (100, 50), the point (10, 20)
// moves the pointer to (110, 70) on the screen.
void CXTestClient::MovePointer(std::uint64_t window, int x, int y) {
  int left = 0;
  int top = 0;
  if (!PlaceOf(window, left, top)) return;
  // Screen -1 means the one the pointer is on already.
  XTestFakeMotionEvent(m_display, -1, left + x, top + y, CurrentTime);
  XFlush(m_display);
}

void CXTestClient::PressButton(int button) {
  if (m_display == nullptr) return;
  XTestFakeButtonEvent(m_display, static_cast<unsigned int>(button), True, CurrentTime);
  XFlush(m_display);
}

void CXTestClient::ReleaseButton(int button) {
  if (m_display == nullptr) return;
  XTestFakeButtonEvent(m_display, static_cast<unsigned int>(button), False, CurrentTime);
  XFlush(m_display);
}

// X reports a wheel notch as a click of a button: 3 clicks button 4 three times, -2 clicks button
// 5 twice, and 0 sends nothing.
void CXTestClient::TurnWheel(int notches) {
  const int button = notches > 0 ? 4 : 5;
  for (int notch = 0; notch < std::abs(notches); ++notch) {
    PressButton(button);
    ReleaseButton(button);
  }
}

bool CXTestClient::PressKey(const char* keySymbol) {
  if (m_display == nullptr) return false;
  const KeySym symbol = XStringToKeysym(keySymbol);
  // A keycode stands for a physical key, and no Shift is added: where "A" and "a" share a key,
  // both names press the same one. The key stays down until ReleaseKey.
  const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
  if (key == 0) return false;
  XTestFakeKeyEvent(m_display, key, True, CurrentTime);
  XFlush(m_display);
  return true;
}

bool CXTestClient::ReleaseKey(const char* keySymbol) {
  if (m_display == nullptr) return false;
  const KeySym symbol = XStringToKeysym(keySymbol);
  const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
  if (key == 0) return false;
  XTestFakeKeyEvent(m_display, key, False, CurrentTime);
  XFlush(m_display);
  return true;
}

bool CXTestClient::TapKey(const char* keySymbol, bool withAlt) {
  if (withAlt && !PressKey("Alt_L")) return false;
  const bool tapped = PressKey(keySymbol) && ReleaseKey(keySymbol);
  // Alt is released even when the key itself is unknown; otherwise it would stay held on the
  // server and alter all later input.
  if (withAlt) ReleaseKey("Alt_L");
  return tapped;
}

void CXTestClient::Focus(std::uint64_t window) {
  if (m_display == nullptr) return;
  CVanishingWindowsAllowed vanishing(m_display);
  // The window must be viewable, or X answers with BadMatch, which IgnoreVanishedWindows does not
  // swallow.
  XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
  // Handled before any key that follows is sent.
  XSync(m_display, False);
}

std::uint64_t CXTestClient::FocusedWindow() {
  if (m_display == nullptr) return 0;
  Window focused = None;
  int revertTo = 0;
  XGetInputFocus(m_display, &focused, &revertTo);
  return focused;
}

void CXTestClient::Unfocus() {
  if (m_display == nullptr) return;
  // With the focus at None the server drops keystrokes until a focus is set again.
  XSetInputFocus(m_display, None, RevertToNone, CurrentTime);
  XFlush(m_display);
}

void CXTestClient::RequestClose(std::uint64_t window) {
  if (m_display == nullptr) return;
  CVanishingWindowsAllowed vanishing(m_display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask sends the event to the client that created the window. That program
  // decides what to do, so the window may still exist when this returns.
  XSendEvent(m_display, window, False, NoEventMask, &event);
  XFlush(m_display);
}

void CXTestClient::Sync() {
  if (m_display != nullptr) XSync(m_display, False);
}

// Gives the button's centre by stepping in from the bottom right corner. Were the margin 10 and
// the button 80 wide, a 300 wide box would give x = 300 - 10 - 40 = 250.
void LastMessageBoxButton(int width, int height, int& x, int& y) {
  x = width - kMessageBoxMargin - kMessageBoxButtonWidth / 2;
  y = height - kMessageBoxMargin - kMessageBoxButtonHeight / 2;
}

}  // namespace Varnoth::Platform::Testing
