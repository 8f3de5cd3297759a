// The GUI in the real program on a desktop (a virtual X server): the sample GUI shows in the
// program's window as it does off-screen; real pointer moves, button presses, wheel turns and keys
// reach the window manager's behaviour as the GUI's named messages, with the message grob filled.
// Each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesktopRun.h"
#include "GUIRunTree.h"
#include "SampleGUI.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::ElementsAre;

using GUIDesktop = CDesktopTest;

std::string Mouse(const char* message, int modifier, int x, int y, int dx, int dy, int wheel) {
  return std::string("GUI ") + message + " " + std::to_string(modifier) + " " + std::to_string(x) + " " +
         std::to_string(y) + " " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(wheel);
}

}  // namespace

TEST_F(GUIDesktop, PointerWheelAndKeysReachTheWindowManagerAsGUIMessages) {
  CRunTree tree({"StandInRoot"});
  AddGUI(tree);
  tree.WriteFile("Dat/Test/WindowManager.Grob.qxx", WindowManagerFile());
  const int launcher = tree.Launch(GUIStart("Dat/Test/WindowManager.Grob.qxx"));
  const std::uint64_t window = FocusedWindowOf(tree);
  ASSERT_NE(window, 0u);
  int left = 0;
  int top = 0;
  ASSERT_TRUE(x.PlaceOf(window, left, top));

  // Where the pointer came from is the desktop's: the deltas count from the second move on.
  x.MovePointer(window, 40, 30);
  ASSERT_FALSE(WaitForLineStartingWith(tree, "GUI MouseMoveMsg 0 40 30 ").empty());
  x.MovePointer(window, 25, 50);
  EXPECT_TRUE(WaitForLine(tree, Mouse("MouseMoveMsg", 0, 25, 50, -15, 20, 0)));
  x.PressButton(1);
  EXPECT_TRUE(WaitForLine(tree, Mouse("LBtnDownMsg", 1, 25, 50, 0, 0, 0)));
  x.ReleaseButton(1);
  EXPECT_TRUE(WaitForLine(tree, Mouse("LBtnUpMsg", 0, 25, 50, 0, 0, 0)));
  // The wheel carries screen coordinates, and the next deltas count from them.
  x.TurnWheel(-1);
  EXPECT_TRUE(WaitForLine(tree, Mouse("MouseWheelMsg", 0, left + 25, top + 50, left, top, -1)));
  x.TurnWheel(1);
  EXPECT_TRUE(WaitForLine(tree, Mouse("MouseWheelMsg", 0, left + 25, top + 50, 0, 0, 1)));
  x.MovePointer(window, 20, 50);
  EXPECT_TRUE(WaitForLine(tree, Mouse("MouseMoveMsg", 0, 20, 50, 20 - (left + 25), 50 - (top + 50), 0)));

  ASSERT_TRUE(x.TapKey("a"));
  EXPECT_TRUE(WaitForLine(tree, "GUI KeyUpMsg 65 0xC01E0001"));
  x.RequestClose(window);
  const LauncherRun run = tree.Finish(launcher);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  // The key's virtual code, its character, and the key status as the window received it: one
  // press of scan code 0x1E, then its release.
  std::vector<std::string> keys;
  for (const std::string& line : run.log) {
    if (line.starts_with("GUI Key") || line.starts_with("GUI Char")) keys.push_back(line);
  }
  EXPECT_THAT(keys, ElementsAre("GUI KeyDownMsg 65 0x001E0001", "GUI CharEntryMsg 97 0x001E0001",
                                "GUI KeyUpMsg 65 0xC01E0001"));
}

TEST_F(GUIDesktop, TheSampleGUIShowsInTheProgramsWindowAndTheProgramEndsWell) {
  CRunTree tree({"StandInRoot"});
  AddGUI(tree);
  AddSampleGUI(tree);
  const std::filesystem::path shot = std::filesystem::path(ARTEFACT_DIR) / "GUIDesktopScreen.png";
  std::filesystem::remove(shot);
  std::map<std::string, std::string> environment = PanelsStart(kSampleFile, kCornerFile);
  environment.insert({{"VARNOTH_FRAME_MS", "20"}, {"VARNOTH_SCREENSHOT", "3:" + shot.string()}, {"VARNOTH_EXIT_AFTER_FRAMES", "8"}});
  const LauncherRun run = tree.Start(environment);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  ExpectSampleDrawn(picture, {});
  ExpectCornerDrawn(picture, {});
}
