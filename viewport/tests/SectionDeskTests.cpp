// The section edition tool in the real program, as the garment plug-in will use it: a stand-in root
// of a run tree of the test's own loads the shipped tools kernel, the GUI with a container for the
// tool's panel and the desk's viewport (Creation mode) beside it, and builds a test mold whose
// sections are polylines in nodes of the viewport's scene (tests/sectiondesk/). Without a display
// the input script acts at known frames and a named frame is saved; on a desktop (a virtual X
// server) real pointer moves, presses and keys go through XTest, and each step waits on what the
// program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CurveDeskRun.h"
#include "DesktopRun.h"
#include "SectionDeskLayout.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using namespace Mirevo::SectionDeskTesting;
using ::testing::Contains;

constexpr char kRoot[] = "SectionDeskRoot";
const std::vector<std::string> kGUIData{"Dat/GUI"};
// Where the pointer goes before the shot, so that its cursor covers nothing checked.
constexpr CPixelPoint kAway{900, 700};

struct SectionRun : ScriptedRun {
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(Log(), prefix); }
  std::vector<CPixelPoint> Pixels(int section) const {
    return PixelsInFrame(Log(), PixelsName(section), 1 << 30).value_or(std::vector<CPixelPoint>{});
  }
};

SectionRun RunDesk(const std::string& artefact, const std::string& script, int shot = kShot) {
  return {RunScripted(kRoot, artefact, script + MoveLine(shot - 4, kAway), {}, shot, kGUIData)};
}

const CRgb kContainer = RgbOf(kContainerColour);

// ==== The desk ====
// The sections' white lines in the viewport's clear colour, the container's ground beside it.
TEST(SectionDeskRun, TheMoldsSectionsShowInTheViewportBesideThePanelsContainer) {
  const SectionRun run = RunDesk("SectionDeskStill.png", "");
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("viewport mode 7"));
  for (int s = 0; s < kSectionCount; ++s) {
    const std::vector<CPixelPoint> pixels = run.Pixels(s);
    ASSERT_EQ(pixels.size(), 12u) << "section " << s;
    EXPECT_TRUE(AroundHolds(run.image, Midway(pixels[2], pixels[3]), kLine)) << "section " << s;
  }
  ExpectBackground(run.image, {kViewportRect.x + 4, kViewportRect.y + 4}, "the viewport's corner");
  const CPixelPoint ground{kContainerRect.x + kContainerRect.width / 2, kContainerRect.y + kContainerRect.height - 6};
  EXPECT_TRUE(Near(run.image.At(ground.x, ground.y), kContainer, 1)) << "the container " << run.image.At(ground.x, ground.y);
}

}  // namespace
