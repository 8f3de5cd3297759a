// The kernel's console on a real X display: its window taken from the handle it publishes, command
// lines typed into it with real keys, and what it logged read back from the window and seen on the
// screen. Run apart from the unit tests, on a virtual X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "ICommand.h"
#include "Platform/DesktopTestSupport.h"
#include "Platform/ToolWindows.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using namespace Varnoth::Platform::Testing;
using Varnoth::Core::CException;
using Varnoth::Core::CProperty;
using Varnoth::Platform::CToolWindow;
using Varnoth::Platform::ToolRect;

namespace {

constexpr Varnoth::Platform::ToolColor kTextBackground{240, 240, 255};

// A command that fails critically, as a machine fault would.
class CFaultingCommand : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "FaultingCommand"; }
  void Exec(const char*) override {
    CException failure("the machine fault", false, nullptr, __FILE__, __LINE__);
    failure.SetCriticalFlag(true);
    throw failure;
  }
};

class ConsoleDesktopTest : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Core never shows its console: whoever wants it takes the window from its handle.
    shown = config->GetProperty("ControlCenter.hWnd").GetValue<CToolWindow*>();
    ASSERT_EQ(shown, window);
    shown->Show();
    if (!shown->HasPeer()) {
      if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
    output = shown->GetPlace(controls.output);
    input = shown->GetPlace(controls.input);
    // The log's background shows at its lower left corner once the window is drawn.
    ASSERT_TRUE(PumpUntil([&] {
      return CScreenshot(shown->GetFrame()).At(output.x + 8, output.y + output.height - 8) == kTextBackground;
    }));
    ClickAt(shown->GetFrame().x + input.x + 20, shown->GetFrame().y + input.y + 10);
    Pump(10);
    NewLines();
  }

  // Types the line on the keyboard and presses Return; the console takes it and empties its input.
  void TypeLine(const std::string& line) {
    TypeOnKeyboard(line);
    ASSERT_TRUE(PumpUntil([&] { return Input() == line; })) << Input();
    PressKeyOnKeyboard("Return");
    ASSERT_TRUE(PumpUntil([&] { return Input().empty(); }));
  }

  CFaultingCommand faulting;  // outlives the kernel's shutdown, which lets it go
  CToolWindow* shown = nullptr;
  ToolRect output;
  ToolRect input;
};

}  // namespace

TEST_F(ConsoleDesktopTest, LinesTypedOnTheKeyboardRunAndTheirRepliesShowInTheLog) {
  // Tab reaches the console, which completes the name, instead of moving the focus.
  TypeOnKeyboard("Kernel.sVer");
  PressKeyOnKeyboard("Tab");
  ASSERT_TRUE(PumpUntil([&] { return Input() == "Kernel.sVersion"; })) << Input();
  PressKeyOnKeyboard("Return");
  ASSERT_TRUE(PumpUntil([&] { return Input().empty(); }));
  TypeLine("CreateProperty(int32, Test.iValue, 1)");
  TypeLine("Test.iValue = 5");
  TypeLine("Test.iValue");
  TypeLine("Nowhere.x");

  const std::string version = config->GetProperty("Kernel.sVersion").GetValue<std::string>();
  std::vector<LoggedLine> logged = NewLines();
  struct Expected {
    std::string text;
    ToolColor color;
  } expected[] = {{Echo("Kernel.sVersion"), kBlack},
                  {"sVersion = " + version, kBlack},
                  {Echo("CreateProperty(int32, Test.iValue, 1)"), kBlack},
                  {Echo("Test.iValue = 5"), kBlack},
                  {Echo("Test.iValue"), kBlack},
                  {"iValue = 5", kBlack},
                  {Echo("Nowhere.x"), kBlack},
                  {"Property <Nowhere.x> doesn't exist", kRed}};
  ASSERT_EQ(logged.size(), std::size(expected));
  for (std::size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i].text, expected[i].text) << i;
    EXPECT_EQ(logged[i].color, expected[i].color) << i;
  }
  EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), 5);

  // Up on the keyboard brings the last line back from the history.
  PressKeyOnKeyboard("Up");
  ASSERT_TRUE(PumpUntil([&] { return Input() == "Nowhere.x"; })) << Input();

  Pump(20);
  CScreenshot shot(shown->GetFrame());
  ASSERT_TRUE(shot.Save("output/ConsoleDesktop.png"));
  EXPECT_TRUE(shot.Contains(output, kRed));
  EXPECT_TRUE(shot.Contains(output, kBlack));
  EXPECT_TRUE(shot.Contains(input, kBlack));
}

TEST_F(ConsoleDesktopTest, ACriticalFailureOfATypedLineComesOutOfThePumpAfterItsReport) {
  config->AddProperty("Fault.Run", static_cast<ICommon*>(static_cast<ICommand*>(&faulting)), CProperty::eNone);
  TypeOnKeyboard("Fault.Run");
  ASSERT_TRUE(PumpUntil([&] { return Input() == "Fault.Run"; })) << Input();
  PressKeyOnKeyboard("Return");
  ASSERT_TRUE(PumpUntilThrown<CException>([](const CException& failure) {
    EXPECT_TRUE(failure.GetCriticalFlag());
    EXPECT_STREQ(failure.GetDescription(), "the machine fault");
  })) << "the pump threw nothing";
  EXPECT_EQ(Replies(), (std::vector<std::string>{"Can't execute line <Fault.Run>",
                                                 "Error description: the machine fault", ""}));

  // The console goes on taking lines.
  TypeLine("Kernel.sVersion");
  EXPECT_EQ(Replies(), std::vector<std::string>{"sVersion = " + config->GetPropertyString("Kernel.sVersion")});
}
