// The grob browser in the real program: the stand-in root loads the tests' data file
// BrowserPanel.Grob.qxx (whose header gives the places) under the shipped window manager; its probe
// loads the live fixture BrowserFixture.Grob.qxx, has the browser browse its folder "Body" with the
// sub-folders, and logs the fixture's writes and the items, toggles and views of the tree with
// their places on the screen (BrowserProbe.h). On a desktop (a virtual X server) real pointer
// moves, presses and keys through XTest expand items, type into views and check the bool's button,
// and each step waits on what the program logged. Without a display, the input script acts at
// known frames and a later frame's screenshot shows the caption and the tree.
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
using ::testing::Contains;
using ::testing::IsSupersetOf;

const char kBrowserPanel[] = "Dat/Test/BrowserPanel.Grob.qxx";
const char kReady[] = "PROBE browsing Crate as #";

// Places as the data file's header gives them, in base units, which are the window's pixels at
// 1024 x 768.
const BaseRect kBrowser = {52, 50, 572, 470}, kCaption = {62, 58, 562, 80}, kTree = {62, 88, 562, 460};
const int kTreeLeft = 62, kTreeTop = 88;
// A folder item's row, a property item's row, the indent of an expanded item's children, and
// where a view's first edit box (or its check button) starts in its item.
const int kFolderRow = 18, kPropertyRow = 24, kIndent = 20, kToggle = 16, kValueLeft = kToggle + 100;
const Rgb kTreeGround = {32, 40, 56}, kEditGround = {24, 32, 48}, kBrowserGround = {44, 52, 64};
const Rgb kPanelGround = {51, 51, 51}, kWhite = {255, 255, 255};

// The top-level items of "Body", in the tree's order: the sub-folder first, then its properties.
struct Item {
  const char* path;
  int row;       // its row's height
  int width;     // the view's width beside the toggle; 0 for an item that shows its text
};
const Item kTop[] = {{"Shape", kFolderRow, 0},        {"fMass", kPropertyRow, 180}, {"iCount", kPropertyRow, 180},
                     {"bSolid", kPropertyRow, 140},   {"sLabel", kPropertyRow, 180}, {"tPlace", kFolderRow, 0}};
const Item kShape[] = {{"Shape/p3Size", kPropertyRow, 348}, {"Shape/p4Tint", kPropertyRow, 432},
                       {"Shape/qTurn", kPropertyRow, 432}};

std::string Place(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The item lines of the tree as the tree stacks it: its top-level items one under the other from
// its corner, with "Shape"'s children 20 further right under its row when it is expanded and
// out of sight at (-50, -50) in the item when it is not.
std::vector<std::string> StackedItems(bool shapeExpanded) {
  std::vector<std::string> lines;
  int y = kTreeTop;
  for (const Item& item : kTop) {
    lines.push_back(std::string("ITEM ") + item.path + " at " + Place(kTreeLeft, y));
    y += item.row;
    if (std::string(item.path) != "Shape") continue;
    for (const Item& child : kShape) {
      lines.push_back(std::string("ITEM ") + child.path + " at " +
                      (shapeExpanded ? Place(kTreeLeft + kIndent, y) : Place(kTreeLeft - 50, kTreeTop - 50)));
      if (shapeExpanded) y += child.row;
    }
  }
  return lines;
}

// "ITEM <path> at <x> <y>" of the probe's item lines, without the size and the rest.
std::vector<std::string> ItemPlaces(const std::vector<std::string>& lines) {
  std::vector<std::string> places;
  for (const std::string& line : lines) {
    const std::size_t size = line.find(" size ");
    places.push_back(line.substr(0, size));
  }
  return places;
}

std::map<std::string, std::string> BrowserPanelStart(const std::map<std::string, std::string>& more = {}) {
  std::map<std::string, std::string> environment = PanelsStart("", kBrowserPanel);
  environment.insert({{"VARNOTH_FRAME_MS", "20"},
                      {"SDL_MOUSE_DOUBLE_CLICK_RADIUS", "0"},
                      {"STANDIN_BROWSER_FIXTURE", "Dat/Test/BrowserFixture.Grob.qxx"},
                      {"STANDIN_BROWSER_WRITES", "BrowserData.sFolder=Body,BrowserData.bRecursive=true"}});
  for (const auto& [key, value] : more) environment[key] = value;
  return environment;
}

void AddBrowserPanel(CRunTree& tree) {
  AddGUI(tree);
  AddSampleGUI(tree);
}

// The middle of the toggle of the top-level item in row `index` while "Shape" is collapsed.
int TopRowY(int index) {
  int y = kTreeTop;
  for (int i = 0; i < index; ++i) y += kTop[i].row;
  return y;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// On a desktop.

class GUIDesktopGrobBrowser : public CPanelDesktopTest {
protected:
  GUIDesktopGrobBrowser() { AddBrowserPanel(tree); }

  bool Start(const std::map<std::string, std::string>& more = {}) {
    return StartPanelWithPointerAside(BrowserPanelStart(more), kReady);
  }
  // The item lines the probe logged last, for every item, once each of them has been logged as
  // `expected` says (the tree lays itself out over the paints after a change).
  std::vector<std::string> AwaitItems(const std::vector<std::string>& expected) {
    std::vector<std::string> latest;
    const bool settled = WaitForLog(tree, [&](const std::vector<std::string>& log) {
      std::map<std::string, std::string> last;
      for (const std::string& line : Lines(log, {"ITEM "})) last[line.substr(0, line.find(" at "))] = line;
      latest.clear();
      for (const auto& [path, line] : last) latest.push_back(line);
      for (const std::string& wanted : expected) {
        const std::string path = wanted.substr(0, wanted.find(" at "));
        if (last.count(path) == 0 || ItemPlaces({last[path]}).front() != wanted) return false;
      }
      return true;
    });
    if (!settled) ADD_FAILURE() << "the tree did not settle as expected";
    return latest;
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Click();
  }
  // Into the focused box, as a person types on a US keyboard.
  void Type(const std::string& text) {
    Mark();
    for (char c : text) x.TapKey(c == '.' ? "period" : std::string(1, c).c_str());
  }
  void Erase(int characters) {
    Mark();
    for (int i = 0; i < characters; ++i) x.TapKey("BackSpace");
  }
};

// The caption names the browsed grob; the items stand as the tree stacks them; a click on a
// folder's toggle expands it at the next paint, and another collapses it.
TEST_F(GUIDesktopGrobBrowser, ClickingAFoldersToggleExpandsAndCollapsesItAtTheNextPaint) {
  ASSERT_TRUE(Start());
  Await("CAPTION Crate");
  EXPECT_THAT(ItemPlaces(AwaitItems(StackedItems(false))), IsSupersetOf(StackedItems(false)));
  Await("TOGGLE Shape at " + Place(kTreeLeft, kTreeTop) + " size 16 16 disabled=0 pressed=0");
  Await("TOGGLE fMass at " + Place(kTreeLeft, TopRowY(1)) + " size 16 16 disabled=1 pressed=0");

  MoveTo(kTreeLeft + 8, kTreeTop + 8);
  Await("MSG MouseInMsg TreeLink");
  Click();
  const std::string pressed = Await("TOGGLE Shape at " + Place(kTreeLeft, kTreeTop) + " size 16 16 disabled=0 pressed=1");
  AwaitItems(StackedItems(true));
  const std::string shown = Await("ITEM Shape/p3Size at " + Place(kTreeLeft + kIndent, kTreeTop + kFolderRow));
  EXPECT_LE(FrameOf(shown), FrameOf(pressed) + 1) << shown << " after " << pressed;
  Await("VIEW Shape/p3Size/Edit0 at " + Place(kTreeLeft + kIndent + kValueLeft, kTreeTop + kFolderRow) +
        " size 80 24 text=1.0000");

  Click();
  const std::string released = Await("TOGGLE Shape at " + Place(kTreeLeft, kTreeTop) + " size 16 16 disabled=0 pressed=0");
  const std::string hidden = Await("ITEM Shape/p3Size at " + Place(kTreeLeft - 50, kTreeTop - 50));
  EXPECT_THAT(hidden, ::testing::HasSubstr("shown=0"));
  EXPECT_LE(FrameOf(hidden), FrameOf(released) + 1) << hidden << " after " << released;
  AwaitItems(StackedItems(false));
  End();
}

// Typing a number into the float view's edit box writes the browsed property; the bool view's
// check button toggles the browsed bool both ways.
TEST_F(GUIDesktopGrobBrowser, TypingIntoAViewAndCheckingItsButtonWriteTheBrowsedGrob) {
  ASSERT_TRUE(Start());
  AwaitItems(StackedItems(false));
  Await("VIEW fMass/Edit0 at " + Place(kTreeLeft + kValueLeft, TopRowY(1)) + " size 80 24 text=1.5000");
  // The caret goes to the end of the text: then the text goes and the new one comes.
  MoveTo(kTreeLeft + kValueLeft + 76, TopRowY(1) + 12);
  Await("MSG MouseInMsg Edit0");
  Click();
  Await("MSG SetFocusMsg Edit0");
  Erase(6);
  Await("FIXTURE Body.fMass=0 in frame");
  Type("2.5");
  Await("FIXTURE Body.fMass=2.5 in frame");
  Await("VIEW fMass/Edit0 at " + Place(kTreeLeft + kValueLeft, TopRowY(1)) + " size 80 24 text=2.5");

  MoveTo(kTreeLeft + kValueLeft + 20, TopRowY(3) + 12);
  Await("MSG MouseInMsg CheckButton");
  Click();
  Await("FIXTURE Body.bSolid=false in frame");
  Await("VIEW bSolid/CheckButton at " + Place(kTreeLeft + kValueLeft, TopRowY(3)) + " size 40 24 pressed=0");
  Click();
  Await("FIXTURE Body.bSolid=true in frame");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"FIXTURE Body.bSolid"}),
              ::testing::ElementsAre("FIXTURE Body.bSolid=false", "FIXTURE Body.bSolid=true"));
}

// The browser builds its tree anew while a view's edit box has the keyboard focus; the browsed
// property written then shows in the new view, and keys typed after touch no view that is gone.
TEST_F(GUIDesktopGrobBrowser, RebuildingWhileAViewIsFocusedLeavesNoViewBehind) {
  ASSERT_TRUE(Start({{"STANDIN_BROWSER_REBUILD_ON_FOCUS", "1"}, {"STANDIN_BROWSER_THEN", "Body.fMass=7.25"}}));
  AwaitItems(StackedItems(false));
  Await("VIEW fMass/Edit0 at " + Place(kTreeLeft + kValueLeft, TopRowY(1)) + " size 80 24 text=1.5000");
  MoveTo(kTreeLeft + kValueLeft + 76, TopRowY(1) + 12);
  Await("MSG MouseInMsg Edit0");
  Click();
  Await("PROBE rebuilt in frame");
  Await("FIXTURE Body.fMass=7.25 in frame");
  Await("VIEW fMass/Edit0 at " + Place(kTreeLeft + kValueLeft, TopRowY(1)) + " size 80 24 text=7.2500");
  AwaitItems(StackedItems(false));
  // The focus was the old box's: the key reaches nothing, the value stays. The new box still takes
  // the pointer, which comes after the key.
  Type("9");
  MoveTo(1010, 750);
  MoveTo(kTreeLeft + kValueLeft + 40, TopRowY(1) + 12);
  Await("MSG MouseInMsg Edit0");
  const LauncherRun run = End();
  EXPECT_THAT(Lines(run.log, {"FIXTURE Body.fMass"}), ::testing::ElementsAre("FIXTURE Body.fMass=7.25"));
}

// ---------------------------------------------------------------------------------------------------
// Without a display.

class GUIGrobBrowser : public ::testing::Test {
protected:
  GUIGrobBrowser() : tree({"StandInRoot"}) { AddBrowserPanel(tree); }

  // Runs `script` until a little after the screenshot of frame `frame`, kept as `artefact`.
  LauncherRun Run(const std::string& script, int frame, const std::string& artefact) {
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::map<std::string, std::string> environment = BrowserPanelStart();
    environment.insert({"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 10)});
    return RunScript(tree, script, frame, shot, environment);
  }

  CRunTree tree;
  std::filesystem::path shot;
};

// After a click on "Shape"'s toggle, the next frame shows the caption and the tree with "Shape"
// expanded: each view's edit boxes (or check button) where the tree stacks its item, the names in
// white, the tree's ground around them; the browser's ground around the tree.
TEST_F(GUIGrobBrowser, TheNextFrameShowsTheExpandedTreeWithItsViewsStacked) {
  // The click's release comes after the drain of frame 9: frame 10 is the first to show it.
  const LauncherRun run = Run(ClickLines(5, kTreeLeft + 8, kTreeTop + 8) + MoveLine(7, 1000, 740), 10,
                              "GUIGrobBrowserExpanded.png");
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(Lines(run.log, {"CAPTION"}), Contains("CAPTION Crate"));
  const CScreenshot picture(shot);
  ASSERT_EQ(picture.Width(), 1024);
  EXPECT_TRUE(AnyPixelOf(picture, OnScreen(kCaption, {}), kWhite)) << "no caption text";
  ExpectAreas(picture, {{"browser", kBrowser, kBrowserGround, kPanelGround}}, {});
  ExpectPixels(picture, {{kTree.right - 2, kTree.bottom - 2, kTreeGround}, {kTree.right, kTree.bottom - 2, kBrowserGround},
                         {kTree.right - 2, kTree.bottom, kBrowserGround}});
  // Rows from the top: "Shape", its three children, then the other items.
  std::vector<std::pair<const Item*, int>> rows;
  for (const Item& item : kTop) {
    rows.push_back({&item, kTreeLeft});
    if (std::string(item.path) != "Shape") continue;
    for (const Item& child : kShape) rows.push_back({&child, kTreeLeft + kIndent});
  }
  int y = kTreeTop;
  for (const auto& [item, left] : rows) {
    SCOPED_TRACE(item->path);
    if (item->width > 0) {
      const BaseRect name = {left + kToggle, y, left + kToggle + 96, y + item->row};
      EXPECT_TRUE(AnyPixelOf(picture, OnScreen(name, {}), kWhite)) << "no name at " << name.left << "," << name.top;
      // The first value field: the edit box's ground (a check button's face is no edit box).
      const int value = left + kValueLeft;
      if (std::string(item->path) != "bSolid") {
        ExpectPixels(picture, {{value, y, kEditGround}, {value + 79, y + 23, kEditGround}, {value - 1, y + 12, kTreeGround},
                               {value + 80, y + 12, kTreeGround}});
        EXPECT_TRUE(AnyPixelOf(picture, OnScreen({value + 4, y + 3, value + 76, y + 21}, {}), kWhite))
            << "no value at " << value << "," << y;
      }
    } else {
      EXPECT_TRUE(AnyPixelOf(picture, OnScreen({left + kToggle, y, left + kToggle + 80, y + item->row}, {}), kWhite))
          << "no text at " << left + kToggle << "," << y;
    }
    y += item->row;
  }
  // Below the last row, only the tree's ground.
  EXPECT_THAT(PixelsOtherThan(picture, OnScreen({kTreeLeft, y, kTree.right, kTree.bottom}, {}), kTreeGround),
              ::testing::IsEmpty());
}
