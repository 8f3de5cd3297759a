// The real launcher on a desktop (a virtual X server): its window appears with the engine's title,
// takes real pointer and keyboard input and focus, shows what the render system draws with the
// cursor where the pointer went, and the run ends cleanly when the desktop asks the window to
// close, when the root process quits and when it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "DesktopRun.h"

// Last: X11 defines macros (Status, None) that the engine's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace LauncherTesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The render system, the input system and the grob manager are the real ones of the engine folder.
const std::vector<std::string> kAllStandIns = {"StandInRoot"};

// What the screen shows at a point, as the X server has it.
std::vector<int> ScreenPixel(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
  if (image != nullptr) XDestroyImage(image);
  XCloseDisplay(display);
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

using LauncherDesktop = CDesktopTest;

TEST_F(LauncherDesktop, TheWindowTakesRealInputAndFocusAndClosesWhenTheDesktopAsks) {
  CRunTree tree(kAllStandIns);
  const int launcher = tree.Launch({});
  const std::uint64_t window = FocusedWindowOf(tree);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(x.TitleOf(window), kDemoTitle);
  EXPECT_THAT(tree.Log(), Contains("window 1024x768"));  // sized by the render system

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
  EXPECT_THAT(run.log, Contains("root shut down"));
  EXPECT_EQ(x.FindWindow(kDemoTitle), 0u);
}

// Real key presses and pointer moves reach the input system's listener through its devices, fed by
// the same pump; a bound key runs its line.
TEST_F(LauncherDesktop, RealInputReachesTheInputSystemsListenerAndABoundKeyRunsItsLine) {
  CRunTree tree(kAllStandIns);
  tree.WriteFile("Dat/Scripts/Input.qxs",
                 "CreateProperty(string, Tactor.MappedEvents.Space, Fire)\n"
                 "CreateProperty(string, Tactor.MappedEvents.MouseXAxis, Turn)\n"
                 "CreateProperty(string, Tactor.ActionBinds.F1, StandIn.Note)\n");
  const int launcher = tree.Launch({{"STANDIN_ROOT_LISTEN", "Fire,Turn"}});
  const std::uint64_t window = FocusedWindowOf(tree);
  ASSERT_NE(window, 0u);
  x.MovePointer(window, 40, 30);
  ASSERT_TRUE(WaitForLine(tree, "MouseMsg 10 40 30 0 0"));
  x.MovePointer(window, 50, 30);
  EXPECT_TRUE(WaitForLine(tree, "input Turn 0 10"));
  ASSERT_TRUE(x.PressKey("space"));
  EXPECT_TRUE(WaitForLine(tree, "KeybdMsg 1 32 1"));
  ASSERT_TRUE(x.ReleaseKey("space"));
  ASSERT_TRUE(x.TapKey("F1"));
  EXPECT_TRUE(WaitForLine(tree, "note Note"));
  x.RequestClose(window);
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> fire = LinesStartingWith(run.log, "input Fire");
  ASSERT_FALSE(fire.empty());
  // StartPress, or Released when the press and the release came within one frame.
  EXPECT_THAT(fire.front(), ::testing::AnyOf(StartsWith("input Fire 1 "), StartsWith("input Fire 5 ")));
  EXPECT_THAT(fire.back(), ::testing::AnyOf(StartsWith("input Fire 4 "), StartsWith("input Fire 5 ")));
}

TEST_F(LauncherDesktop, TheRunEndsWithExitCodeZeroWhenTheRootQuitsOrEnds) {
  for (const char* setting : {"STANDIN_ROOT_QUIT_AT", "STANDIN_ROOT_END_AT"}) {
    CRunTree tree(kAllStandIns);
    const int launcher = tree.Launch({{setting, "20"}});
    const LauncherRun run = tree.Finish(launcher);
    EXPECT_EQ(run.exitCode, 0) << setting << run.errorOutput;
    EXPECT_THAT(run.log, Contains("frames run; title Demo")) << setting;
    EXPECT_THAT(run.log, Contains("root shut down")) << setting;
  }
}

TEST_F(LauncherDesktop, TheFrameShowsTheBarsAndTheCursorWhereARealPointerMoveTookIt) {
  const std::vector<int> frameColour = {56, 79, 123};
  CRunTree tree(kAllStandIns);
  tree.WriteBarEffect();
  const int launcher = tree.Launch({{"STANDIN_ROOT_DRAW", "1"}});
  const std::uint64_t window = WindowOf(tree);
  ASSERT_NE(window, 0u);
  int left = 0;
  int top = 0;
  ASSERT_TRUE(x.PlaceOf(window, left, top));
  // The program draws every frame: what it draws shows within a bounded number of looks.
  auto showsWithin = [&](int px, int py, const std::vector<int>& colour) {
    for (int look = 0; look < 500; ++look) {
      if (ScreenPixel(left + px, top + py) == colour) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  ASSERT_TRUE(showsWithin(10, 10, frameColour));
  x.MovePointer(window, 300, 200);
  x.Sync();
  EXPECT_TRUE(showsWithin(302, 209, {255, 255, 255}));  // the arrow's white inside
  EXPECT_EQ(ScreenPixel(left + 300, top + 200), (std::vector<int>{0, 0, 0}));  // its tip at the hot spot
  EXPECT_EQ(ScreenPixel(left + 299, top + 200), frameColour);
  EXPECT_EQ(ScreenPixel(left + 170, top + 120), (std::vector<int>{0x33, 0x66, 0x99}));  // the opaque bar
  x.RequestClose(window);
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
}

}  // namespace
