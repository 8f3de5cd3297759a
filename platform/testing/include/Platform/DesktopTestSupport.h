#pragma once
// What desktop tests do on a real X display as a person would: real key and pointer events (XTest),
// what a window manager does to a window, and screenshots. The tool windows' desktop must be running
// (a window shown with a peer) before any of these is called, screenshots excepted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ToolWindows.h"

namespace Varnoth::Platform::Testing {

// How often the pumping helpers pump before they give up.
constexpr int kPumpAttempts = 500;

// True where a missing display must fail the desktop tests instead of skipping them (CI=true).
bool DesktopIsRequired();

// Runs the tool windows' events until `done`, for a few seconds at most; false when it never was.
bool PumpUntil(const std::function<bool()>& done);
// Runs the tool windows' events `times` times, a little apart.
void Pump(int times);
void PauseBetweenPumps();
// Runs the tool windows' events until the pump throws a `Failure`, for a few seconds at most, and
// hands it to `check` while it is caught; false when nothing was thrown.
template <class Failure, class Check>
bool PumpUntilThrown(Check&& check) {
  for (int i = 0; i < kPumpAttempts; ++i) {
    try {
      PumpToolWindows();
    } catch (const Failure& failure) {
      check(failure);
      return true;
    }
    PauseBetweenPumps();
  }
  return false;
}
// Waits until the X server has handled every event sent so far, and the program has read them.
void SyncWithDisplay();

// Presses and releases the key named as X names it ("Return", "Tab", "x"), without Shift.
void PressKeyOnKeyboard(const char* keyName);
// Types printable ASCII characters on the keyboard, with Shift where a character needs it, pumping
// after each. Throws std::invalid_argument for a character the keyboard has no key for.
void TypeOnKeyboard(const std::string& text);
// Moves the pointer to a point of the screen, lets the program see it there, and clicks the left
// button.
void ClickAt(int x, int y);
// The same two steps apart, neither waiting for the program.
void MovePointerTo(int x, int y);
void ClickLeftButton();
// Turns the wheel at a point of the screen: notches up (negative) or down (positive).
void TurnWheelAt(int x, int y, int notches);

// What a window manager does to the desktop window titled `title`: asks it to close, as its close
// box does, or resizes it. Throws std::invalid_argument when no such window is shown.
void RequestCloseOnDisplay(const char* title);
void ResizeOnDisplay(const char* title, int width, int height);
// Where the label of tab `index` of the first tab strip of the window titled `title` lies, in client
// coordinates.
ToolRect TabLabelPlace(const char* title, int index);

// The text that the desktop shows in the visible text view at a point (client coordinates) of the
// window titled `title`, in the system's code page. Throws std::invalid_argument when there is none.
std::string TextShownAt(const char* title, int x, int y);
// True when the visible text view at a point of the window titled `title` has the keyboard: keys
// typed now go into it. Throws std::invalid_argument when no such window is shown.
bool TextViewHasKeyboardAt(const char* title, int x, int y);

// Every text that the visible text view at a point of the window titled `title` shows while the
// recorder lives, in order: one entry each time new text has gone in, so a text replaced twice in one
// call shows both of its texts, even though only the last one is ever drawn.
class CShownTextRecorder {
public:
  CShownTextRecorder(const char* title, int x, int y);
  ~CShownTextRecorder();
  CShownTextRecorder(const CShownTextRecorder&) = delete;
  CShownTextRecorder& operator=(const CShownTextRecorder&) = delete;
  const std::vector<std::string>& Texts() const { return m_texts; }
  void Clear() { m_texts.clear(); }

private:
  static void OnInserted(void* buffer, void* position, char* text, int length, void* recorder);

  void* m_buffer = nullptr;
  unsigned long m_handler = 0;
  std::vector<std::string> m_texts;
};

// The screen's pixels in an area, as they were when taken; outside the screen they are black. It
// needs no desktop in this program.
class CScreenshot {
public:
  explicit CScreenshot(ToolRect area);
  bool IsTaken() const { return !m_pixels.empty(); }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // A point of the area.
  ToolColor At(int x, int y) const;
  // Smoothed edges blend a colour into the background: a pixel within `tolerance` counts.
  bool Contains(ToolRect area, ToolColor color, int tolerance = 0) const;
  // Writes a PNG file, making its folder; false when it cannot.
  bool Save(const std::string& path) const;

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<ToolColor> m_pixels;  // row by row
};

// What a person does with the next dialog titled `title` that this program shows, done from inside
// the dialog's own loop, which runs the desktop: once the dialog is drawn it notes the dialog's texts
// and buttons and takes a screenshot of it, then acts with the real pointer or keyboard. It gives up
// after kDialogTurns turns of the desktop's loop, closing a dialog it found, so that the program's
// call returns.
class CDialogAnswerer {
public:
  static constexpr int kDialogTurns = 6000;
  enum class Action {
    ClickButton,  // clicks the button labelled `what`
    PressKey,     // presses the key that X names `what` ("Return", "Escape") once the dialog has the focus
    CloseBox,     // asks the dialog to close, as a window manager's close box does
  };

  CDialogAnswerer(std::string title, Action action, std::string what = {});
  ~CDialogAnswerer();
  CDialogAnswerer(const CDialogAnswerer&) = delete;
  CDialogAnswerer& operator=(const CDialogAnswerer&) = delete;

  bool HasActed() const;
  // The buttons' labels from left to right, and the dialog's other texts, a line each (UTF-8).
  const std::vector<std::string>& Buttons() const;
  const std::vector<std::string>& Texts() const;
  // Taken once the dialog was drawn; empty before.
  const std::optional<CScreenshot>& Screenshot() const;

  struct State;

private:
  std::unique_ptr<State> m_state;
};

}  // namespace Varnoth::Platform::Testing
