// The application as a person runs it: `mirevo++` with the real root process and every plug-in
// `make run` loads. One test runs build/run itself; the others run a run tree of the same plug-ins
// and data, some with the fixture plug-in (tests/fixture/) that logs what the program does and plays
// a later plug-in's part. Without a display the input script acts at numbered frames on the stepped
// clock and the named frames are saved; on a desktop (a virtual X server) XTest acts as a person and
// each step waits for the line the program logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppRunLayout.h"
#include "AppRunSupport.h"
#include "DesktopRun.h"
#include "RunTree.h"

namespace {

namespace fs = std::filesystem;
using namespace LauncherTesting;
using namespace Mirevo::AppTesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr char kConsoleTitle[] = "Varnoth Control Center";

// ---------------------------------------------------------------------------------------------------
// Colours and places.
const CRgb kFrame{kFrameRgb[0], kFrameRgb[1], kFrameRgb[2]};
const CRgb kClicked = Byte(kClickedColour[0], kClickedColour[1], kClickedColour[2]);

// The clear colour a shipped panel file gives its view ("Viewport.p4ClearColor").
CRgb ClearColourOf(const char* panel) {
  const fs::path file = fs::path(DATA_DIR) / "Dat/GUI/Grobs/Instances/App" / (std::string(panel) + ".Grob.qxx");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch found;
  const std::string content = text.str();
  static const std::regex colour(R"re(n="Viewport\.p4ClearColor" t="p4" v="([0-9.]+) ([0-9.]+) ([0-9.]+))re");
  if (!std::regex_search(content, found, colour)) {
    ADD_FAILURE() << "no clear colour in " << file;
    return {};
  }
  return Byte(std::stof(found[1]), std::stof(found[2]), std::stof(found[3]));
}

// A point of the base layout in a window of `width` x `height`: the GUI scales its base to the window.
CPoint Scaled(CPoint p, int width, int height) {
  return {static_cast<int>(std::lround(p.x * static_cast<double>(width) / kBaseWidth)),
          static_cast<int>(std::lround(p.y * static_cast<double>(height) / kBaseHeight))};
}
const CPoint kViewCorner{310, 40};
const CPoint kColumnPoint{150, 500};

bool IsWhite(const CRgb& c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }

// Whether some pixel of the box (in base units, scaled to the image) shows the labels' white.
bool ShowsText(const CScreenshot& image, const CBox& box) {
  const CPoint from = Scaled({box.x, box.y}, image.Width(), image.Height());
  const CPoint to = Scaled({box.x + box.width, box.y + box.height}, image.Width(), image.Height());
  for (int y = from.y; y < to.y; ++y) {
    for (int x = from.x; x < to.x; ++x) {
      if (IsWhite(At(image, x, y))) return true;
    }
  }
  return false;
}

// What the main window shows in garment mode at any size: the five labels, the empty modifier
// list, the garment view's colour at its corner, its centre and near the window's far corner, the
// frame colour in the left column.
void ExpectMainWindow(const CScreenshot& image, int width, int height) {
  ASSERT_EQ(image.Width(), width);
  ASSERT_EQ(image.Height(), height);
  for (const CControl& control : kTopBarControls) EXPECT_TRUE(ShowsText(image, control.box)) << "label " << control.name;
  EXPECT_FALSE(ShowsText(image, {kModifierList.x + 4, kModifierList.y + 6, kModifierList.width - 24, kModifierList.height - 12}))
      << "the modifier list is empty";
  const CRgb garment = ClearColourOf(kGarmentView);
  const CPoint farCorner{kMainView.x + kMainView.width - 4, kMainView.y + kMainView.height - 4};
  for (const CPoint p : {kViewCorner, Centre(kMainView), farCorner}) {
    const CPoint at = Scaled(p, width, height);
    EXPECT_TRUE(Near(At(image, at.x, at.y), garment)) << "garment view at (" << at.x << ", " << at.y << "): " << At(image, at.x, at.y)
                                                      << ", not " << garment;
  }
  const CPoint column = Scaled(kColumnPoint, width, height);
  EXPECT_TRUE(Near(At(image, column.x, column.y), kFrame)) << "left column: " << At(image, column.x, column.y);
}

// ---------------------------------------------------------------------------------------------------
// A run tree with the real root and every plug-in of build/run's Mirevo++/, the shipped data, and
// the fixture plug-in when asked.
std::vector<std::string> ShippedPlugins() {
  std::vector<std::string> modules;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(RUN_DIR) / "Mirevo++")) {
    if (entry.path().extension() == ".so") modules.push_back(entry.path().stem().string());
  }
  return modules;
}

void PrepareAppTree(CRunTree& tree, bool withFixture) {
  tree.AddProductPlugins(ShippedPlugins());
  if (withFixture) tree.AddStandIns(APP_FIXTURE_DIR, {kFixtureModule});
  tree.CopyFromBuiltRunTree("Dat");
}

// A run of the app tree without a display, on the stepped clock. The program ends itself at
// `safetyEnd` at the latest, so that a quit that never comes fails the test without a hang.
struct AppRun {
  LauncherRun run;
  bool Has(const std::string& prefix) const { return !LinesStartingWith(run.log, prefix).empty(); }
  std::size_t Count(const std::string& prefix) const { return LinesStartingWith(run.log, prefix).size(); }
};

constexpr int kSafetyEnd = 400;

AppRun RunHeadless(CRunTree& tree, const CShotFolder& shots, const std::string& script,
                   const std::vector<std::pair<std::string, int>>& frames, std::map<std::string, std::string> environment = {}) {
  return {StartHeadless(tree, shots, script, frames, std::move(environment), kSafetyEnd)};
}

// The frame the fixture's process last ran in, from its shutdown line; -1 without one.
long LastFrame(const LauncherRun& run) {
  const std::vector<std::string> lines = LinesStartingWith(run.log, "fixture shut down in frame ");
  return lines.empty() ? -1 : std::stol(lines.back().substr(std::string("fixture shut down in frame ").size()));
}

// The view's places in the scheduler as the fixture logged them ("awake", "asleep"), from the first
// time the host added it: a view the host never added is "unscheduled" until then.
std::vector<std::string> ScheduleOf(const LauncherRun& run, const std::string& view) {
  std::vector<std::string> states;
  const std::string prefix = "view " + view + " ";
  for (const std::string& line : LinesStartingWith(run.log, prefix)) {
    const std::string state = line.substr(prefix.size(), line.find(" in frame") - prefix.size());
    if (!(states.empty() && state == "unscheduled")) states.push_back(state);
  }
  return states;
}

// A clean end by the user's hand: exit code 0, "ShutDownApp" heard once, well before the safety end.
void ExpectEndedByTheUser(const LauncherRun& run) {
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, "heard ShutDownApp"), SizeIs(1)) << LogText(run);
  const long last = LastFrame(run);
  EXPECT_GT(last, 0);
  EXPECT_LT(last, kSafetyEnd - 20) << "the program ran on after the user ended it";
}

// ---------------------------------------------------------------------------------------------------
// At 1280 x 1024, asked by the run tree's start-up script for this program, the layout fills the
// window: the same points, scaled.
TEST(AppRun, AtTheSizeTheStartUpScriptAsksTheLayoutFillsTheWindow) {
  CShotFolder shots;
  CRunTree tree({});
  PrepareAppTree(tree, false);
  tree.WriteFile("Dat/Scripts/StartUp.mirevo++.qxs",
                 "rm(RenderSystem.iWidth)\nCreateProperty(int32, RenderSystem.iWidth, 1280)\n"
                 "rm(RenderSystem.iHeight)\nCreateProperty(int32, RenderSystem.iHeight, 1024)\n");
  const fs::path shot = shots.File("Scaled1280x1024");
  const LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"},
                                      {"VARNOTH_RENDER", "egl"},
                                      {"VARNOTH_FRAME_MS", "20"},
                                      {"VARNOTH_SCREENSHOT", "12:" + shot.string()},
                                      {"VARNOTH_EXIT_AFTER_FRAMES", "40"}});
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  ExpectMainWindow(CScreenshot(shot), 1280, 1024);
}

// A user's run by the input script: Make-up shows the make-up view and puts the garment viewport to
// sleep, Garment brings it back; a click in the garment view records the fixture's action, which
// changes the view's colour; Undo restores it and Redo changes it again; then the program ends by
// Quit or by the window's close box, cleanly.
struct CEnding {
  const char* name;
  std::string (*command)(int frame);
};
void PrintTo(const CEnding& ending, std::ostream* out) { *out << ending.name; }
class AppRunUser : public ::testing::TestWithParam<CEnding> {};

TEST_P(AppRunUser, SwitchesModesRecordsUndoesAndRedoesThenEndsCleanly) {
  CShotFolder shots;
  CRunTree tree({});
  PrepareAppTree(tree, true);
  const CPoint centre = Centre(kMainView);
  const std::string script = Click(10, Centre(kModeMakeUp.box)) + Click(30, Centre(kModeGarment.box)) + Click(50, centre) +
                             Move(56, {150, 500}) + Click(70, Centre(kUndo.box)) + Click(90, Centre(kRedo.box)) +
                             GetParam().command(110);
  const AppRun app = RunHeadless(tree, shots, script,
                                 {{"Garment", 8}, {"MakeUp", 24}, {"GarmentAgain", 44}, {"Clicked", 64}, {"Undone", 84}, {"Redone", 104}});
  const LauncherRun& run = app.run;
  ASSERT_TRUE(app.Has("fixture ready")) << LogText(run);

  const CRgb garment = ClearColourOf(kGarmentView);
  const CRgb makeUp = ClearColourOf(kMakeUpView);
  const struct {
    const char* shot;
    CRgb centre;
  } steps[] = {{"Garment", garment}, {"MakeUp", makeUp}, {"GarmentAgain", garment},
               {"Clicked", kClicked}, {"Undone", garment}, {"Redone", kClicked}};
  for (const auto& step : steps) {
    const CScreenshot image(shots.File(step.shot));
    ASSERT_EQ(image.Width(), kBaseWidth) << "no shot " << step.shot << "\n" << LogText(run);
    EXPECT_TRUE(Near(At(image, centre.x, centre.y), step.centre)) << step.shot << ": " << At(image, centre.x, centre.y) << ", not " << step.centre;
    EXPECT_TRUE(Near(At(image, kColumnPoint.x, kColumnPoint.y), kFrame)) << step.shot << ": the left column";
  }
  // The host slept the garment viewport in make-up mode and woke it again; the make-up viewport the
  // other way round.
  EXPECT_THAT(ScheduleOf(run, kGarmentView), ElementsAre("awake", "asleep", "awake")) << LogText(run);
  EXPECT_THAT(ScheduleOf(run, kMakeUpView), ElementsAre("awake", "asleep")) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, "action "), ElementsAre("action recorded", "action undone", "action redone"));
  ExpectEndedByTheUser(run);
}

INSTANTIATE_TEST_SUITE_P(Endings, AppRunUser,
                         ::testing::Values(CEnding{"Quit", [](int frame) { return Click(frame, Centre(kQuit.box)); }},
                                           CEnding{"CloseBox", [](int frame) { return Line(frame, "close"); }}),
                         [](const ::testing::TestParamInfo<CEnding>& info) { return std::string(info.param.name); });

// The GUI road beside a main view: the shipped viewport panel in the left column shows its
// container's colour while the garment view keeps its own; its viewport is no process (the
// scheduler lists the two main viewports only); a click in the container reaches that viewport once
// and the main view not at all.
TEST(AppRun, AViewportPanelInTheLeftColumnTakesItsClicksBesideTheGarmentView) {
  CShotFolder shots;
  CRunTree tree({});
  PrepareAppTree(tree, true);
  const CPoint container = Centre(kContainerInColumn);
  const AppRun app = RunHeadless(tree, shots, Click(16, container) + Move(20, {150, 700}) + Click(40, Centre(kQuit.box)),
                                 {{"Panel", 12}}, {{kViewportPanelSetting, "1"}});
  const LauncherRun& run = app.run;
  ASSERT_TRUE(app.Has("fixture ready")) << LogText(run);

  const CScreenshot image(shots.File("Panel"));
  ASSERT_EQ(image.Width(), kBaseWidth) << LogText(run);
  const CRgb containerClear = Byte(0.1f, 0.15f, 0.2f);
  for (const CPoint p : {container, CPoint{kContainerInColumn.x + 3, kContainerInColumn.y + 3},
                         CPoint{kContainerInColumn.x + kContainerInColumn.width - 4, kContainerInColumn.y + kContainerInColumn.height - 4}}) {
    EXPECT_TRUE(Near(At(image, p.x, p.y), containerClear)) << "container at (" << p.x << ", " << p.y << "): " << At(image, p.x, p.y);
  }
  const CPoint centre = Centre(kMainView);
  EXPECT_TRUE(Near(At(image, centre.x, centre.y), ClearColourOf(kGarmentView))) << "garment view: " << At(image, centre.x, centre.y);
  EXPECT_TRUE(Near(At(image, kViewCorner.x, kViewCorner.y), ClearColourOf(kGarmentView))) << "garment view's corner";

  const std::vector<std::string> scheduled = LinesStartingWith(run.log, "scheduled viewports");
  EXPECT_THAT(scheduled, Contains(StartsWith("scheduled viewports GarmentView in frame "))) << LogText(run);
  for (const std::string& line : scheduled) {
    EXPECT_THAT(line, ::testing::MatchesRegex("scheduled viewports( GarmentView| MakeUpView)* in frame [0-9]+"))
        << "no other viewport is a process";
  }
  EXPECT_THAT(LinesStartingWith(run.log, "view PanelView "), ElementsAre(StartsWith("view PanelView unscheduled")));
  EXPECT_THAT(LinesStartingWith(run.log, "notified PanelView VLeftDown"), SizeIs(1)) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, "notified GarmentView"), IsEmpty());
  EXPECT_THAT(LinesStartingWith(run.log, "event GarmentView"), IsEmpty());
  EXPECT_THAT(LinesStartingWith(run.log, "action "), IsEmpty()) << "the garment view heard no click";
  ExpectEndedByTheUser(run);
}

// ---------------------------------------------------------------------------------------------------
// Bad input.

// Without "Dat/Scripts/Input.qxs" the root's start fails with Core's error, which names the file;
// no application comes up and the program ends by itself with 1, as after any fatal error.
TEST(AppRun, AMissingInputScriptIsCoresFatalError) {
  CShotFolder shots;
  CRunTree tree({});
  PrepareAppTree(tree, true);
  fs::remove(tree.Folder() / "Dat/Scripts/Input.qxs");
  const AppRun app = RunHeadless(tree, shots, "", {});
  EXPECT_EQ(app.run.exitCode, 1) << LogText(app.run);
  EXPECT_NE(app.run.errorOutput.find("Can't ExecScript(\"Dat/Scripts/Input.qxs\"). File not found"), std::string::npos)
      << app.run.errorOutput;
  EXPECT_FALSE(app.Has("fixture ready")) << "no application without the root";
  EXPECT_FALSE(app.Has("heard ShutDownApp"));
}

// An image with load errors: no globals, nothing evaluated (no application, no action manager), yet
// the program runs its frames with the input process, the tools kernel and the cursor.
TEST(AppRun, AnImageWithLoadErrorsLeavesTheProgramRunningWithoutTheApplication) {
  CShotFolder shots;
  CRunTree tree({});
  PrepareAppTree(tree, true);
  tree.WriteFile("Dat/Scripts/App/Tessamor.image.xml", "<Image>\n  <Class name=\"Tessamor\" classSide=\"Mirevo::App::NoSuchClass\"/>\n</Image>\n");
  const fs::path shot = shots.File("LoadErrors");
  const AppRun app = RunHeadless(tree, shots, Move(3, {500, 400}), {},
                                 {{"VARNOTH_SCREENSHOT", "12:" + shot.string()}, {"VARNOTH_EXIT_AFTER_FRAMES", "30"}});
  const LauncherRun& run = app.run;
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(run.log, Contains(StartsWith("published Mirevo.version Mirevo.rootProcess Mirevo.Tools.mirevoToolsKernel Script.script; globals in frame ")))
      << LogText(run);
  EXPECT_FALSE(app.Has("fixture ready")) << "no views without the application";
  const std::vector<std::string> processes = LinesStartingWith(run.log, "processes ");
  ASSERT_FALSE(processes.empty());
  EXPECT_NE(processes.back().find("CRootProcess"), std::string::npos) << processes.back();
  EXPECT_NE(processes.back().find("Input"), std::string::npos) << "the input process: " << processes.back();
  const CScreenshot image(shot);
  ASSERT_EQ(image.Width(), kBaseWidth) << LogText(run);
  EXPECT_TRUE(Near(At(image, kColumnPoint.x, kColumnPoint.y), kFrame)) << "frames are cleared";
  EXPECT_EQ(At(image, 500, 400), (CRgb{0, 0, 0})) << "the arrow's tip at the pointer";
  EXPECT_EQ(At(image, 502, 408), (CRgb{255, 255, 255})) << "inside the arrow's head";
}

// ---------------------------------------------------------------------------------------------------
// A damaged installation: one file of the run tree missing or damaged. What the application cannot
// start without ends the program with 1 and a message naming the file (and its line, where the file
// is there but damaged); a script image that does not load leaves the program running without the
// application, and one line names the file and the reason on standard error and in the console's log.

std::string ReadShipped(const std::string& file) {
  std::ifstream in(fs::path(DATA_DIR) / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line (from 1) of the shipped file where `text` first stands; 0 when it does not.
int LineOf(const std::string& file, const std::string& text) {
  const std::string content = ReadShipped(file);
  const std::size_t at = content.find(text);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The shipped file with its first `text` replaced, as a hand edit gone wrong leaves it.
std::function<void(CRunTree&)> Replacing(std::string file, std::string text, std::string by) {
  return [=](CRunTree& tree) {
    std::string content = ReadShipped(file);
    content.replace(content.find(text), text.size(), by);
    tree.WriteFile(file, content);
  };
}
// The shipped file cut short after `lines` lines, as an interrupted copy leaves it.
std::function<void(CRunTree&)> CutAfter(std::string file, int lines) {
  return [=](CRunTree& tree) {
    std::istringstream in(ReadShipped(file));
    std::string content;
    std::string line;
    for (int n = 0; n < lines && std::getline(in, line); ++n) content += line + "\n";
    tree.WriteFile(file, content);
  };
}
std::function<void(CRunTree&)> Removing(std::string file) {
  return [=](CRunTree& tree) { fs::remove(tree.Folder() / file); };
}

constexpr char kWindowManagerFile[] = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";
constexpr char kGUISolid[] = "Dat/Shaders/GUISolid.fx";
constexpr char kTextEffect[] = "Dat/Shaders/Text.fx";
constexpr char kStubs[] = "Dat/Scripts/App/Stubs.xml";
constexpr char kImage[] = "Dat/Scripts/App/Tessamor.image.xml";
constexpr char kTopBar[] = "Dat/GUI/Grobs/Instances/App/TopBar.Grob.qxx";
constexpr char kGarmentViewFile[] = "Dat/GUI/Grobs/Instances/App/GarmentView.Grob.qxx";
constexpr char kRootPlugin[] = "Mirevo++.Root";
constexpr char kNoImage[] = "The script image did not load, the application does not start: ";
constexpr char kNoApplication[] = "The application did not start: ";

struct CDamagedTree {
  const char* name;
  std::function<void(CRunTree&)> damage;
  const char* withoutPlugin;  // a plug-in left out of Mirevo++/, or null
  int exitCode;
  // What the message says, in this order: for a fatal start the failure's notice on standard error,
  // for an image that did not load its one line.
  std::vector<std::string> says;
};
void PrintTo(const CDamagedTree& row, std::ostream* out) { *out << row.name; }

// "<file>(<line>)", as effect errors name their place.
std::string PlaceIn(const char* file, const std::string& text) {
  return std::string(file) + "(" + std::to_string(LineOf(file, text)) + ")";
}

const CDamagedTree kDamagedTrees[] = {
    {"NoWindowManagerFile", Removing(kWindowManagerFile), nullptr, 1,
     {kNoApplication, kWindowManagerFile + std::string(": file not found")}},
    {"GUISolidEffectDamaged", Replacing(kGUISolid, "CullMode = None;", "CullMode = Sideways;"), nullptr, 1,
     {kNoApplication, kWindowManagerFile, PlaceIn(kGUISolid, "CullMode = None;") + ": CullMode takes one of"}},
    {"TextEffectDamaged", Replacing(kTextEffect, "AlphaFunc = Greater;", "AlphaFunc = Greatest;"), nullptr, 1,
     {kNoApplication, kWindowManagerFile, PlaceIn(kTextEffect, "AlphaFunc = Greater;") + ": AlphaFunc takes one of"}},
    {"NoStubs", Removing(kStubs), nullptr, 0, {kNoImage + std::string(kStubs) + ": file not found"}},
    // The parser meets the end of the text on the line after the last one kept.
    {"ImageCutShort", CutAfter(kImage, 2), nullptr, 0,
     {kNoImage + std::string(kImage) + ":3:1: Error reading end tag."}},
    {"NoTopBarPanelFile", Removing(kTopBar), nullptr, 1, {kNoApplication, kTopBar + std::string(": file not found")}},
    // The tag left open is seen where the next one starts.
    {"GarmentViewPanelDamaged", Replacing(kGarmentViewFile, "v=\"true\"/>", "v=\"true\""), nullptr, 1,
     {kNoApplication, std::string(kGarmentViewFile) + ":" +
                          std::to_string(LineOf(kGarmentViewFile, "v=\"true\"/>") + 1) + ": malformed XML"}},
    {"NoRootPlugin", nullptr, kRootPlugin, 1,
     {"Mirevo++ can not launch", "The root process Mirevo::CRootProcess (class 184754) is not registered: "
                                 "Mirevo++/Mirevo++.Root.so is missing or did not load."}},
};

class AppRunDamagedTree : public ::testing::TestWithParam<CDamagedTree> {};

// The parts in the text, in this order.
void ExpectSays(const std::string& text, const std::vector<std::string>& parts) {
  std::size_t from = 0;
  for (const std::string& part : parts) {
    const std::size_t at = text.find(part, from);
    ASSERT_NE(at, std::string::npos) << "\"" << part << "\" missing in\n" << text;
    from = at + part.size();
  }
}

std::vector<std::string> LinesHolding(const std::string& text, const std::string& part) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_P(AppRunDamagedTree, EndsOrRunsOnAsTheFileDecidesAndSaysWhich) {
  const CDamagedTree& row = GetParam();
  CShotFolder shots;
  CRunTree tree({});
  std::vector<std::string> plugins = ShippedPlugins();
  if (row.withoutPlugin != nullptr) std::erase(plugins, std::string(row.withoutPlugin));
  tree.AddProductPlugins(plugins);
  tree.AddStandIns(APP_FIXTURE_DIR, {kFixtureModule});
  tree.CopyFromBuiltRunTree("Dat");
  if (row.damage) row.damage(tree);
  const AppRun app = RunHeadless(tree, shots, "", {}, {{"VARNOTH_EXIT_AFTER_FRAMES", "30"}});
  const LauncherRun& run = app.run;

  EXPECT_EQ(run.exitCode, row.exitCode) << LogText(run);
  EXPECT_EQ(run.errorOutput.find("Access Violation"), std::string::npos) << run.errorOutput;
  EXPECT_FALSE(app.Has("fixture ready")) << "no application";
  if (row.exitCode != 0) {
    ExpectSays(run.errorOutput, row.says);
    return;
  }
  // One line, on standard error and in the console's log; the frames go on.
  const std::vector<std::string> told = LinesHolding(run.errorOutput, kNoImage);
  ASSERT_THAT(told, SizeIs(1)) << run.errorOutput;
  ExpectSays(told.front(), row.says);
  EXPECT_THAT(LinesStartingWith(run.log, "CONSOLE [Mirevo] " + told.front()), SizeIs(1)) << LogText(run);
  EXPECT_THAT(run.log, Contains(StartsWith("processes "))) << LogText(run);
}

INSTANTIATE_TEST_SUITE_P(Files, AppRunDamagedTree, ::testing::ValuesIn(kDamagedTrees),
                         [](const ::testing::TestParamInfo<CDamagedTree>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// On a desktop.
class AppRunDesktop : public CDesktopTest {
protected:
  std::uint64_t MainWindow() {
    const std::uint64_t window = x.WaitForWindow(kTitle);
    if (window == 0) ADD_FAILURE() << "no window titled " << kTitle;
    return window;
  }
};

// `make run`: build/run's own program in its own folder, nothing added. The window carries the
// application's title; the frame saved shows the main window in garment mode. Closing the window
// ends the program with 0.
TEST_F(AppRunDesktop, MakeRunShowsTheMainWindow) {
  CShotFolder shots;
  CRunTree tree({});  // for its log and error files only: the program runs in build/run
  const fs::path shot = shots.File("MakeRun");
  LauncherRun run;
  std::thread program([&] {
    run = tree.StartFrom(RUN_DIR, fs::path(RUN_DIR) / "mirevo++", {{"VARNOTH_FRAME_MS", "20"}, {"VARNOTH_SCREENSHOT", "12:" + shot.string()}});
  });
  // The frame is saved once drawn; a file still being written does not read yet. The window is
  // looked for once the program runs its frames: a loaded machine may take long to start it.
  const bool saved = WaitForLog(tree, [&](const std::vector<std::string>&) { return CScreenshot(shot).Width() > 0; });
  const std::uint64_t window = MainWindow();
  if (window != 0) x.RequestClose(window);
  program.join();
  ASSERT_TRUE(saved) << "no screenshot\n" << run.errorOutput;
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_EQ(x.FindWindow(kTitle), 0u) << "the window is gone";
  ExpectMainWindow(CScreenshot(shot), kBaseWidth, kBaseHeight);
}

// The real road, once: XTest's pointer and keys on the running program with the fixture. Make-up and
// Garment, a click with Undo and Redo; F12 shows the console on the display, where "(Tessamor
// current)." typed into the script tab and executed answers "--> Execution Ok <--"; its close box
// hides it; Quit ends the program.
class AppRunDesktopUser : public AppRunDesktop {
protected:
  AppRunDesktopUser() : tree({}) {}

  void Mark() { mark = tree.Log().size(); }
  std::string Await(const std::string& prefix) {
    const std::string line = WaitForLineStartingWith(tree, prefix, mark);
    if (line.empty()) {
      const std::vector<std::string> log = tree.Log();
      std::string since;
      for (std::size_t at = std::min(mark, log.size()); at < log.size(); ++at) since += "\n  " + log[at];
      ADD_FAILURE() << "no line \"" << prefix << "\" after line " << mark << " (keyboard focus on \""
                    << x.TitleOf(x.FocusedWindow()) << "\"); the log since:" << since;
    }
    return line;
  }
  void ClickIn(std::uint64_t target, CPoint p) {
    Mark();
    x.MovePointer(target, p.x, p.y);
    x.PressButton(1);
    x.ReleaseButton(1);
  }
  // Printable ASCII on a US keyboard, with Shift where the character needs it.
  void Type(const std::string& text) {
    static const std::map<char, std::pair<const char*, bool>> keys = {
        {'(', {"9", true}}, {')', {"0", true}}, {'.', {"period", false}}, {' ', {"space", false}}};
    for (char c : text) {
      std::string letter(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      auto key = keys.find(c);
      const bool shift = key != keys.end() ? key->second.second : std::isupper(static_cast<unsigned char>(c)) != 0;
      const std::string symbol = key != keys.end() ? key->second.first : letter;
      if (shift) x.PressKey("Shift_L");
      x.TapKey(symbol.c_str());
      if (shift) x.ReleaseKey("Shift_L");
    }
    x.Sync();
  }
  void SelectAll() {
    x.PressKey("Control_L");
    x.TapKey("a");
    x.ReleaseKey("Control_L");
    x.Sync();
  }
  // A place the fixture logged as "<prefix> at x y w h": its centre.
  CPoint LoggedCentre(const std::string& prefix) {
    const std::string line = WaitForLineStartingWith(tree, prefix + " at ");
    std::istringstream in(line.substr(prefix.size() + 4));
    int left = 0, top = 0, width = 0, height = 0;
    in >> left >> top >> width >> height;
    if (line.empty()) ADD_FAILURE() << "no place " << prefix;
    return {left + width / 2, top + height / 2};
  }

  CRunTree tree;
  std::size_t mark = 0;
};

TEST_F(AppRunDesktopUser, APersonSwitchesModesUndoesRedoesOpensTheConsoleAndQuits) {
  PrepareAppTree(tree, true);
  const int program = tree.Launch({{"VARNOTH_FRAME_MS", "20"}});
  ASSERT_FALSE(WaitForLineStartingWith(tree, "fixture ready").empty()) << ::testing::PrintToString(tree.Log());
  const std::uint64_t window = MainWindow();
  ASSERT_NE(window, 0u);
  x.Focus(window);

  ClickIn(window, Centre(kModeMakeUp.box));
  Await("view GarmentView asleep");
  ClickIn(window, Centre(kModeGarment.box));
  Await("view GarmentView awake");
  ClickIn(window, Centre(kMainView));
  Await("action recorded");
  Await("clear GarmentView");
  ClickIn(window, Centre(kUndo.box));
  Await("action undone");
  ClickIn(window, Centre(kRedo.box));
  Await("action redone");

  Mark();
  x.MovePointer(window, kColumnPoint.x, kColumnPoint.y);
  x.TapKey("F12");
  x.Sync();
  Await("console shown");
  const std::uint64_t console = x.WaitForWindow(kConsoleTitle);
  EXPECT_NE(console, 0u) << "the console's window is mapped";
  if (console != 0) {
    x.Focus(console);
    ClickIn(console, LoggedCentre("console script tab"));
    Await("console tab 1");
    ClickIn(console, LoggedCentre("console script input"));
    // The keys go where the focus is when they are typed.
    x.Focus(console);
    Await("console input has the keyboard");
    SelectAll();
    Type("(Tessamor current).");
    Await("console input (Tessamor current).");
    Mark();
    SelectAll();
    Await("console selection (Tessamor current).");
    ClickIn(console, LoggedCentre("console execute"));
    Await("console says --> Execution Ok <--");
    // Closed by its close box, as a person does before going back to the main window.
    Mark();
    x.RequestClose(console);
    Await("console hidden");
    x.Focus(window);
  }

  ClickIn(window, Centre(kQuit.box));
  const LauncherRun run = tree.Finish(program);
  EXPECT_EQ(run.exitCode, 0) << LogText(run);
  EXPECT_THAT(LinesStartingWith(run.log, "heard ShutDownApp"), SizeIs(1)) << LogText(run);
}

}  // namespace
