// The viewport's panels in the real program: a stand-in root loads the tools kernel from its shipped
// file as the application's root does, adds the GUI process and loads two panels under the window
// manager (tests/panel/PanelLayout.h): the shipped viewport panel, whose viewport takes the GUI's
// messages through its panel behaviours (the GUI road), and a main view panel whose viewport hears
// the window layer itself as a process (the viewport road). Each viewport shows the desk scene.
// Without a display the input script acts at known frames and a named frame is saved; on a desktop
// real pointer moves, presses and the wheel go through XTest, and each step waits on the 3D events
// the program logged for each viewport.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DeskLayout.h"
#include "DesktopRun.h"
#include "PanelLayout.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "ScreenshotImage.h"
#include "ViewEventLog.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::PanelTesting;
using Mirevo::PanelTesting::EventLine;
using Mirevo::SceneTesting::CFaceSample;
using Mirevo::SceneTesting::CImage;
using Mirevo::SceneTesting::CPixelRect;
using Mirevo::SceneTesting::CRgb;
using Mirevo::SceneTesting::FaceShown;
using Mirevo::SceneTesting::ImageOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string At(int x, int y) { return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

CRgb ColourOf(const Varnoth::Math::CPoint4f& colour) { return Mirevo::SceneTesting::RgbOf(Mirevo::DeskTesting::PackedOf(colour)); }
bool Near(const CRgb& a, const CRgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The face of the GUI's button at rest (tools/MakeGUITextures).
const CRgb kButtonFace{40, 80, 200};

// ---------------------------------------------------------------------------------------------------
// What a view must show of the desk scene: the torus pixel nearest to the view's centre, through the
// camera a new viewport has for its parent's scales.
CFaceSample TorusNearCentre(const CPixelRect& frame, float hScale, float vScale) {
  Mirevo::CViewportCamera camera;
  Mirevo::DeskTesting::AimAsNewViewport(camera, hScale, vScale);
  const auto torus = Mirevo::DeskTesting::Moved(Mirevo::DeskTesting::TorusMesh(),
                                                Mirevo::DeskTesting::WorldTransform(Mirevo::DeskTesting::Part::Torus));
  const CPlace centre = Centre(frame);
  const auto near = [&](int x, int y) { return std::abs(x - centre.x) <= 30 && std::abs(y - centre.y) <= 30; };
  std::vector<CFaceSample> samples = Mirevo::SceneTesting::SampleFaces(camera, frame, torus, 1, near);
  std::erase_if(samples, [](const CFaceSample& s) { return !s.face.has_value(); });
  if (samples.empty()) return {};
  return *std::min_element(samples.begin(), samples.end(), [&](const CFaceSample& a, const CFaceSample& b) {
    return std::hypot(a.x - centre.x, a.y - centre.y) < std::hypot(b.x - centre.x, b.y - centre.y);
  });
}

// ---------------------------------------------------------------------------------------------------
// The run tree: the launcher, the panel root, the viewport library, the shipped data it loads (the
// tools kernel and its folders, the GUI and the viewport panel, effects, textures) and the tests'
// data folder as "Dat/Test/<name>".
void PrepareTree(CRunTree& tree) {
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"ViewportPanelRoot"});
  tree.AddProductPlugins({"Viewport"});
  for (const char* data : {"Dat/Grobs", "Dat/GUI", "Dat/Shaders", "Dat/Textures"}) tree.CopyFromBuiltRunTree(data);
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(PANEL_DATA_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tree.WriteFile("Dat/Test/" + entry.path().filename().string(), text.str());
  }
}

struct PanelRun {
  LauncherRun run;
  CImage image;
};

// Without a display on the stepped clock: the script's lines run after the numbered drain; frame
// `shot` is saved, and the program ends some drains later.
PanelRun RunHeadless(const std::string& artefact, const std::string& script, int shot,
                     std::map<std::string, std::string> environment = {}) {
  CRunTree tree({});
  PrepareTree(tree);
  const std::filesystem::path file = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(file);
  tree.WriteFile("input.txt", script);
  environment.merge(std::map<std::string, std::string>{
      {"VARNOTH_VIDEO", "null"},
      {"VARNOTH_RENDER", "egl"},
      {"VARNOTH_FRAME_MS", "20"},
      {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
      {"VARNOTH_SCREENSHOT", std::to_string(shot) + ":" + file.string()},
      // A frame may take more than one drain of the pump: the end leaves room for the shot.
      {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(2 * shot + 10)}});
  PanelRun result;
  result.run = tree.Start(environment);
  if (std::filesystem::exists(file)) result.image = ImageOf(file);
  return result;
}

void ExpectRanWell(const PanelRun& run) {
  EXPECT_EQ(run.run.exitCode, 0) << run.run.errorOutput;
  EXPECT_THAT(run.run.log, Contains("tools kernel published"));
  EXPECT_THAT(run.run.log, Contains(StartsWith("frames run")));
  ASSERT_EQ(run.image.width, kWindowWidth) << "no screenshot of the frame's size; log:\n" << ::testing::PrintToString(run.run.log);
  ASSERT_EQ(run.image.height, kWindowHeight);
}

std::string Line(int frame, const std::string& command) { return std::to_string(frame) + " " + command + "\n"; }
std::string Move(int frame, int x, int y) { return Line(frame, "move " + std::to_string(x) + " " + std::to_string(y)); }

// The panel's places the program logged, without their frames.
std::vector<std::string> PanelPlaces(const std::vector<std::string>& log) {
  std::vector<std::string> places;
  for (const std::string& line : LinesStartingWith(log, "panel at ")) places.push_back(line.substr(0, line.find(" in frame")));
  return places;
}

// ---------------------------------------------------------------------------------------------------
// The shipped panel under the window manager: its view clears to the container's colour inside the
// container's rectangle and shows the torus at its projected centre; the buttons beside it wear the
// GUI's face and the frame colour lies between. Beside it the main view clears its own rectangle to
// its panel's colour and shows the scene through its own camera.
TEST(ViewportPanelRun, BothPanelsShowTheirViewsAndThePanelItsButtons) {
  const CFaceSample panelTorus = TorusNearCentre(kContainerRect, static_cast<float>(kContainerRect.width),
                                                 static_cast<float>(kContainerRect.height));
  const CFaceSample mainTorus = TorusNearCentre(kMainRect, kMainHScale, kMainVScale);
  ASSERT_TRUE(mainTorus.face.has_value());
  const PanelRun run = RunHeadless("ViewportPanelStill.png", Move(2, 1010, 390), 8);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  const CImage& image = run.image;

  const CRgb container = ColourOf(kContainerClear);
  const int left = kContainerRect.x + 3, top = kContainerRect.y + 3;
  const int right = kContainerRect.x + kContainerRect.width - 4, bottom = kContainerRect.y + kContainerRect.height - 4;
  for (const CPlace& p : {CPlace{left, top}, CPlace{right, top}, CPlace{left, bottom}, CPlace{right, bottom}}) {
    EXPECT_TRUE(Near(image.At(p.x, p.y), container, 1)) << "container " << At(p.x, p.y) << " " << image.At(p.x, p.y);
  }
  if (panelTorus.face.has_value()) {
    EXPECT_EQ(FaceShown(image, panelTorus.x, panelTorus.y), panelTorus.face) << "panel torus " << At(panelTorus.x, panelTorus.y);
  } else {
    const CPlace centre = Centre(kContainerRect);
    EXPECT_FALSE(Near(image.At(centre.x, centre.y), container, 8)) << "the torus at the view's centre";
  }
  const CPlace face{kButtonLeft + 3, kButtonTop + 3};
  EXPECT_TRUE(Near(image.At(face.x, face.y), kButtonFace, 8)) << "button face " << At(face.x, face.y) << " " << image.At(face.x, face.y);
  const CPlace between{kContainerRect.x + kContainerRect.width + 6, Centre(kContainerRect).y};
  EXPECT_TRUE(Near(image.At(between.x, between.y), ColourOf(kFrameColour), 1)) << "frame " << At(between.x, between.y);

  const CRgb mainClear = ColourOf(kMainClear);
  for (const CPlace& p : {CPlace{kMainRect.x + 2, kMainRect.y + 2}, CPlace{kMainRect.x + kMainRect.width - 3, kMainRect.y + kMainRect.height - 3},
                          CPlace{Centre(kMainRect).x, kMainRect.y + kMainRect.height - 20}}) {
    EXPECT_TRUE(Near(image.At(p.x, p.y), mainClear, 1)) << "main view " << At(p.x, p.y) << " " << image.At(p.x, p.y);
  }
  EXPECT_EQ(FaceShown(image, mainTorus.x, mainTorus.y), mainTorus.face) << "main torus " << At(mainTorus.x, mainTorus.y);
}

// A drag of the handle moves the panel by the pointer's steps: the container's colour shows at its
// new place and the panel's frame where the container was. A step that would take the panel one
// pixel past its x maximum (the window's width less the container's width and left) leaves it
// where it was; a step to the maximum itself moves it.
TEST(ViewportPanelRun, DraggingTheHandleMovesThePanelAndItsViewWithinTheLimits) {
  const CPlace grip{kHandleRect.x + 100, kHandleRect.y + 12};
  const std::string script = Move(3, grip.x, grip.y) + Line(4, "button down left") + Move(5, grip.x + 200, grip.y) + Line(8, "button up left");
  const PanelRun run = RunHeadless("ViewportPanelDragged.png", script, 7);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(PanelPlaces(run.run.log), ElementsAre("panel at 0.0 0.0", "panel at 200.0 0.0"));
  const CPlace moved{kContainerRect.x + 200 + kContainerRect.width - 10, Centre(kContainerRect).y};
  EXPECT_TRUE(Near(run.image.At(moved.x, moved.y), ColourOf(kContainerClear), 1)) << "container now " << At(moved.x, moved.y);
  const CPlace was{200 + 4, Centre(kContainerRect).y};  // in the old container, now the panel's left border
  EXPECT_TRUE(Near(run.image.At(was.x, was.y), ColourOf(kFrameColour), 1)) << "where it was " << At(was.x, was.y);

  const int xMax = kWindowWidth - kContainerRect.width - kContainerRect.x;
  // Each move steps the panel by the pointer's step: the second drag starts again from the grip.
  const std::string limits = Move(3, grip.x, grip.y) + Line(4, "button down left") + Move(5, grip.x + xMax + 1, grip.y) +
                             Line(6, "button up left") + Move(7, grip.x, grip.y) + Line(8, "button down left") +
                             Move(9, grip.x + xMax, grip.y) + Line(10, "button up left");
  const PanelRun limited = RunHeadless("ViewportPanelAtItsLimit.png", limits, 12);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(limited));
  EXPECT_THAT(PanelPlaces(limited.run.log), ElementsAre("panel at 0.0 0.0", "panel at " + std::to_string(xMax) + ".0 0.0"))
      << "the step past x max by one pixel is refused; a step to x max is taken";
}

// The tools kernel loaded as the application's root loads it is the one published, and its arrow is
// the cursor shown over the panel; over a pickable cube of the main view the viewport asks the
// kernel for the cross, which the render system draws at the pointer.
TEST(ViewportPanelRun, TheToolsKernelShowsTheArrowAndTheViewsAskItForTheCross) {
  const PanelRun arrow = RunHeadless("ViewportPanelArrow.png", Move(3, 300, 340), 6);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(arrow));
  EXPECT_EQ(arrow.image.At(300, 340), (CRgb{0, 0, 0})) << "the arrow's tip";
  EXPECT_EQ(arrow.image.At(302, 348), (CRgb{255, 255, 255})) << "inside the arrow's head";

  Mirevo::CViewportCamera camera;
  Mirevo::DeskTesting::AimAsNewViewport(camera, kMainHScale, kMainVScale);
  Varnoth::Math::CPoint2f screen;
  camera.GetProjectedPoint(Mirevo::DeskTesting::WorldTransform(Mirevo::DeskTesting::Part::LeftCube).translation, screen);
  const Varnoth::Math::CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(kMainRect, screen);
  const CPlace cube{static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
  const PanelRun cross = RunHeadless("ViewportPanelCross.png", Move(3, 700, 600) + Move(5, cube.x, cube.y), 8);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(cross));
  for (const CPlace& offset : {CPlace{0, 0}, CPlace{5, 0}, CPlace{-5, 0}, CPlace{0, 5}, CPlace{0, -5}}) {
    EXPECT_EQ(cross.image.At(cube.x + offset.x, cube.y + offset.y), (CRgb{255, 255, 255})) << "the cross " << At(offset.x, offset.y);
  }
}

// ---------------------------------------------------------------------------------------------------
// On a desktop: XTest's pointer through the window layer's "MouseMsg", the GUI and the viewports.
// Each action marks the log; the checks look at what came after it.
class ViewportPanelDesktop : public CRunTreeDesktopTest {
protected:
  bool Start(std::map<std::string, std::string> environment = {}) {
    PrepareTree(tree);
    environment.insert({"VARNOTH_FRAME_MS", "20"});
    launcher = tree.Launch(environment);
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kAside);
    return true;
  }

  void Press(int button) {
    Mark();
    x.PressButton(button);
  }
  void Release(int button) {
    Mark();
    x.ReleaseButton(button);
  }
  // The view's state line logged last.
  std::string LastState(const std::string& view) const {
    const std::vector<std::string> states = LinesStartingWith(tree.Log(), "state " + view + " ");
    return states.empty() ? "" : states.back();
  }

  static constexpr CPlace kAside{1010, 390};  // on no panel
};

// The numbers after `word` in a state line.
std::vector<float> Numbers(const std::string& line, const std::string& word, int count) {
  std::vector<float> numbers;
  std::istringstream in(line.substr(line.find(" " + word + " ") + word.size() + 2));
  for (float value = 0; count-- > 0 && in >> value;) numbers.push_back(value);
  return numbers;
}

// The GUI road, step by step: the panel's buttons set the view's modes, and drags, the wheel and the
// buttons of the mouse over the view become its 3D events.
TEST_F(ViewportPanelDesktop, TheGUIRoadTurnsTheMouseOverThePanelIntoTheViewsEvents) {
  ASSERT_TRUE(Start());
  const CPlace centre = Centre(kContainerRect);

  Click(PushButtonCentre(1));  // "PanelViewportBtnPan"
  Await("state PanelView mode 1 ");
  const std::vector<float> before = Numbers(LastState(kPanelView), "camera", 3);
  MoveTo(centre);
  Press(1);
  MoveTo({centre.x + 40, centre.y + 30});
  Release(1);
  Await(EventLine(kPanelView, "Fire", 4));
  const std::string panned = Await("state PanelView mode 1 ");
  EXPECT_NE(Numbers(panned, "camera", 3), before) << "a left drag in Pan moves the camera";
  EXPECT_EQ(Numbers(panned, "yaw", 1), std::vector<float>{0.0f});
  EXPECT_EQ(Numbers(panned, "pitch", 1), std::vector<float>{0.0f});

  Click(PushButtonCentre(0));  // "PanelViewportBtnOrbit"
  Await("state PanelView mode 0 ");
  MoveTo(centre);
  Press(2);
  MoveTo({centre.x + 30, centre.y - 20});
  Release(2);
  Await(EventLine(kPanelView, "Middle", 4));
  const std::string pitched = Await("state PanelView mode 0 ");
  EXPECT_EQ(Numbers(pitched, "yaw", 1), std::vector<float>{0.0f}) << "a middle drag turns the pitch only";
  EXPECT_NE(Numbers(pitched, "pitch", 1), std::vector<float>{0.0f});

  const float pitchBefore = Numbers(pitched, "pitch", 1).at(0);
  Mark();
  x.TurnWheel(1);
  const std::string wheel = Await(EventLine(kPanelView, "MouseWheel", 2));
  const std::string wheeled = Await("state PanelView mode 0 ");
  const float amount = Numbers(wheel, "position", 2).at(1);
  EXPECT_NEAR(std::abs(amount), 20.0f / static_cast<float>(kContainerRect.height), 1e-4) << "one notch over the view's height, times 20";
  EXPECT_NEAR(Numbers(wheeled, "pitch", 1).at(0), pitchBefore + amount, 1e-3) << "the wheel turns the pitch by its amount";

  Click(PushButtonCentre(2));  // "PanelViewportBtnCenter"
  const std::string framed = Await("state PanelView ");
  EXPECT_NE(framed.substr(framed.find(" camera ")), wheeled.substr(wheeled.find(" camera "))) << "the scene is framed";

  Click(CheckButtonCentre(0));  // "SelectViewportPanel"
  Await("state PanelView mode 4 ");

  MoveTo(centre);
  Press(1);
  Await(EventLine(kPanelView, "Fire", 1));
  Await("capture WindowManager");  // the GUI holds the mouse and hands it to the view
  Press(3);
  Await(EventLine(kPanelView, "Change", 1));
  const std::size_t rightDown = mark;
  Release(3);
  Await(EventLine(kPanelView, "Change", 4));
  Await("capture none");
  EXPECT_THAT(Since(rightDown, "event PanelView Fire"), IsEmpty()) << "the left button is still down";
  Release(1);
  Await(EventLine(kPanelView, "Fire", 4));
  End();
}

// With the window at 1280 x 1024 and the GUI scaled to it, a click in the container's centre is at
// the view's centre.
TEST_F(ViewportPanelDesktop, AClickInTheScaledContainersCentreIsAtTheViewsCentre) {
  ASSERT_TRUE(Start({{"VIEWPORT_PANEL_WINDOW", "1280x1024"}}));
  ASSERT_FALSE(WaitForLineStartingWith(tree, "resized to 1280x1024").empty());
  const CPlace centre = Centre(kContainerRect);
  const CPlace scaled{static_cast<int>(std::lround(centre.x * 1280.0 / kWindowWidth)),
                      static_cast<int>(std::lround(centre.y * 1024.0 / kWindowHeight))};
  Click(scaled);
  const std::vector<float> position = Numbers(Await(EventLine(kPanelView, "Fire", 1)), "position", 2);
  ASSERT_EQ(position.size(), 2u);
  EXPECT_NEAR(position[0], 0.0f, 0.01f);
  EXPECT_NEAR(position[1], 0.0f, 0.01f);
  End();
}

// Both roads side by side, with the main view's viewport above or below the GUI event manager in
// memory: the order of two listeners of equal priority would follow their addresses.
class ViewportPanelDesktopRoads : public ViewportPanelDesktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(ViewportPanelDesktopRoads, EachViewHearsItsOwnClicksAndKeepsTheDragsItBegan) {
  ASSERT_TRUE(Start({{"VIEWPORT_PANEL_PLACED", GetParam()}}));
  ASSERT_FALSE(WaitForLineStartingWith(tree, std::string("viewport placed ") + GetParam() + " the GUI").empty());
  const CPlace panel = Centre(kContainerRect);
  const CPlace main = {Centre(kMainRect).x, kMainRect.y + kMainRect.height - 30};

  // A click in each view reaches its own viewport once and the other not at all.
  for (const auto& [place, view, other] : {std::tuple{panel, kPanelView, kMainView}, std::tuple{main, kMainView, kPanelView}}) {
    MoveTo(place);
    const std::size_t from = mark;
    x.PressButton(1);
    x.ReleaseButton(1);
    Await(EventLine(view, "Fire", 4));
    const std::string me = std::string("event ") + view + " Fire";
    EXPECT_EQ(Since(from, me).size(), 2u) << view << ": one press and one release";
    EXPECT_EQ(Since(from, std::string("notified ") + view + " VLeftDown").size(), 1u) << view;
    EXPECT_THAT(Since(from, std::string("event ") + other), IsEmpty()) << other << " hears nothing of a click in " << view;
  }

  // A drag begun in either view and released over the other stays with the view that took the press.
  for (const auto& [from, to, view, other] :
       {std::tuple{panel, main, kPanelView, kMainView}, std::tuple{main, panel, kMainView, kPanelView}}) {
    MoveTo(from);
    const std::size_t start = mark;
    Press(1);
    Await(EventLine(view, "Fire", 1));
    MoveTo(to);
    Release(1);
    Await(EventLine(view, "Fire", 4));
    EXPECT_EQ(Since(start, std::string("notified ") + view + " VLeftUp").size(), 1u) << view;
    EXPECT_THAT(Since(start, std::string("event ") + other), IsEmpty()) << other << " hears nothing of a drag begun in " << view;
    EXPECT_THAT(Since(start, std::string("notified ") + other), IsEmpty());
  }

  // A click on a panel button beside the main view reaches the button and no viewport.
  Click(PushButtonCentre(0));  // "PanelViewportBtnOrbit"
  const std::size_t click = mark;
  Await("state PanelView mode 0 ");
  for (const char* heard : {"event PanelView Fire", "event MainView Fire", "notified "}) {
    EXPECT_THAT(Since(click, heard), IsEmpty()) << heard;
  }
  End();
}

INSTANTIATE_TEST_SUITE_P(ListenerPlaces, ViewportPanelDesktopRoads, ::testing::Values("above", "below"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Viewport") + (std::string(info.param) == "above" ? "Above" : "Below") + "TheGUI";
                         });

}  // namespace
