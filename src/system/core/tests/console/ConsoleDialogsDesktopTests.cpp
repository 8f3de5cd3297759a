// The dialogs a person meets at the console, on a real X display without a window manager: the
// question that guards its close box, in the program `make run` starts, and the exception notice
// after a crash typed into it. Run apart from the unit tests, on a virtual X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Platform/DesktopTestSupport.h"
#include "Platform/TestSupport.h"
#include "Platform/XTestClient.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using namespace Varnoth::Platform::Testing;
using Varnoth::Platform::ToolColor;
using Varnoth::Platform::ToolRect;

namespace {

constexpr char kConsoleTitle[] = "Varnoth Control Center";
constexpr char kQuestionTitle[] = "Close Control Center";
// Bounds on polling, generous enough for a loaded machine; only a broken run waits them out.
constexpr int kWindowAttempts = 6000;
constexpr int kEndSeconds = 120;

void SkipWithoutDisplay() {
  if (CXTestClient().IsConnected()) return;
  if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
  GTEST_SKIP() << "no X display";
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ToolRect FrameOf(CXTestClient& x, std::uint64_t window) {
  ToolRect frame;
  x.PlaceOf(window, frame.x, frame.y);
  x.SizeOf(window, frame.width, frame.height);
  return frame;
}

// Drawn once its background shows in a corner and the last button's label is dark on it.
bool IsMessageBoxDrawn(const CScreenshot& shot) {
  const ToolColor corner = shot.At(2, 2);
  int x = 0, y = 0;
  LastMessageBoxButton(shot.GetWidth(), shot.GetHeight(), x, y);
  return corner.red > 200 && corner.green > 200 && corner.blue > 200 &&
         shot.Contains({x - 16, y - 6, 32, 12}, ToolColor{0, 0, 0}, 100);
}

}  // namespace

// `make run` on a desktop: the console's close box asks first; Yes closes the console and the
// program ends with 0.
TEST(ConsoleProgramDesktopTest, TheCloseBoxAsksAndYesEndsTheProgramWithZero) {
  SkipWithoutDisplay();
  CXTestClient x;
  const std::filesystem::path output = std::filesystem::absolute("output/KernelStart.txt");
  std::filesystem::create_directories(output.parent_path());
  CStartedProgram program(KERNEL_START, RUN_DIR, {{"NO_AT_BRIDGE", "1"}}, output.string());
  ASSERT_TRUE(program.IsStarted());

  // Its own windows: this test program may show a console of its own.
  const std::uint64_t console = x.WaitForWindow(kConsoleTitle, {}, kWindowAttempts, program.ProcessId());
  ASSERT_NE(console, 0u) << "the console never appeared";
  x.RequestClose(console);
  const std::uint64_t question = x.WaitForWindow(kQuestionTitle, {}, kWindowAttempts, program.ProcessId());
  ASSERT_NE(question, 0u) << "the close question never appeared";

  const ToolRect frame = FrameOf(x, question);
  CScreenshot shot(frame);
  for (int attempt = 0; attempt < kWindowAttempts && !IsMessageBoxDrawn(shot); ++attempt) {
    PauseBetweenPumps();
    shot = CScreenshot(frame);
  }
  EXPECT_TRUE(IsMessageBoxDrawn(shot));
  EXPECT_TRUE(shot.Save("output/ConsoleCloseQuestion.png"));

  int yesX = 0, yesY = 0;
  LastMessageBoxButton(frame.width, frame.height, yesX, yesY);
  x.MovePointer(question, yesX, yesY);
  x.PressButton(1);
  x.ReleaseButton(1);
  EXPECT_EQ(program.WaitForEnd(kEndSeconds), 0);
  EXPECT_EQ(x.FindWindow(kConsoleTitle, program.ProcessId()), 0u);
  EXPECT_EQ(ReadFile(output).rfind("0.", 0), 0u) << "the version first: " << ReadFile(output);
}

namespace {

// The crash is process state: the filter's dumps go to the current folder, and a fault is only
// safe in a process of its own.
class ConsoleCrashDesktopTest : public ConsoleTest {
protected:
  // Checks made in the child report themselves on standard error; the child's exit code counts them.
  void Check(bool held, const std::string& what) {
    if (held) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures;
  }
  int failures = 0;
};

bool AnyStartsWith(const std::vector<std::string>& texts, const std::string& start) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.rfind(start, 0) == 0; });
}

}  // namespace

// "Kernel.Crash" typed into the console: the crash comes out as the engine's critical failure, and
// the notice the frame loop shows for it appears with its two buttons.
TEST_F(ConsoleCrashDesktopTest, KernelCrashShowsTheExceptionNoticeWithItsTwoButtons) {
  SkipWithoutDisplay();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string screenshot = std::filesystem::absolute("output/ExceptionNotice.png").string();
  EXPECT_EXIT(
      {
        std::filesystem::current_path(root);
        CDialogAnswerer person("Unhandled Varnoth Exception!", CDialogAnswerer::Action::ClickButton, "Close");
        try {
          Type("Kernel.Crash");
          Check(false, "the line returned");
        } catch (const Core::CException& fault) {
          Check(fault.GetCriticalFlag(), "critical");
          CErrorHandler::ShowExceptionInfo(fault);
        }
        Check(person.HasActed(), "the notice appeared and took the click on Close");
        Check(person.Buttons() == std::vector<std::string>{"Send Error Report", "Close"}, "the notice's buttons");
        Check(AnyStartsWith(person.Texts(), "Unhandled Varnoth Exception catched. A minidump was created in "),
              "the notice's header");
        Check(person.Screenshot().has_value() && person.Screenshot()->Save(screenshot), "the screenshot");
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}
