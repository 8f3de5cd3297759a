// Tool windows on a real X display: run apart from the unit tests, on a virtual X server.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/DesktopTestSupport.h"
#include "Platform/Dialogs.h"
#include "Platform/ToolWindows.h"
#include "ReportDialog.h"

using namespace Varnoth::Platform;
using namespace Varnoth::Platform::Testing;

namespace {

constexpr ToolColor kViewBackground{240, 240, 255};
constexpr ToolColor kBlack{0, 0, 0};
constexpr ToolColor kRed{255, 0, 0};
constexpr ToolColor kListed{153, 153, 159};
constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr char kTitle[] = "Varnoth Control Center";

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

// The owner throws from inside GTK's signal; the pump, back in C++, throws that very failure.
::testing::AssertionResult PumpThrowsTheOwnersFailure(const ConsoleLikeOwner& owner, const char* callback) {
  ::testing::AssertionResult result = ::testing::AssertionFailure() << "the pump threw nothing";
  PumpUntilThrown<OwnerFailure>([&](const OwnerFailure& failure) {
    if (&failure != owner.thrown) {
      result = ::testing::AssertionFailure() << "a copy of the failure came back";
    } else if (std::strcmp(failure.what(), callback) != 0) {
      result = ::testing::AssertionFailure() << failure.what();
    } else {
      result = ::testing::AssertionSuccess();
    }
  });
  return result;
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
      if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
  }

  // The log's background shows at its lower left corner once the window is drawn.
  bool WaitUntilDrawn() {
    return PumpUntil([&] {
      return CScreenshot(window.GetFrame()).At(logPlace.x + 8, logPlace.y + logPlace.height - 8) == kViewBackground;
    });
  }

  // Screen coordinates of a point of the client area.
  int ScreenX(int x) const { return window.GetFrame().x + x; }
  int ScreenY(int y) const { return window.GetFrame().y + y; }
  void ClickInto(ToolRect place) { ClickAt(ScreenX(place.x + place.width / 2), ScreenY(place.y + place.height / 2)); }
  void ClickIntoInput() { ClickAt(ScreenX(inputPlace.x + 20), ScreenY(inputPlace.y + 10)); }

  ConsoleLikeOwner owner;
  CToolWindow window{kTitle, {200, 100, kWidth, kHeight}, &owner};
  ToolControlId tabs = 0, log = 0, input = 0, editor = 0, compile = 0;
  const ToolRect logPlace{4, 24, kWidth - 8, kHeight - 52};
  const ToolRect inputPlace{4, kHeight - 24, kWidth - 8, 20};
};

}  // namespace

TEST_F(DesktopWindowTest, KeysTypedOnTheDisplayReachTheOwnerFirstAndTheModelHoldsTheText) {
  ASSERT_TRUE(WaitUntilDrawn());

  ClickIntoInput();
  Pump(10);
  TypeOnKeyboard("help Kernel");
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "help Kernel"; })) << window.GetText(input);
  EXPECT_EQ(window.GetCaret(input), 11u);
  // Every key went to the owner first: eleven characters, one of them with Shift.
  EXPECT_EQ(owner.keys, std::vector<ToolKey>(12, ToolKey::Other));

  // The screenshot shows the typed line before the owner takes it.
  Pump(20);
  CScreenshot shot(window.GetFrame());
  ASSERT_TRUE(shot.Save("output/ToolWindowDesktop.png"));
  EXPECT_TRUE(shot.Contains(logPlace, kRed));
  EXPECT_TRUE(shot.Contains(logPlace, kListed));
  EXPECT_TRUE(shot.Contains(logPlace, {200, 200, 200}, 12));  // the indentation bars, one pixel wide

  PressKeyOnKeyboard("Return");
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
  ASSERT_TRUE(CScreenshot(window.GetFrame()).Save("output/ToolWindowDesktopScrolled.png"));

  TurnWheelAt(ScreenX(logPlace.x + 100), ScreenY(logPlace.y + 100), -3);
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
  ASSERT_TRUE(WaitUntilDrawn());
  const ToolRect label = TabLabelPlace(kTitle, 1);
  ClickInto(label);
  ASSERT_TRUE(PumpUntil([&] { return window.GetSelectedTab(tabs) == 1; }));
  EXPECT_EQ(owner.tabChanges, std::vector<int>{1});

  // A control shown over the tabs takes the clicks there.
  window.Place(compile, label);
  window.SetVisible(compile, true);
  Pump(20);
  ClickInto(label);
  ASSERT_TRUE(PumpUntil([&] { return !owner.buttons.empty(); }));
  EXPECT_EQ(owner.buttons, std::vector<ToolControlId>{compile});
  window.SetVisible(compile, false);
  ClickInto(TabLabelPlace(kTitle, 0));
  ASSERT_TRUE(PumpUntil([&] { return window.GetSelectedTab(tabs) == 0; }));
  EXPECT_EQ(owner.tabChanges, (std::vector<int>{1, 0}));
}

TEST_F(DesktopWindowTest, AKeyWhoseOwnerThrowsEndsThePumpWithThatFailureAndTheKeysAfterItWait) {
  ClickIntoInput();
  Pump(10);
  PressKeyOnKeyboard("x");
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "x"; }));

  owner.failIn = Callback::Key;
  PressKeyOnKeyboard("Return");
  PressKeyOnKeyboard("y");
  SyncWithDisplay();  // both keys are in the program's queue before the pump
  ASSERT_TRUE(PumpThrowsTheOwnersFailure(owner, "OnToolKey"));
  // The key that threw was swallowed, and the pump stopped there.
  EXPECT_EQ(owner.keys, (std::vector<ToolKey>{ToolKey::Other, ToolKey::Return}));
  EXPECT_EQ(window.GetText(input), "x");
  EXPECT_TRUE(owner.lines.empty());

  // The next pump goes on with the keys after it, and the window works as before.
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(input) == "xy"; })) << window.GetText(input);
  PressKeyOnKeyboard("Return");
  ASSERT_TRUE(PumpUntil([&] { return !owner.lines.empty(); }));
  EXPECT_EQ(owner.lines, std::vector<std::string>{"xy"});
  EXPECT_EQ(window.GetText(input), "");
}

// Each callback throws once: by the user's action on the display, the pump throws the failure;
// by the model's own call, that call throws it and nothing is left for the pump.
TEST_F(DesktopWindowTest, EveryCallbackMayThrowThroughThePumpOrTheModelsCall) {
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
         ClickIntoInput();
         Pump(10);
         PressKeyOnKeyboard("a");
       },
       [&] { window.PressKey(input, ToolKey::Tab); }},
      {Callback::Button, "OnToolButton",
       [&] { ClickInto(buttonPlace); },
       [&] { window.ClickButton(compile); }},
      {Callback::TabChanged, "OnToolTabChanged",
       [&] { ClickInto(TabLabelPlace(kTitle, 1 - window.GetSelectedTab(tabs))); },
       [&] { window.SelectTab(tabs, 1 - window.GetSelectedTab(tabs)); }},
      {Callback::Close, "OnToolClose", [&] { RequestCloseOnDisplay(kTitle); }, [&] { window.RequestClose(); }},
      {Callback::Resize, "OnToolResize", [&] { ResizeOnDisplay(kTitle, kWidth + 20, kHeight + 10); },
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

// The crash report dialog on the display, as a person meets it.
class DesktopReportDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.Show();
    if (!window.HasPeer()) {
      if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
    ToolRect box = window.GetPlace(dialog.DescriptionBox());
    ASSERT_TRUE(PumpUntil([&] {
      return CScreenshot(window.GetFrame()).At(box.x + box.width / 2, box.y + box.height / 2) == ToolColor{255, 255, 255};
    }));
  }

  CReportDialog dialog;
  CToolWindow& window = dialog.Window();
};

// The box has the keyboard focus as the dialog opens, so typing goes there straight away. Without a
// window manager the X server gives keys to the window under the pointer: a click on the dialog
// beside its controls puts the pointer there and gives the focus to nothing.
TEST_F(DesktopReportDialogTest, TypingGoesIntoTheBoxAtOnceAndSendHandsItOver) {
  ClickAt(window.GetFrame().x + 4, window.GetFrame().y + window.GetFrame().height - 4);
  Pump(10);
  TypeOnKeyboard("I clicked X");
  ASSERT_TRUE(PumpUntil([&] { return window.GetText(dialog.DescriptionBox()) == "I clicked X"; }))
      << window.GetText(dialog.DescriptionBox());
  EXPECT_FALSE(dialog.IsFinished());

  ToolRect send = window.GetPlace(dialog.SendButton());
  ClickAt(window.GetFrame().x + send.x + send.width / 2, window.GetFrame().y + send.y + send.height / 2);
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsFinished(); }));
  EXPECT_EQ(dialog.Result(), kReportSend);
  EXPECT_EQ(dialog.SentText(), "I clicked X");
}

TEST_F(DesktopReportDialogTest, TheCloseBoxEndsItWithoutSending) {
  window.TypeText(dialog.DescriptionBox(), "never mind");
  RequestCloseOnDisplay(CReportDialog::kPrompt);
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsFinished(); }));
  EXPECT_EQ(dialog.Result(), kDialogClosed);
  EXPECT_TRUE(window.IsDestroyed());
}
