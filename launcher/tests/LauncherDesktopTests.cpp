// The real launcher on a desktop (a virtual X server): its window appears with the engine's title,
// takes real pointer and keyboard input and focus, and the run ends cleanly when the desktop asks
// the window to close, when the root process quits and when it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "Platform/DesktopTestSupport.h"
#include "Platform/XTestClient.h"
#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using Varnoth::Platform::Testing::CXTestClient;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

const char kTitle[] = "Demo [VarnothEngine v0.25.711]";
const std::vector<std::string> kAllStandIns = {"StandInRenderSystem", "StandInInput", "StandInRoot"};

// Waits, a few seconds at most, until the stand-ins logged `line`.
bool WaitForLine(const CRunTree& tree, const std::string& line) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    const std::vector<std::string> log = tree.Log();
    if (std::find(log.begin(), log.end(), line) != log.end()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class LauncherDesktop : public ::testing::Test {
protected:
  // One connection for every test: the server resets when its last client leaves, and a test
  // that connects just then would find no display.
  static void SetUpTestSuite() { client = new CXTestClient; }
  static void TearDownTestSuite() {
    delete client;
    client = nullptr;
  }
  void SetUp() override {
    if (!x.IsConnected()) {
      if (Varnoth::Platform::Testing::DesktopIsRequired()) FAIL() << "No display";
      GTEST_SKIP() << "No display";
    }
  }

  static CXTestClient* client;
  CXTestClient& x = *client;
};

CXTestClient* LauncherDesktop::client = nullptr;

TEST_F(LauncherDesktop, TheWindowTakesRealInputAndFocusAndClosesWhenTheDesktopAsks) {
  CRunTree tree(kAllStandIns);
  const int launcher = tree.Launch({});
  // Looked for once the program runs its frames, when it no longer makes and drops windows.
  ASSERT_TRUE(WaitForLine(tree, "frames run; title Demo"));
  const std::uint64_t window = x.WaitForWindow(kTitle);
  ASSERT_NE(window, 0u) << "no window titled " << kTitle;
  EXPECT_EQ(x.TitleOf(window), kTitle);
  EXPECT_THAT(tree.Log(), Contains("window 320x240"));  // sized by the render system

  x.Focus(window);
  EXPECT_TRUE(WaitForLine(tree, "OnFocus true (Kelm.bWndActive 1)"));
  x.MovePointer(window, 40, 30);
  EXPECT_TRUE(WaitForLine(tree, "MouseMsg 10 40 30 0 0"));
  x.PressButton(1);
  EXPECT_TRUE(WaitForLine(tree, "MouseMsg 0 40 30 0 1"));
  x.ReleaseButton(1);
  EXPECT_TRUE(WaitForLine(tree, "MouseMsg 1 40 30 0 0"));
  int left = 0;
  int top = 0;
  ASSERT_TRUE(x.PlaceOf(window, left, top));
  x.TurnWheel(-1);  // one notch towards the user, at the pointer's place on the screen
  EXPECT_TRUE(WaitForLine(tree, "MouseMsg 9 " + std::to_string(left + 40) + " " + std::to_string(top + 30) + " -1 0"));
  ASSERT_TRUE(x.TapKey("a"));
  EXPECT_TRUE(WaitForLine(tree, "KeybdMsg 2 65 1"));
  ASSERT_TRUE(x.TapKey("f", true));
  EXPECT_TRUE(WaitForLine(tree, "KeybdMsg 2 18 1"));
  x.Unfocus();
  EXPECT_TRUE(WaitForLine(tree, "OnFocus false (Kelm.bWndActive 0)"));

  x.RequestClose(window);
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "KeybdMsg"),
              ElementsAre("KeybdMsg 1 65 1", "KeybdMsg 0 97 1", "KeybdMsg 2 65 1", "KeybdMsg 1 18 1",
                          "KeybdMsg 1 70 1", "KeybdMsg 2 70 1", "KeybdMsg 2 18 1"));
  EXPECT_THAT(LinesStartingWith(run.log, "Shutdown"),
              ElementsAre("Shutdown Tactor", StartsWith("Shutdown RenderSystem after")));
  EXPECT_EQ(x.FindWindow(kTitle), 0u);
}

TEST_F(LauncherDesktop, TheRunEndsWithExitCodeZeroWhenTheRootQuitsOrEnds) {
  for (const char* setting : {"STANDIN_ROOT_QUIT_AT", "STANDIN_ROOT_END_AT"}) {
    CRunTree tree(kAllStandIns);
    const int launcher = tree.Launch({{setting, "20"}});
    const LauncherRun run = tree.Finish(launcher);
    EXPECT_EQ(run.exitCode, 0) << setting << run.errorOutput;
    EXPECT_THAT(run.log, Contains("frames run; title Demo")) << setting;
    EXPECT_THAT(LinesStartingWith(run.log, "Shutdown"),
                ElementsAre("Shutdown Tactor", StartsWith("Shutdown RenderSystem after")))
        << setting;
  }
}

}  // namespace
