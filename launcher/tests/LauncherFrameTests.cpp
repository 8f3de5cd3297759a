// What the real program draws, without a display: the null window back-end, drawing off-screen
// (VARNOTH_RENDER=egl), the mouse moved by the input script, the frame saved by VARNOTH_SCREENSHOT.
// The stand-in root sets the frame colour and the cursor as the root process does and draws two
// bars with the statistics display's effect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::ElementsAre;

const std::vector<int> kFrameColour = {56, 79, 123};

void ExpectNear(const std::vector<int>& seen, const std::vector<int>& expected, const char* what) {
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], 2) << what << " channel " << i;
}

}  // namespace

TEST(LauncherFrames, AFrameShowsTheFrameColourTheBarsAndTheCursorWhereTheMouseWent) {
  CRunTree tree({"StandInRoot"});
  tree.WriteBarEffect();
  tree.WriteFile("input.txt", "2 move 300 200\n");
  const std::string shot = (tree.Folder() / "frame.png").string();
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"},
                                {"VARNOTH_RENDER", "egl"},
                                {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                {"VARNOTH_SCREENSHOT", "5:" + shot},
                                {"VARNOTH_EXIT_AFTER_FRAMES", "10"},
                                {"STANDIN_ROOT_DRAW", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "root started"), ElementsAre("root started; cursor set"));
  CScreenshot frame(shot);
  ASSERT_EQ(frame.Width(), 1024);  // the render system's default size
  ASSERT_EQ(frame.Height(), 768);
  EXPECT_EQ(frame.At(10, 10), kFrameColour);
  EXPECT_EQ(frame.At(1023, 767), kFrameColour);
  // Half-transparent red over the frame colour, and the opaque bar's packed colour byte for byte.
  ExpectNear(frame.At(120, 120), {156, 39, 61}, "blended bar");
  EXPECT_EQ(frame.At(99, 120), kFrameColour);
  EXPECT_EQ(frame.At(170, 120), (std::vector<int>{0x33, 0x66, 0x99}));
  EXPECT_EQ(frame.At(189, 139), (std::vector<int>{0x33, 0x66, 0x99}));
  EXPECT_EQ(frame.At(190, 139), kFrameColour);
  // The cursor's hot spot (13, 11), the arrow's tip, on the mouse's pixel; its white inside below.
  EXPECT_EQ(frame.At(300, 200), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(frame.At(299, 200), kFrameColour);
  EXPECT_EQ(frame.At(302, 209), (std::vector<int>{255, 255, 255}));
}
