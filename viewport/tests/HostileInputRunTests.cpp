// Hostile numbers on the input road of the real program: the stand-in root (tests/hostile/) writes
// one case a frame (NaN, infinities, 1e30, the 32-bit extremes and their neighbours) into the
// window's size and the places and sizes of a text grob, a text list, the shipped viewport panel and
// a viewport of its own, while the input script sends the whole numbers as mouse positions, drags
// and wheel turns through the window layer. Every conversion of them is defined (the sanitizer
// build fails the run otherwise), the program runs on to its end, and once the root puts everything
// back the GUI and the viewports draw as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HostileInput.h"
#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::HostileTesting;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr long kShot = kRestoredFrame + 3;
// The program ends after this many drains of the message pump: one a frame, and one more for each
// frame's input, whose messages take a turn of the frame loop of their own.
constexpr long kLastDrain = kShot + kCaseCount + 5;

void PrepareTree(CRunTree& tree) {
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"HostileInputRoot"});
  tree.AddProductPlugins({"Viewport"});
  for (const char* data : {"Dat/Grobs", "Dat/GUI", "Dat/Shaders", "Dat/Textures"}) tree.CopyFromBuiltRunTree(data);
  tree.WriteFile(kPanelFile, PanelFile());
  tree.WriteFile("input.txt", InputScript());
}

bool Near(const std::vector<int>& rgb, int r, int g, int b) {
  return rgb.size() >= 3 && std::abs(rgb[0] - r) <= 2 && std::abs(rgb[1] - g) <= 2 && std::abs(rgb[2] - b) <= 2;
}

TEST(HostileInputRun, HostileNumbersOnTheInputRoadLeaveTheGUIAndTheViewportsWorking) {
  CRunTree tree({});
  PrepareTree(tree);
  const std::filesystem::path shot = std::filesystem::path(ARTEFACT_DIR) / "HostileInputRestored.png";
  std::filesystem::remove(shot);
  const LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"},
                                      {"VARNOTH_RENDER", "egl"},
                                      {"VARNOTH_FRAME_MS", "20"},
                                      {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                      {"VARNOTH_SCREENSHOT", std::to_string(kShot) + ":" + shot.string()},
                                      {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(kLastDrain)}},
                                     180);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  for (int index = 0; index < kCaseCount; ++index) {
    EXPECT_THAT(run.log, Contains("case " + std::to_string(index) + " in frame " +
                                  std::to_string(kFirstCaseFrame + index)));
  }
  EXPECT_THAT(run.log, Contains("restored in frame " + std::to_string(kRestoredFrame)));
  EXPECT_THAT(run.log, Contains("list rows Name0|Name1|Name2|Name3|Name4")) << "the list shows its first items again";
  EXPECT_THAT(run.log, Contains("shut down"));
  // What no command takes is refused, naming it.
  for (const char* refused : {"<nan> is not a number", "<1e30> is not a number", "<2147483648> is not a number"}) {
    EXPECT_THAT(run.errorOutput, HasSubstr(refused));
  }

  const CScreenshot image(shot);
  ASSERT_EQ(image.Width(), 1024) << "the frame put back was saved";
  EXPECT_TRUE(Near(image.At(784, 568), 128, 64, 32)) << "the own viewport clears its part of the window";
  EXPECT_TRUE(Near(image.At(200, 176), 26, 38, 51)) << "the viewport panel's view clears its part";
  EXPECT_TRUE(Near(image.At(105, 470), 24, 32, 48)) << "the text list shows its ground";
}

}  // namespace
