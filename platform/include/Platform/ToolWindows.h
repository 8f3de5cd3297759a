#pragma once
// Tool windows: small desktop windows made of controls at fixed positions (a tab strip, text views,
// buttons). Each window is a model (texts and their coloured runs, selection, caret, scrolling,
// sizes, visibility) that a desktop peer mirrors when a display is present. Without a display
// (VARNOTH_VIDEO=null, or no desktop to connect to) there is no peer and the model alone answers,
// so that everything a user can do is also reachable through the model's own calls.
// Text is Windows-1252 here; the peer converts at its edge.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varnoth::Platform {

struct ToolColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const ToolColor&) const = default;
};

// A piece of text in one colour and weight.
struct ToolTextRun {
  std::string text;
  ToolColor color;
  bool bold = false;
  bool operator==(const ToolTextRun&) const = default;
};

struct ToolRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ToolRect&) const = default;
};

// The keys a text view reports to the window's owner before it handles them itself.
enum class ToolKey { Return, Tab, Up, Down, Other };

using ToolControlId = int;

struct ToolTextViewStyle {
  bool multiLine = false;
  bool readOnly = false;
  bool scrollBars = false;
  bool reportsKeys = false;  // keys go to the owner first
  ToolColor background{255, 255, 255};
};

// What a tool window tells its owner. Every call comes from the thread that pumps the windows.
class IToolWindowOwner {
public:
  // A key in a control that reports keys; true swallows it, so the control does not handle it.
  virtual bool OnToolKey(ToolControlId control, ToolKey key) = 0;
  virtual void OnToolButton(ToolControlId button) = 0;
  virtual void OnToolTabChanged(ToolControlId tabs, int index) = 0;
  // The user asks to close the window; true lets it be destroyed.
  virtual bool OnToolClose() = 0;
  // The client area has a new size.
  virtual void OnToolResize(int clientWidth, int clientHeight) = 0;

protected:
  ~IToolWindowOwner() = default;
};

class CToolWindow {
public:
  // A hidden window with `title` whose frame is `frame` (screen coordinates). The owner must
  // outlive the window or destroy it first.
  CToolWindow(const char* title, ToolRect frame, IToolWindowOwner* owner);
  ~CToolWindow();
  CToolWindow(const CToolWindow&) = delete;
  CToolWindow& operator=(const CToolWindow&) = delete;

  // ---- The window ----
  void Show();
  void Hide();
  bool IsVisible() const;
  // Keeps the position and raises the window above the others.
  void Resize(int width, int height);
  ToolRect GetFrame() const;
  int GetClientWidth() const;
  int GetClientHeight() const;
  // Destroys the window and its controls; the model stays readable but shows nothing again.
  void Destroy();
  bool IsDestroyed() const;
  // True when a desktop window mirrors the model.
  bool HasPeer() const;
  // The desktop work area's size (the screen's without a desktop: 1024 x 768).
  static ToolRect GetWorkArea();

  // ---- Controls ----
  ToolControlId AddTabStrip(const std::vector<std::string>& labels);
  ToolControlId AddTextView(const ToolTextViewStyle& style);
  ToolControlId AddButton(const char* label);
  void Place(ToolControlId control, ToolRect rect);
  ToolRect GetPlace(ToolControlId control) const;
  void SetVisible(ToolControlId control, bool visible);
  bool IsVisible(ToolControlId control) const;
  // Resolves `face` through the desktop's fonts; answers the face really used, which differs
  // when the face is missing. Height in pixels, weight as 100 to 900.
  std::string SetFont(ToolControlId control, const char* face, int pixelHeight, int weight);
  // The font of a text view's text, in points.
  std::string SetTextFont(ToolControlId control, const char* face, int points);

  // ---- Tab strips ----
  int GetSelectedTab(ToolControlId tabs) const;
  // As a click on the tab would: the owner hears of it.
  void SelectTab(ToolControlId tabs, int index);

  // ---- Text views ----
  std::string GetText(ToolControlId view) const;
  // Replaces the whole text with one plain run; the caret goes to the end.
  void SetText(ToolControlId view, const std::string& text);
  const std::vector<ToolTextRun>& GetRuns(ToolControlId view) const;
  // Adds a run at the end of the text.
  void AppendRun(ToolControlId view, const ToolTextRun& run);
  // Adds rich text at the end: plain characters, "{" and "}" groups, "\colortbl" with "\redN",
  // "\greenN", "\blueN" entries (the first one empty, meaning the run's own colour), "\cfN" to
  // choose a colour, and "\uN?" for the character with code N. Other control words are skipped.
  // `color` and `bold` apply where no "\cfN" says otherwise.
  void AppendRichText(ToolControlId view, const char* fragment, ToolColor color, bool bold);
  // Types characters at the caret, as the keyboard would.
  void TypeText(ToolControlId view, const std::string& text);
  std::size_t GetCaret(ToolControlId view) const;
  void SetCaret(ToolControlId view, std::size_t position);
  void Select(ToolControlId view, std::size_t start, std::size_t end);
  std::string GetSelectedText(ToolControlId view) const;

  // Scrolling in lines: the first line shown, and how many lines fit.
  int GetLineCount(ToolControlId view) const;
  int GetFirstVisibleLine(ToolControlId view) const;
  int GetVisibleLineCount(ToolControlId view) const;
  void ScrollToLine(ToolControlId view, int firstLine);
  bool IsScrolledToEnd(ToolControlId view) const;
  void ScrollToEnd(ToolControlId view);

  // ---- What a user does (the desktop peer calls these too) ----
  // A key in a text view: reported to the owner when the view reports keys, then, unless
  // swallowed, handled by the view (Return in a single-line view does nothing; Up and Down move
  // between lines of a multi-line view; Tab types a tab in a multi-line view).
  void PressKey(ToolControlId view, ToolKey key);
  void ClickButton(ToolControlId button);
  // The close box: the owner decides.
  void RequestClose();

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

// Runs the desktop's pending events for every tool window without blocking; nothing to do when no
// window has a peer. The thread that made the windows calls it, once per frame.
void PumpToolWindows();

}  // namespace Varnoth::Platform
