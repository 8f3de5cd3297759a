// The scrolling and choosing widgets in the real program: the stand-in root loads the choosing
// test panel of the tests' data folder (ChoosingPanel.Grob.qxx, whose header lists each widget's
// place) under the shipped window manager; the panel's probe behaviour fills its list and its
// option text, opens its alert when asked and logs what its widgets do and tell it
// (ChoosingProbe.h). On a desktop (a virtual X server) real pointer moves, presses and wheel turns
// through XTest reach the widgets through the message pump, the GUI event manager and the window
// manager's routing; each step waits on what the program logged. Without a display, the input
// script acts at known frames and a later frame's screenshot shows what the widgets drew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GUIRunTree.h"
#include "PanelRun.h"
#include "RunTree.h"
#include "ScreenChecks.h"

namespace {

using namespace LauncherTesting;
using namespace GUITesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kChoosingPanel[] = "Dat/Test/ChoosingPanel.Grob.qxx";
const char kReady[] = "PROBE ready ChoosingPanel with ";

const Rgb kPanel = {51, 51, 51};

// Places in base units, which are the window's pixels at 1024 x 768.
const BaseRect kShowAlert = {52, 630, 148, 660}, kOutside = {168, 630, 264, 660};

// Runs on the stepped clock; a press never joins the one before it into a double click, however
// near in time they come, unless a test asks for it.
std::map<std::string, std::string> ChoosingStart() {
  std::map<std::string, std::string> environment = PanelsStart("", kChoosingPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"}, {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"}});
  return environment;
}

void AddChoosingPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUIChoosing : public ::testing::Test {
protected:
  GUIChoosing() : tree({"StandInRoot"}) { AddChoosingPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as an artefact named
  // `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact,
                  const std::map<std::string, std::string>& environment = ChoosingStart()) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopChoosing : public CPanelDesktopTest {
protected:
  GUIDesktopChoosing() { AddChoosingPanel(tree); }

  bool Start(const std::map<std::string, std::string>& environment = ChoosingStart()) {
    return StartPanel(environment, kReady);
  }
  void Click() {
    Press();
    Release();
  }
};

}  // namespace

TEST_F(GUIChoosing, ThePanelShowsItsWidgets) {
  const LauncherRun run = Run("", 3, "GUIChoosingPanel.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "log error "), IsEmpty());
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  ExpectPixels(picture, {{33, 31, kPanel}, {990, 736, kPanel}});
}

TEST_F(GUIDesktopChoosing, ThePanelHearsItsButtons) {
  ASSERT_TRUE(Start());
  MoveInto(kOutside);
  Await("MSG MouseInMsg Outside");
  Click();
  Await("PROBE ButtonUp Outside");
  End();
}
