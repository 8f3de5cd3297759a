// Tool windows on a real X display: run apart from the unit tests, on a virtual X server.
#include <gtest/gtest.h>
// After the test framework: X11 defines macros (None, Bool) that clash with its names.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/ToolWindows.h"

using namespace Varnoth::Platform;

namespace {

constexpr ToolColor kViewBackground{240, 240, 255};
constexpr ToolColor kBlack{0, 0, 0};
constexpr ToolColor kRed{255, 0, 0};
constexpr ToolColor kListed{153, 153, 159};
constexpr int kWidth = 500;
constexpr int kHeight = 300;

std::string Indentation(int levels) {
  std::string fragment = "{\\rtf{\\colortbl ;\\red200\\green200\\blue200;}{\\cf1";
  for (int i = 0; i < levels; ++i) fragment += "\\u9474?  ";
  return fragment + "}}";
}

enum class Callback { Key, Button, TabChanged, Close, Resize };

// What the owner throws. It notes where it was made, so that a catch can tell it holds the very
// object thrown and not a copy.
class OwnerFailure : public std::runtime_error {
public:
  OwnerFailure(const char* callback, const OwnerFailure** made) : std::runtime_error(callback) { *made = this; }
};

// Takes command lines as the console does: Return hands the line over and empties the input. Told
// to, it throws once from one of its callbacks.
class ConsoleLikeOwner : public IToolWindowOwner {
public:
  bool OnToolKey(ToolControlId control, ToolKey key) override {
    keys.push_back(key);
    FailIn(Callback::Key, "OnToolKey");
    if (key != ToolKey::Return) return false;
    lines.push_back(window->GetText(control));
    window->SetText(control, "");
    return true;
  }
  void OnToolButton(ToolControlId button) override {
    buttons.push_back(button);
    FailIn(Callback::Button, "OnToolButton");
  }
  void OnToolTabChanged(ToolControlId, int index) override {
    tabChanges.push_back(index);
    FailIn(Callback::TabChanged, "OnToolTabChanged");
  }
  bool OnToolClose() override {
    FailIn(Callback::Close, "OnToolClose");
    return true;
  }
  void OnToolResize(int, int) override { FailIn(Callback::Resize, "OnToolResize"); }

  CToolWindow* window = nullptr;
  std::vector<ToolKey> keys;
  std::vector<std::string> lines;
  std::vector<ToolControlId> buttons;
  std::vector<int> tabChanges;
  std::optional<Callback> failIn;
  const OwnerFailure* thrown = nullptr;

private:
  void FailIn(Callback callback, const char* name) {
    if (failIn != callback) return;
    failIn.reset();
    throw OwnerFailure(name, &thrown);
  }
};

// Runs the desktop until `done`, for a few seconds at most.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    PumpToolWindows();
    if (done()) return true;
    usleep(10000);
  }
  return false;
}

void Pump(int times) {
  for (int i = 0; i < times; ++i) {
    PumpToolWindows();
    usleep(5000);
  }
}

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void SendKey(KeySym symbol, bool shift) {
  Display* display = XDisplay();
  KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
  KeyCode key = XKeysymToKeycode(display, symbol);
  if (shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
  XFlush(display);
}

void TypeOnKeyboard(const std::string& text) {
  for (char c : text) {
    char name[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(c))), '\0'};
    SendKey(c == ' ' ? XK_space : XStringToKeysym(name), std::isupper(static_cast<unsigned char>(c)) != 0);
    Pump(3);
  }
}

// As a person does: the pointer comes to the place, and the program sees it there before the click.
void ClickAt(int x, int y) {
  Display* display = XDisplay();
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XFlush(display);
  Pump(10);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// The desktop's window showing `title`; null when there is none.
GtkWidget* DesktopWindow(const char* title) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* entry = windows; entry != nullptr; entry = entry->next) {
    const char* shown = gtk_window_get_title(GTK_WINDOW(entry->data));
    if (shown != nullptr && std::strcmp(shown, title) == 0) found = GTK_WIDGET(entry->data);
  }
  g_list_free(windows);
  return found;
}

GtkWidget* FindNotebook(GtkWidget* widget) {
  if (GTK_IS_NOTEBOOK(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = FindNotebook(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return found;
}

// Where the label of tab `index` lies in the window's client area.
void TabLabelCentre(GtkWidget* window, int index, int& x, int& y) {
  GtkNotebook* notebook = GTK_NOTEBOOK(FindNotebook(window));
  GtkWidget* label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, index));
  gtk_widget_translate_coordinates(label, window, gtk_widget_get_allocated_width(label) / 2,
                                   gtk_widget_get_allocated_height(label) / 2, &x, &y);
}

// What a window manager sends when the user clicks the close box.
void SendCloseRequest(GtkWidget* window) {
  Display* display = XDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gdk_x11_window_get_xid(gtk_widget_get_window(window));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
}

// As a window manager resizes a window: the X server changes it and tells the program.
void ResizeOnDisplay(GtkWidget* window, int width, int height) {
  Display* display = XDisplay();
  XResizeWindow(display, gdk_x11_window_get_xid(gtk_widget_get_window(window)), width, height);
  XFlush(display);
}

struct Screenshot {
  GdkPixbuf* pixels = nullptr;
  explicit Screenshot(ToolRect area)
      : pixels(gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width, area.height)) {}
  ~Screenshot() {
    if (pixels != nullptr) g_object_unref(pixels);
  }
  ToolColor At(int x, int y) const {
    const guchar* pixel = gdk_pixbuf_get_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                          x * gdk_pixbuf_get_n_channels(pixels);
    return {pixel[0], pixel[1], pixel[2]};
  }
  // Smoothed edges blend a colour into the background: a pixel within `tolerance` counts.
  bool Contains(ToolRect area, ToolColor color, int tolerance = 0) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        ToolColor pixel = At(x, y);
        if (std::abs(pixel.red - color.red) <= tolerance && std::abs(pixel.green - color.green) <= tolerance &&
            std::abs(pixel.blue - color.blue) <= tolerance) {
          return true;
        }
      }
    }
    return false;
  }
};

// The owner throws from inside GTK's signal; the pump, back in C++, throws that very failure.
::testing::AssertionResult PumpThrowsTheOwnersFailure(const ConsoleLikeOwner& owner, const char* callback) {
  for (int i = 0; i < 500; ++i) {
    try {
      PumpToolWindows();
    } catch (const OwnerFailure& failure) {
      if (&failure != owner.thrown) return ::testing::AssertionFailure() << "a copy of the failure came back";
      if (std::strcmp(failure.what(), callback) != 0) return ::testing::AssertionFailure() << failure.what();
      return ::testing::AssertionSuccess();
    }
    usleep(10000);
  }
  return ::testing::AssertionFailure() << "the pump threw nothing";
}

// The console's window: tabs filling it, a log, a one-line input reporting keys, the script tab hidden.
class DesktopWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner.window = &window;
    tabs = window.AddTabStrip({"Console", "SmallTalk"});
    log = window.AddTextView({true, true, true, false, kViewBackground});
    input = window.AddTextView({false, false, false, true, kViewBackground});
    editor = window.AddTextView({true, false, true, false, kViewBackground});
    compile = window.AddButton("Compile");
    window.Place(tabs, {0, 0, kWidth, kHeight});
    window.Place(log, logPlace);
    window.Place(input, inputPlace);
    window.Place(editor, {4, 24, kWidth - 8, kHeight - 112});
    window.Place(compile, {4, kHeight - 88, 100, 20});
    window.SetVisible(editor, false);
    window.SetVisible(compile, false);
    for (ToolControlId control : {tabs, compile}) window.SetFont(control, "Tahoma", 13, 400);
    for (ToolControlId view : {log, input, editor}) window.SetTextFont(view, "Lucida Console", 8);

    window.AppendRun(log, {"Varnoth Engine Console started.\n", kBlack, true});
    window.AppendRichText(log, Indentation(1).c_str(), kBlack, true);
    window.AppendRun(log, {"Unknown command: foo\n", kRed, true});
    window.AppendRichText(log, Indentation(2).c_str(), kBlack, true);
    window.AppendRun(log, {"sVersion\n", kListed, true});

    window.Show();
    if (!window.HasPeer()) {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::strcmp(ci, "true") == 0) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
  }

  // The log's background shows at its lower left corner once the window is drawn.
  bool WaitUntilDrawn() {
    return PumpUntil([&] {
      return Screenshot(window.GetFrame()).At(logPlace.x + 8, logPlace.y + logPlace.height - 8) == kViewBackground;
    });
  }

  // Screen coordinates of a point of the client area.
  int ScreenX(int x) const { return window.GetFrame().x + x; }
  int ScreenY(int y) const { return window.GetFrame().y + y; }

  ConsoleLikeOwner owner;
  CToolWindow window{"Varnoth Control Center", {200, 100, kWidth, kHeight}, &owner};
  ToolControlId tabs = 0, log = 0, input = 0, editor = 0, compile = 0;
  const ToolRect logPlace{4, 24, kWidth - 8, kHeight - 52};
  const ToolRect inputPlace{4, kHeight - 24, kWidth - 8, 20};
};

}  // namespace

TEST_F(DesktopWindowTest, KeysTypedOnTheDisplayReachTheOwnerFirstAndTheModelHoldsTheText) {
  ASSERT_TRUE(WaitUntilDrawn());

  ClickAt(ScreenX(inputPlace.x + 20), ScreenY(inputPlace.y + 10));
  Pump(10);
  TypeOnKeyboard("help Kernel");
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "help Kernel"; })) << window.GetText(input);
  EXPECT_EQ(window.GetCaret(input), 11u);
  // Every key went to the owner first: eleven characters, one of them with Shift.
  EXPECT_EQ(owner.keys, std::vector<ToolKey>(12, ToolKey::Other));

  // The screenshot shows the typed line before the owner takes it.
  Pump(20);
  std::filesystem::create_directories("output");
  Screenshot shot(window.GetFrame());
  ASSERT_NE(shot.pixels, nullptr);
  ASSERT_TRUE(gdk_pixbuf_save(shot.pixels, "output/ToolWindowDesktop.png", "png", nullptr, nullptr));
  EXPECT_TRUE(shot.Contains(logPlace, kRed));
  EXPECT_TRUE(shot.Contains(logPlace, kListed));
  EXPECT_TRUE(shot.Contains(logPlace, {200, 200, 200}, 12));  // the indentation bars, one pixel wide

  SendKey(XK_Return, false);
  ASSERT_TRUE(PumpUntil([&] { return !owner.lines.empty(); }));
  EXPECT_EQ(owner.lines, std::vector<std::string>{"help Kernel"});
  EXPECT_EQ(window.GetText(input), "");
  EXPECT_EQ(owner.keys.back(), ToolKey::Return);
}

TEST_F(DesktopWindowTest, ScrollingByTheModelAndByTheWheelMeet) {
  for (int i = 0; i < 100; ++i) window.AppendRun(log, {"line " + std::to_string(i) + "\n", kBlack, false});
  window.ScrollToEnd(log);
  Pump(50);  // GTK lays the lines out, and must not take that for the user scrolling
  EXPECT_TRUE(window.IsScrolledToEnd(log));
  int end = window.GetFirstVisibleLine(log);
  EXPECT_GT(end, 80);
  std::filesystem::create_directories("output");
  ASSERT_TRUE(gdk_pixbuf_save(Screenshot(window.GetFrame()).pixels, "output/ToolWindowDesktopScrolled.png", "png",
                              nullptr, nullptr));

  // The wheel, three notches up over the log.
  Display* display = XDisplay();
  XTestFakeMotionEvent(display, -1, ScreenX(logPlace.x + 100), ScreenY(logPlace.y + 100), CurrentTime);
  for (int notch = 0; notch < 3; ++notch) {
    XTestFakeButtonEvent(display, 4, True, CurrentTime);
    XTestFakeButtonEvent(display, 4, False, CurrentTime);
  }
  XFlush(display);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsScrolledToEnd(log); }));
  Pump(50);
  EXPECT_LT(window.GetFirstVisibleLine(log), end);

  window.ScrollToLine(log, 10);
  Pump(50);
  EXPECT_EQ(window.GetFirstVisibleLine(log), 10);
  window.ScrollToEnd(log);
  Pump(50);
  EXPECT_TRUE(window.IsScrolledToEnd(log));
}

TEST_F(DesktopWindowTest, FontsAndTheWorkAreaComeFromTheDesktop) {
  EXPECT_EQ(window.SetTextFont(log, "Lucida Console", 8), "DejaVu Sans Mono");
  EXPECT_EQ(window.SetFont(tabs, "Tahoma", 13, 400), "DejaVu Sans");
  EXPECT_EQ(CToolWindow::GetWorkArea(), (ToolRect{0, 0, 1280, 1024}));
}

TEST_F(DesktopWindowTest, ClicksReachTheTabsWhereNoControlLiesOverThem) {
  GtkWidget* shown = DesktopWindow("Varnoth Control Center");
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(WaitUntilDrawn());
  int x = 0, y = 0;
  TabLabelCentre(shown, 1, x, y);
  ClickAt(ScreenX(x), ScreenY(y));
  ASSERT_TRUE(PumpUntil([&] { return window.GetSelectedTab(tabs) == 1; }));
  EXPECT_EQ(owner.tabChanges, std::vector<int>{1});

  // A control shown over the tabs takes the clicks there.
  window.Place(compile, {x - 30, y - 10, 60, 20});
  window.SetVisible(compile, true);
  Pump(20);
  ClickAt(ScreenX(x), ScreenY(y));
  ASSERT_TRUE(PumpUntil([&] { return !owner.buttons.empty(); }));
  EXPECT_EQ(owner.buttons, std::vector<ToolControlId>{compile});
  window.SetVisible(compile, false);
  TabLabelCentre(shown, 0, x, y);
  ClickAt(ScreenX(x), ScreenY(y));
  ASSERT_TRUE(PumpUntil([&] { return window.GetSelectedTab(tabs) == 0; }));
  EXPECT_EQ(owner.tabChanges, (std::vector<int>{1, 0}));
}

TEST_F(DesktopWindowTest, AKeyWhoseOwnerThrowsEndsThePumpWithThatFailureAndTheKeysAfterItWait) {
  ClickAt(ScreenX(inputPlace.x + 20), ScreenY(inputPlace.y + 10));
  Pump(10);
  owner.failIn = Callback::Key;
  owner.keys.clear();
  SendKey(XK_x, false);
  owner.failIn.reset();
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "x"; }));

  owner.failIn = Callback::Key;
  SendKey(XK_Return, false);
  SendKey(XK_y, false);
  XSync(XDisplay(), False);  // both keys are in the program's queue before the pump
  ASSERT_TRUE(PumpThrowsTheOwnersFailure(owner, "OnToolKey"));
  // The key that threw was swallowed, and the pump stopped there.
  EXPECT_EQ(owner.keys, (std::vector<ToolKey>{ToolKey::Other, ToolKey::Return}));
  EXPECT_EQ(window.GetText(input), "x");
  EXPECT_TRUE(owner.lines.empty());

  // The next pump goes on with the keys after it, and the window works as before.
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "xy"; })) << window.GetText(input);
  SendKey(XK_Return, false);
  ASSERT_TRUE(PumpUntil([&] { return !owner.lines.empty(); }));
  EXPECT_EQ(owner.lines, std::vector<std::string>{"xy"});
  EXPECT_EQ(window.GetText(input), "");
}

// Each callback throws once: by the user's action on the display, the pump throws the failure;
// by the model's own call, that call throws it and nothing is left for the pump.
TEST_F(DesktopWindowTest, EveryCallbackMayThrowThroughThePumpOrTheModelsCall) {
  GtkWidget* shown = DesktopWindow("Varnoth Control Center");
  ASSERT_NE(shown, nullptr);
  const ToolRect buttonPlace{kWidth - 104, 2, 100, 20};
  window.Place(compile, buttonPlace);
  window.SetVisible(compile, true);
  ASSERT_TRUE(WaitUntilDrawn());
  struct Case {
    Callback callback;
    const char* name;
    std::function<void()> onDisplay;
    std::function<void()> throughModel;
  } cases[] = {
      {Callback::Key, "OnToolKey",
       [&] {
         ClickAt(ScreenX(inputPlace.x + 20), ScreenY(inputPlace.y + 10));
         Pump(10);
         SendKey(XK_a, false);
       },
       [&] { window.PressKey(input, ToolKey::Tab); }},
      {Callback::Button, "OnToolButton",
       [&] { ClickAt(ScreenX(buttonPlace.x + 50), ScreenY(buttonPlace.y + 10)); },
       [&] { window.ClickButton(compile); }},
      {Callback::TabChanged, "OnToolTabChanged",
       [&] {
         int x = 0, y = 0;
         TabLabelCentre(shown, 1 - window.GetSelectedTab(tabs), x, y);
         ClickAt(ScreenX(x), ScreenY(y));
       },
       [&] { window.SelectTab(tabs, 1 - window.GetSelectedTab(tabs)); }},
      {Callback::Close, "OnToolClose", [&] { SendCloseRequest(shown); }, [&] { window.RequestClose(); }},
      {Callback::Resize, "OnToolResize", [&] { ResizeOnDisplay(shown, kWidth + 20, kHeight + 10); },
       [&] { window.Resize(kWidth - 20, kHeight - 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.failIn = c.callback;
    c.onDisplay();
    EXPECT_TRUE(PumpThrowsTheOwnersFailure(owner, c.name));
    EXPECT_FALSE(owner.failIn.has_value());
    Pump(20);

    owner.failIn = c.callback;
    try {
      c.throughModel();
      ADD_FAILURE() << "the model's call threw nothing";
    } catch (const OwnerFailure& failure) {
      EXPECT_EQ(&failure, owner.thrown);
    }
    EXPECT_NO_THROW(Pump(20));
  }
  // A close request whose owner threw keeps the window, and it still works.
  EXPECT_FALSE(window.IsDestroyed());
  EXPECT_TRUE(window.HasPeer());
  window.Resize(kWidth, kHeight);
  window.SetText(input, "");
  ClickAt(ScreenX(inputPlace.x + 20), ScreenY(inputPlace.y + 10));
  Pump(10);
  TypeOnKeyboard("still here");
  EXPECT_TRUE(PumpUntil([&] { return window.GetText(input) == "still here"; })) << window.GetText(input);
}
