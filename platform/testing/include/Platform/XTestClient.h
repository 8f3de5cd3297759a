#pragma once
// A plain X client of the test's own, for desktop tests that act on a window from outside, as a
// person and a window manager would: the window may belong to this process or to another one.
// Nothing here needs GTK or the tool windows.
#include <cstdint>
#include <functional>
#include <string>

struct _XDisplay;

namespace Varnoth::Platform::Testing {

class CXTestClient {
public:
  // Connects to $DISPLAY; IsConnected() tells whether it could.
  CXTestClient();
  ~CXTestClient();
  CXTestClient(const CXTestClient&) = delete;
  CXTestClient& operator=(const CXTestClient&) = delete;
  bool IsConnected() const { return m_display != nullptr; }

  // The X window of a shown top-level window titled `title`, or 0; with a `processId`, only one of
  // that process's windows (by the process id its toolkit gives the window). WaitForWindow tries up
  // to `attempts` times, calling `between` (say, the program's own pump) and pausing between tries.
  std::uint64_t FindWindow(const std::string& title, std::uint32_t processId = 0);
  std::uint64_t WaitForWindow(const std::string& title, const std::function<void()>& between = {},
                              int attempts = 500, std::uint32_t processId = 0);
  // The process id the window's toolkit gave it; 0 when it gave none.
  std::uint32_t ProcessOf(std::uint64_t window);
  // A window that is gone by the time it is asked about counts as no window: no title, no place,
  // never the match, focusing or closing it does nothing; the test program goes on.
  // The window's title (its UTF-8 name, else its plain name).
  std::string TitleOf(std::uint64_t window);
  // Where the window's top-left corner is on the screen.
  bool PlaceOf(std::uint64_t window, int& x, int& y);
  // The window's inside, without its border.
  bool SizeOf(std::uint64_t window, int& width, int& height);

  // Real input through XTest. Positions are in the window's own coordinates.
  void MovePointer(std::uint64_t window, int x, int y);
  // Buttons as X numbers them: 1 left, 2 middle, 3 right.
  void PressButton(int button);
  void ReleaseButton(int button);
  // Notches away from the user (positive: X's button 4) or towards (negative: button 5).
  void TurnWheel(int notches);
  // A key by its X key-symbol name ("a", "Return", "Alt_L"); false when the keyboard has none.
  bool PressKey(const char* keySymbol);
  bool ReleaseKey(const char* keySymbol);
  // Press and release, with Alt held around it when asked.
  bool TapKey(const char* keySymbol, bool withAlt = false);

  // Gives the window the keyboard focus, handled by the server before the call returns, or takes
  // it from every window.
  void Focus(std::uint64_t window);
  // The window that has the keyboard focus (0 for none).
  std::uint64_t FocusedWindow();
  void Unfocus();
  // What a window manager does for the close box: a WM_DELETE_WINDOW client message.
  void RequestClose(std::uint64_t window);

  // Waits until the X server has handled everything sent so far.
  void Sync();

private:
  ::_XDisplay* m_display = nullptr;
};

// Where a person clicks the last (rightmost) button of one of the program's message boxes whose window
// is `width` x `height`, whatever the box says: a point in the window's own coordinates.
void LastMessageBoxButton(int width, int height, int& x, int& y);

}  // namespace Varnoth::Platform::Testing
