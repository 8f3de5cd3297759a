// The GUI on screen in the real program, without a display (VARNOTH_VIDEO=null, VARNOTH_RENDER=egl):
// the GUI process loads the window manager from its own file, the stand-in root loads the sample
// GUI of the tests' data folder under it (Sample.Grob.qxx through the window manager's load-a-child
// operation, Corner.Grob.qxx through the grob manager naming the window manager as parent), and
// the screenshots show what each grob of the sample draws. Bad window-manager and panel files end
// as a user expects: a clear error, or the GUI going on without what failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "RunTree.h"
#include "SampleGUI.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

const char kWindowManagerFile[] = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";

// The stand-in root's lines about the GUI's draw list, "frame <n>: GUI draw list of <entries>".
std::vector<std::string> DrawListLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log) {
    if (line.find(": GUI draw list of ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

class GUIScreen : public ::testing::Test {
protected:
  GUIScreen() : tree({"StandInRoot"}) {
    AddGUI(tree);
    AddSampleGUI(tree);
  }

  // Runs until a little after the screenshot of frame `frame`, kept as an artefact named `artefact`.
  LauncherRun Run(std::map<std::string, std::string> environment, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::filesystem::remove(shot);
    environment.merge(HeadlessShot(frame, shot));
    return tree.Start(environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

}  // namespace

TEST_F(GUIScreen, TheWindowManagerFromItsFileDrawsThePanelsLoadedUnderIt) {
  const LauncherRun run = Run(PanelsStart(kSampleFile, kCornerFile), 3, "GUIScreen.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, Contains("GUI keys: Wexel.WindowManager Wexel.WindowManager.BaseWidth=1024 "
                                "Wexel.WindowManager.BaseHeight=768 Wexel.Stats.batchCount"));
  // Under the window manager: its tooltip, then each panel.
  EXPECT_THAT(run.log, Contains(MatchesRegex("child Dat/Test/Sample.Grob.qxx as #[0-9]+; 2 under the window manager")));
  EXPECT_THAT(run.log, Contains(MatchesRegex("panel Dat/Test/Corner.Grob.qxx as #[0-9]+; 3 under the window manager")));
  // Ten batches, two texts with the text renderer after each, and the viewport container.
  const std::vector<std::string> drawLists = DrawListLines(run.log);
  ASSERT_FALSE(drawLists.empty());
  EXPECT_THAT(drawLists.back(), HasSubstr(": GUI draw list of 15"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  ExpectSampleDrawn(picture, {});
  ExpectCornerDrawn(picture, {});
  EXPECT_THAT(LinesStartingWith(run.log, "log error "), IsEmpty());
}

TEST_F(GUIScreen, AfterAResizeThroughTheSettingsTheGUIIsScaledInTheVeryNextFrame) {
  std::map<std::string, std::string> environment = PanelsStart(kSampleFile, kCornerFile);
  environment.insert({{"STANDIN_ROOT_RESIZE_AT", "3"}, {"STANDIN_ROOT_RESIZE_WIDTH", "1280"}, {"STANDIN_ROOT_RESIZE_HEIGHT", "1024"}});
  const LauncherRun run = Run(environment, 4, "GUIScreenResized.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "frame "),
              ::testing::IsSupersetOf({"frame 1: GUI scale 1 1", "frame 3: resized to 1280x1024", "frame 4: GUI scale 1.25 1.33333"}));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1280);
  ASSERT_EQ(picture.Height(), 1024);
  const Scale scale{1.25f, 1024.0f / 768.0f};
  ExpectSampleDrawn(picture, scale);
  ExpectCornerDrawn(picture, scale);
}

TEST_F(GUIScreen, AMissingOrMalformedWindowManagerFileFailsNamingTheFileAndLine) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
    std::string error;
  };
  const Case cases[] = {
      {"missing", nullptr, std::string(kWindowManagerFile) + ": file not found"},
      {"malformed", "<Grob class=\"Wexel::CWindowManager\">\n<P n=\"a\" t=\"i\" v=\"1\">\n</Grob>\n",
       std::string(kWindowManagerFile) + ":3: malformed XML"},
      {"a bad value", "<Grob class=\"Wexel::CWindowManager\">\n  <Use component=\"GUIGrob.GrobComponent.qxx\"/>\n"
                      "  <P n=\"WindowManagerData.iBaseWidth\" t=\"i\" v=\"wide\"/>\n</Grob>\n",
       std::string(kWindowManagerFile) + ":3: \"wide\" is not a value of type \"i\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(tree.Folder() / kWindowManagerFile);
    if (c.text != nullptr) tree.WriteFile(kWindowManagerFile, c.text);
    const LauncherRun run = Run(PanelsStart(kSampleFile), 3, "GUIScreenWithoutWindowManager.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errorOutput, HasSubstr(c.error));
    EXPECT_THAT(run.log, Contains("GUI process failed; Wexel.WindowManager missing; 0 grobs under the default parent"));
    EXPECT_THAT(run.log, Not(Contains("GUI process added")));
  }
}

TEST_F(GUIScreen, AWindowManagerFileWhoseGrobIsNoWindowManagerLeavesTheGUIWithoutOneAndDrawingNothing) {
  // A panel of its own: were it taken for the window manager, its quads would show.
  std::filesystem::copy_file(tree.Folder() / kCornerFile, tree.Folder() / kWindowManagerFile,
                             std::filesystem::copy_options::overwrite_existing);
  const LauncherRun run = Run(PanelsStart(kSampleFile), 3, "GUIScreenNoWindowManager.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, Contains("GUI process added"));
  EXPECT_THAT(run.log, Contains("GUI keys:"));
  EXPECT_THAT(run.log, Contains("child Dat/Test/Sample.Grob.qxx: no window manager"));
  // Once, when the GUI process starts, however many frames it then draws nothing.
  EXPECT_THAT(LinesStartingWith(run.log, "log "),
              ElementsAre(std::string("log error Wexel: Warning: ") + kWindowManagerFile +
                          " holds no window manager; the GUI draws nothing"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  // All but the cursor, whose tip is on the pointer's place at the top left.
  EXPECT_THAT(PixelsOtherThan(picture, {32, 0, 1024, 768}, kFrameColour), IsEmpty());
  EXPECT_THAT(PixelsOtherThan(picture, {0, 32, 32, 768}, kFrameColour), IsEmpty());
}

TEST_F(GUIScreen, PanelFilesThatFailUnderTheWindowManagerLeaveNothingThereAndTheGUIGoesOn) {
  tree.WriteFile("Dat/Test/Malformed.Grob.qxx", "<Grob class=\"Wexel::CPanelContainer\">\n<Sub>\n</Grob>\n");
  // Its first control is built before the second fails.
  tree.WriteFile("Dat/Test/HalfBuilt.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Sub>
    <Grob name="Built"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
    <Grob name="Failing"><Use component="GUIGrob.GrobComponent.qxx"/><P n="ControlSize.fHScale" t="f" v="wide"/></Grob>
  </Sub>
</Grob>
)");
  const std::string broken = "Dat/Test/Malformed.Grob.qxx,Dat/Test/HalfBuilt.Grob.qxx,Dat/Test/Gone.Grob.qxx";
  const LauncherRun run = Run(PanelsStart(broken + "," + kSampleFile, broken + "," + kCornerFile), 3, "GUIScreenAfterBadPanels.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  std::vector<std::string> loads;
  for (const std::string& line : run.log) {
    if (line.starts_with("child ") || line.starts_with("panel ")) loads.push_back(line);
  }
  const char kMalformed[] = "Dat/Test/Malformed.Grob.qxx failed: Dat/Test/Malformed.Grob.qxx:3: malformed XML";
  const char kHalfBuilt[] =
      "Dat/Test/HalfBuilt.Grob.qxx failed: Dat/Test/HalfBuilt.Grob.qxx:5: \"wide\" is not a value of type \"f\"";
  const char kGone[] = "Dat/Test/Gone.Grob.qxx failed: Dat/Test/Gone.Grob.qxx: file not found";
  ASSERT_EQ(loads.size(), 8u);
  EXPECT_THAT(loads[0], HasSubstr(std::string("child ") + kMalformed));
  EXPECT_THAT(loads[1], HasSubstr(std::string("child ") + kHalfBuilt));
  EXPECT_THAT(loads[2], HasSubstr(std::string("child ") + kGone));
  EXPECT_THAT(loads[4], HasSubstr(std::string("panel ") + kMalformed));
  EXPECT_THAT(loads[5], HasSubstr(std::string("panel ") + kHalfBuilt));
  EXPECT_THAT(loads[6], HasSubstr(std::string("panel ") + kGone));
  // Nothing of them stays: only the tooltip is under the window manager until the sample comes.
  for (int failed : {0, 1, 2}) EXPECT_THAT(loads[failed], HasSubstr("; 1 under the window manager"));
  EXPECT_THAT(loads[3], MatchesRegex("child Dat/Test/Sample.Grob.qxx as #[0-9]+; 2 under the window manager"));
  for (int failed : {4, 5, 6}) EXPECT_THAT(loads[failed], HasSubstr("; 2 under the window manager"));
  EXPECT_THAT(loads[7], MatchesRegex("panel Dat/Test/Corner.Grob.qxx as #[0-9]+; 3 under the window manager"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  ExpectSampleDrawn(picture, {});
  ExpectCornerDrawn(picture, {});
}
