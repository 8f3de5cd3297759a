// The viewport in the real program: a stand-in root of a run tree of the test's own loads a
// viewport (or two side by side) from a grob file of the tests' data folder through the grob
// manager, adds it as a process, and builds under its scene root a face-coloured torus in a mesh
// buffer and two pickable cubes (tests/desk/). The test works out from the camera a new viewport
// has and the scene's transforms what each pixel must show. Without a display, the input script
// acts at known frames and a named frame is saved; on a desktop (a virtual X server) real pointer
// moves, presses and keys go through XTest, the window layer's "MouseMsg" and the viewport, and
// each step waits on what the program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BruteForceRay.h"
#include "DeskLayout.h"
#include "DeskLog.h"
#include "DesktopRun.h"
#include "Math/TransformOps.h"
#include "PickReport.h"
#include "PixelTruth.h"
#include "RunTree.h"
#include "ScreenshotImage.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::DeskTesting;
using Mirevo::PickingTesting::CPixel;
using Mirevo::SceneTesting::CFaceSample;
using Mirevo::SceneTesting::CImage;
using Mirevo::SceneTesting::CPixelRect;
using Mirevo::SceneTesting::CRgb;
using Mirevo::SceneTesting::FaceShown;
using Mirevo::SceneTesting::ImageOf;
using Mirevo::SceneTesting::RgbOf;
using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::StartsWith;

int Round(float value) { return static_cast<int>(std::lround(value)); }
std::string At(int x, int y) { return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// ---------------------------------------------------------------------------------------------------
// What the frame must show, from the camera every new viewport has and the scene turned by `yaw`.
class DeskTruth {
public:
  explicit DeskTruth(float yaw = 0, CPixelRect frame = ViewportPixels(), float hScale = kHScale)
      : m_frame(frame), m_torus(Moved(TorusMesh(), WorldTransform(Part::Torus, yaw))), m_yaw(yaw) {
    AimAsNewViewport(m_camera, hScale, kVScale);
  }

  CPixel PixelOf(const CPoint3f& world) const {
    CPoint2f screen;
    m_camera.GetProjectedPoint(world, screen);
    const CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(m_frame, screen);
    return {Round(pixel.x), Round(pixel.y)};
  }
  CPixel CentreOf(Part part) const { return PixelOf(WorldTransform(part, m_yaw).translation); }

  // The world ray through the pixel's centre.
  CRay RayAt(const CPixel& pixel) const {
    CRay ray;
    m_camera.CalcPixelRay(Mirevo::SceneTesting::ScreenOfPixel(m_frame, static_cast<float>(pixel.x), static_cast<float>(pixel.y)),
                          ray.origin, ray.direction);
    return ray;
  }

  // The torus pixel nearest to `place` where the rays around the pixel agree on the face.
  CFaceSample TorusSampleNear(const CPixel& place) const {
    const auto near = [&](int x, int y) { return std::abs(x - place.x) <= 40 && std::abs(y - place.y) <= 40; };
    std::vector<CFaceSample> samples = Mirevo::SceneTesting::SampleFaces(m_camera, m_frame, m_torus, 3, near);
    std::erase_if(samples, [](const CFaceSample& s) { return !s.face.has_value(); });
    if (samples.empty()) return {};
    return *std::min_element(samples.begin(), samples.end(), [&](const CFaceSample& a, const CFaceSample& b) {
      return std::hypot(a.x - place.x, a.y - place.y) < std::hypot(b.x - place.x, b.y - place.y);
    });
  }

private:
  CPixelRect m_frame;
  Mirevo::CViewportCamera m_camera;
  Mirevo::TestMeshes::CTestMesh m_torus;
  float m_yaw;
};

// Whether the ray meets the cube of `part` (in its node's frame when `world` is false).
bool RayMeetsCube(const CRay& ray, Part part, bool world) {
  const std::uint32_t colour = part == Part::LeftCube ? kLeftCubeColour : kRightCubeColour;
  Mirevo::TestMeshes::CTestMesh cube = CubeMesh(colour);
  if (world) cube = Moved(cube, WorldTransform(part));
  return Mirevo::TestMeshes::FirstHit(cube, ray.origin, ray.direction).has_value();
}

// ---------------------------------------------------------------------------------------------------
// Colours as the frame holds them.
bool Near(const CRgb& a, const CRgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
CRgb ColourOf(const Varnoth::Math::CPoint4f& colour) { return RgbOf(PackedOf(colour)); }
// `over` drawn with `alpha` (0..255) on `under`.
CRgb Blend(const CRgb& under, const CRgb& over, int alpha) {
  auto mix = [&](int u, int o) { return Round(static_cast<float>(u) + static_cast<float>(o - u) * static_cast<float>(alpha) / 255.0f); };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}
// Some pixel within one of `place` holds `colour`.
bool AroundHolds(const CImage& image, const CPixel& place, const CRgb& colour, int tolerance) {
  for (int y = place.y - 1; y <= place.y + 1; ++y) {
    for (int x = place.x - 1; x <= place.x + 1; ++x) {
      if (Near(image.At(x, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// The drawn cursors, white with a black rim: the arrow's tip (its hot spot) is rim and the texel
// two across and eight down is inside its head; the cross is white at its centre and along its
// arms, and leaves the diagonals clear.
const CRgb kBlack{0, 0, 0};
const CRgb kWhite{255, 255, 255};

void ExpectArrowAt(const CImage& image, const CPixel& pointer) {
  EXPECT_EQ(image.At(pointer.x, pointer.y), kBlack) << "the arrow's tip " << At(pointer.x, pointer.y);
  EXPECT_EQ(image.At(pointer.x + 2, pointer.y + 8), kWhite) << "inside the arrow's head";
}

void ExpectCrossAt(const CImage& image, const CPixel& pointer, const CRgb& under) {
  for (const CPixel& offset : {CPixel{0, 0}, CPixel{5, 0}, CPixel{-5, 0}, CPixel{0, 5}, CPixel{0, -5}}) {
    EXPECT_EQ(image.At(pointer.x + offset.x, pointer.y + offset.y), kWhite) << "the cross " << At(offset.x, offset.y);
  }
  for (const CPixel& offset : {CPixel{5, 5}, CPixel{-5, -5}}) {
    EXPECT_EQ(image.At(pointer.x + offset.x, pointer.y + offset.y), under) << "beside the cross " << At(offset.x, offset.y);
  }
}

// The zoom rectangle's fill and outline, as the navigation handler colours them.
const CRgb kFill{255, 34, 68};
constexpr int kFillAlpha = 32;
const CRgb kOutline{255, 170, 68};
constexpr int kOutlineAlpha = 160;

// ---------------------------------------------------------------------------------------------------
// The run tree: the launcher, the desk root, the viewport library, the effects and textures it
// loads, the fixtures as "Dat/Test/<name>" and the pixels the root is asked about.
void PrepareTree(CRunTree& tree, const std::vector<CPixel>& pixels = {}) {
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"ViewportDeskRoot"});
  tree.AddProductPlugins({"Viewport"});
  tree.CopyFromBuiltRunTree("Dat/Shaders");
  tree.CopyFromBuiltRunTree("Dat/Textures");
  tree.CopyFromBuiltRunTree("Dat/Grobs");  // the tools kernel and its factories
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(DESK_DATA_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tree.WriteFile("Dat/Test/" + entry.path().filename().string(), text.str());
  }
  tree.WriteFile(Mirevo::PickingTesting::kPixelsFile, Mirevo::PickingTesting::PixelsText(pixels));
}

struct DeskRun {
  LauncherRun run;
  CImage image;
};

// Without a display on the stepped clock: the script's lines run after the numbered drain; frame
// `shot` is saved, the root reports its pixels in that frame, and the program ends a few later.
DeskRun RunHeadless(const std::string& artefact, const std::string& script, int shot,
                    std::map<std::string, std::string> environment, const std::vector<CPixel>& pixels = {}) {
  CRunTree tree({});
  PrepareTree(tree, pixels);
  const std::filesystem::path file = std::filesystem::path(ARTEFACT_DIR) / artefact;
  std::filesystem::remove(file);
  tree.WriteFile("input.txt", script);
  environment.merge(std::map<std::string, std::string>{
      {"VARNOTH_VIDEO", "null"},
      {"VARNOTH_RENDER", "egl"},
      {"VARNOTH_FRAME_MS", "20"},
      {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
      {"VARNOTH_SCREENSHOT", std::to_string(shot) + ":" + file.string()},
      {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(shot + 8)},
      {"VIEWPORT_DESK_REPORT_AT", std::to_string(shot)}});
  DeskRun result;
  result.run = tree.Start(environment);
  if (std::filesystem::exists(file)) result.image = ImageOf(file);
  return result;
}

void ExpectRanWell(const DeskRun& run) {
  EXPECT_EQ(run.run.exitCode, 0) << run.run.errorOutput;
  EXPECT_THAT(run.run.log, Contains(StartsWith("frames run")));
  ASSERT_EQ(run.image.width, kWidth) << "no screenshot of the frame's size";
  ASSERT_EQ(run.image.height, kHeight);
}

// The face the root's collider logged for the pixel in the shot frame; none without a report.
std::optional<std::string> ReportedFace(const std::vector<std::string>& log, const CPixel& pixel) {
  const std::string prefix = "pixel " + std::to_string(pixel.x) + " " + std::to_string(pixel.y) + " face ";
  const std::vector<std::string> lines = LinesStartingWith(log, prefix);
  if (lines.empty()) return std::nullopt;
  return lines.front().substr(prefix.size(), lines.front().find(" in frame") - prefix.size());
}

std::size_t IndexOf(const std::vector<std::string>& log, const std::string& prefix) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].starts_with(prefix)) return i;
  }
  return log.size();
}

// ---------------------------------------------------------------------------------------------------
// A viewport loaded from its grob file clears its part to its parent's colour and draws the scene
// under its root through the camera it starts with: the torus's face at its projected centre, each
// cube's colour at its own.
TEST(ViewportDeskRun, TheLoadedViewportClearsToItsParentsColourAndDrawsItsScene) {
  const DeskTruth truth;
  const CFaceSample centre = truth.TorusSampleNear(truth.CentreOf(Part::Torus));
  ASSERT_TRUE(centre.face.has_value());
  const CPixel centrePixel{centre.x, centre.y};
  const DeskRun run = RunHeadless("ViewportDeskStill.png", "", 8, {}, {centrePixel});
  ExpectRanWell(run);
  EXPECT_THAT(run.run.log, Contains("viewport Viewport mode 4 rect 0 of 1 camera orthographic"));

  for (const CPixel& corner : {CPixel{1, 1}, CPixel{kWidth - 2, 1}, CPixel{1, kHeight - 2}, CPixel{kWidth - 2, kHeight - 2}}) {
    EXPECT_TRUE(Near(run.image.At(corner.x, corner.y), ColourOf(kSingleClear), 1)) << "corner " << At(corner.x, corner.y);
  }
  EXPECT_EQ(FaceShown(run.image, centre.x, centre.y), centre.face) << "torus centre " << At(centre.x, centre.y);
  EXPECT_EQ(ReportedFace(run.run.log, centrePixel), std::to_string(*centre.face)) << "the collider in the program";
  for (const auto& [part, colour] : {std::pair{Part::LeftCube, kLeftCubeColour}, std::pair{Part::RightCube, kRightCubeColour}}) {
    const CPixel cube = truth.CentreOf(part);
    EXPECT_EQ(run.image.At(cube.x, cube.y), RgbOf(colour)) << PartName(part) << " cube " << At(cube.x, cube.y);
  }
  EXPECT_THAT(LinesStartingWith(run.run.log, "Viewport selection"), ::testing::ElementsAre(StartsWith("Viewport selection none")));
}

// In Orbit mode a left drag turns the scene about the up axis by twice the dragged pixels over the
// window's width, in half turns: the face at the torus's centre is then the one a ray meets in the
// turned scene, in the frame and for the program's collider, and not the one it met before; the
// cubes have moved with the scene. A drag carried past the window's left edge goes on in small
// steps: the pointer's place there is negative.
struct OrbitDrag {
  const char* name;
  int from;
  int via;
  int to;
};

void PrintTo(const OrbitDrag& drag, std::ostream* out) { *out << drag.name; }

class ViewportDeskOrbit : public ::testing::TestWithParam<OrbitDrag> {};

TEST_P(ViewportDeskOrbit, ALeftDragInOrbitModeTurnsTheSceneByTheDraggedDistance) {
  const OrbitDrag drag = GetParam();
  const float yaw = 2.0f * static_cast<float>(drag.to - drag.from) / kWidth;
  const DeskTruth still, turned(yaw);
  const CFaceSample before = still.TorusSampleNear(still.CentreOf(Part::Torus));
  const CFaceSample after = turned.TorusSampleNear(turned.CentreOf(Part::Torus));
  ASSERT_TRUE(after.face.has_value());
  ASSERT_NE(turned.TorusSampleNear({before.x, before.y}).face, before.face) << "a turn that changes no face proves nothing";
  const std::string script = "4 move " + std::to_string(drag.from) + " 384\n5 button down left\n6 move " +
                             std::to_string(drag.via) + " 384\n7 move " + std::to_string(drag.to) +
                             " 384\n8 button up left\n";
  const DeskRun run = RunHeadless(std::string("ViewportDeskOrbit-") + drag.name + ".png", script, 12,
                                  {{"VIEWPORT_DESK_MODE", "0"}}, {{after.x, after.y}});
  ExpectRanWell(run);
  EXPECT_THAT(run.run.log, Contains("viewport Viewport mode 0 rect 0 of 1 camera orthographic"));
  if (drag.to >= 0) ExpectArrowAt(run.image, {drag.to, 384});
  EXPECT_EQ(FaceShown(run.image, after.x, after.y), after.face) << "torus centre " << At(after.x, after.y);
  EXPECT_EQ(ReportedFace(run.run.log, {after.x, after.y}), std::to_string(*after.face)) << "the collider in the program";
  for (const auto& [part, colour] : {std::pair{Part::LeftCube, kLeftCubeColour}, std::pair{Part::RightCube, kRightCubeColour}}) {
    const CPixel cube = turned.CentreOf(part);
    EXPECT_EQ(run.image.At(cube.x, cube.y), RgbOf(colour)) << PartName(part) << " cube " << At(cube.x, cube.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Drags, ViewportDeskOrbit,
                         ::testing::Values(OrbitDrag{"Right", 512, 560, 608}, OrbitDrag{"PastTheLeftEdge", 60, 20, -100}),
                         [](const ::testing::TestParamInfo<OrbitDrag>& info) { return std::string(info.param.name); });

// In Selection mode a drag begun on empty space shows the zoom rectangle from the press to the
// pointer: its fill blended over the clear colour inside, its outline on its edges. At the release
// the cube the rectangle covers is selected (focus mode 0) and the rectangle is gone.
TEST(ViewportDeskRun, ADragOnEmptySpaceShowsTheRectangleAndSelectsWhatItCovers) {
  const DeskTruth truth;
  const CPixel start{560, 560}, end{960, 740}, middle{(560 + 960) / 2, (560 + 740) / 2};
  const CPixel right = truth.CentreOf(Part::RightCube), left = truth.CentreOf(Part::LeftCube);
  ASSERT_TRUE(right.x > start.x && right.x < end.x && right.y > start.y && right.y < end.y) << "the rectangle covers the right cube";
  const std::string script = "4 move 560 560\n5 button down left\n6 move 700 650\n7 move 960 740\n16 button up left\n";
  const DeskRun run = RunHeadless("ViewportDeskRectangle.png", script, 12, {});
  ExpectRanWell(run);

  const CRgb clear = ColourOf(kSingleClear);
  const CRgb filled = Blend(clear, kFill, kFillAlpha);
  ASSERT_TRUE(Near(run.image.At(middle.x - 120, middle.y - 90 - 10), clear, 1)) << "above the rectangle";
  EXPECT_TRUE(Near(run.image.At(middle.x, middle.y), filled, 3))
      << "fill at the centre " << run.image.At(middle.x, middle.y);
  // The outline lies on the fill's edge: a line's pixels may fall on either side of it.
  for (const CPixel& edge : {CPixel{start.x, middle.y}, CPixel{end.x, middle.y}, CPixel{middle.x, start.y}, CPixel{middle.x, end.y}}) {
    EXPECT_TRUE(AroundHolds(run.image, edge, Blend(clear, kOutline, kOutlineAlpha), 3) ||
                AroundHolds(run.image, edge, Blend(filled, kOutline, kOutlineAlpha), 3))
        << "outline " << At(edge.x, edge.y) << " " << run.image.At(edge.x, edge.y);
  }
  EXPECT_EQ(run.image.At(left.x, left.y), RgbOf(kLeftCubeColour)) << "the left cube is outside the rectangle";

  const std::vector<std::string> log = run.run.log;
  const std::vector<std::string> selections = LinesStartingWith(log, "Viewport selection");
  EXPECT_THAT(selections, ::testing::ElementsAre(StartsWith("Viewport selection none"), StartsWith("Viewport selection right")));
  EXPECT_THAT(LinesStartingWith(log, "focus "), ::testing::ElementsAre("focus right mode 0"));
  EXPECT_THAT(LinesStartingWith(log, "low mouse"), IsEmpty()) << "the viewport takes every message inside it";
}

// In Selection mode a press on a cube selects it; a drag from there shows no rectangle, and at the
// release the selection is replaced by what the dragged rectangle covers.
TEST(ViewportDeskRun, ADragBegunOnACubeReplacesTheSelectionByWhatTheRectangleCovers) {
  const DeskTruth truth;
  const CPixel left = truth.CentreOf(Part::LeftCube), right = truth.CentreOf(Part::RightCube);
  const CPixel start{left.x + 50, left.y + 30}, end{right.x + 40, right.y + 80}, inside{right.x - 50, right.y - 100};
  const std::string script = "4 move " + std::to_string(start.x) + " " + std::to_string(start.y) +
                             "\n5 button down left\n6 move 600 500\n7 move " + std::to_string(end.x) + " " +
                             std::to_string(end.y) + "\n16 button up left\n";
  const DeskRun run = RunHeadless("ViewportDeskDragFromCube.png", script, 12, {});
  ExpectRanWell(run);
  ASSERT_EQ(run.image.At(start.x, start.y), RgbOf(kLeftCubeColour)) << "the press is on the left cube";
  EXPECT_TRUE(Near(run.image.At(inside.x, inside.y), ColourOf(kSingleClear), 1))
      << "no rectangle " << At(inside.x, inside.y) << " " << run.image.At(inside.x, inside.y);
  EXPECT_THAT(LinesStartingWith(run.run.log, "Viewport selection"),
              ::testing::ElementsAre(StartsWith("Viewport selection none"), StartsWith("Viewport selection left"),
                                     StartsWith("Viewport selection right")));
  EXPECT_THAT(LinesStartingWith(run.run.log, "focus "), ::testing::ElementsAre("focus left mode 0", "focus right mode 0"));
  EXPECT_THAT(LinesStartingWith(run.run.log, "lost "), ::testing::ElementsAre("lost left"));
}

// Hovering in Selection mode: over a pickable cube the viewport asks for the cross, which the
// render system draws centred on the pointer; over empty space for the arrow.
TEST(ViewportDeskRun, HoveringOverAPickableCubeDrawsTheCrossAtThePointer) {
  const DeskTruth truth;
  const CPixel cube = truth.CentreOf(Part::LeftCube);
  const std::string script = "4 move 100 700\n6 move " + std::to_string(cube.x) + " " + std::to_string(cube.y) + "\n";
  const DeskRun run = RunHeadless("ViewportDeskHover.png", script, 10, {});
  ExpectRanWell(run);
  ExpectCrossAt(run.image, cube, RgbOf(kLeftCubeColour));
  const std::vector<std::string> cursors = LinesStartingWith(run.run.log, "cursor ");
  ASSERT_FALSE(cursors.empty());
  EXPECT_THAT(cursors.back(), StartsWith("cursor CrossCursor"));
}

// Two viewports side by side, each in half of the window: each half clears to its own colour (the
// right one's parent names none: 0.6 grey). A drag begun in the left one and carried into the
// right one stays with the left one to its release, out of its rectangle; the right one hears the
// pointer only once the button is up.
TEST(ViewportDeskRun, TwoViewportsSideBySideKeepTheirColoursAndADragStaysWithTheOneItBeganIn) {
  const std::string script =
      "4 move 256 384\n5 button down left\n6 move 400 384\n7 move 700 384\n8 move 900 300\n9 button up left\n"
      "11 move 800 200\n";
  const DeskRun run = RunHeadless("ViewportDeskPair.png", script, 14, {{"VIEWPORT_DESK_FIXTURE", "pair"}});
  ExpectRanWell(run);
  const std::vector<std::string>& log = run.run.log;
  EXPECT_THAT(log, Contains("viewport LeftViewport mode 4 rect 0 of 2 camera orthographic"));
  EXPECT_THAT(log, Contains("viewport RightViewport mode 4 rect 1 of 2 camera orthographic"));

  for (const auto& [index, colour] : {std::pair{0, ColourOf(kLeftClear)}, std::pair{1, ColourOf(kDefaultClear)}}) {
    const CPixelRect half = ViewportPixels(index, 2);
    for (const CPixel& p : {CPixel{half.x + half.width / 2, half.height / 2}, CPixel{half.x + 1, 1}, CPixel{half.x + half.width - 2, half.height - 2}}) {
      EXPECT_TRUE(Near(run.image.At(p.x, p.y), colour, 1)) << "half " << index << " " << At(p.x, p.y) << " " << run.image.At(p.x, p.y);
    }
  }

  const std::vector<std::string> leftUps = LinesStartingWith(log, "notified LeftViewport VLeftUp");
  ASSERT_EQ(leftUps.size(), 1u);
  EXPECT_THAT(leftUps.front(), StartsWith("notified LeftViewport VLeftUp state 4 position 2.5156"))
      << "released at 900 of the left half's 512 pixels";
  EXPECT_EQ(LinesStartingWith(log, "notified LeftViewport VLeftDown").size(), 1u);
  EXPECT_GE(LinesStartingWith(log, "notified LeftViewport VMouseMove state 2").size(), 3u) << "the drag's moves, also outside";
  const std::size_t release = IndexOf(log, "notified LeftViewport VLeftUp");
  const std::size_t firstRight = IndexOf(log, "notified RightViewport");
  EXPECT_THAT(LinesStartingWith(log, "notified RightViewport VLeft"), IsEmpty());
  ASSERT_LT(firstRight, log.size()) << "the right viewport hears the pointer after the release";
  EXPECT_GT(firstRight, release);
  EXPECT_THAT(log[firstRight], StartsWith("notified RightViewport VMouseMove state 0"));
}

// The self-test inside the running program: found in its category, made by class id, asked for
// the test interface and run, it makes and lets go of two viewports: the counter moves on by two,
// their keys are gone, and the fixture's own viewport keeps its key.
TEST(ViewportDeskRun, TheSelfTestRunsInsideTheProgramAndLeavesNoKeyBehind) {
  const DeskRun run = RunHeadless("ViewportDeskSelfTest.png", "", 4, {{"VIEWPORT_DESK_SELFTEST", "1"}});
  ExpectRanWell(run);
  EXPECT_THAT(LinesStartingWith(run.run.log, "selftest"),
              ::testing::ElementsAre("selftest listed yes", "selftest Mirevo-Viewport ViewportTest passed",
                                     "selftest count 2 to 4", "selftest key Mirevo.Viewports.IViewport1 present",
                                     "selftest key Mirevo.Viewports.IViewport2 absent",
                                     "selftest key Mirevo.Viewports.IViewport3 absent"));
}

// ---------------------------------------------------------------------------------------------------
// On a desktop: the real road from an X event through the window layer's "MouseMsg" to the
// viewport. Each action marks the log; the checks look at what came after it.
class ViewportDesktop : public CRunTreeDesktopTest {
protected:

  // The program with its window found and given the focus, the pointer first put on empty space;
  // frame 3 is saved as `artefact`, shown once the root reports frame 4. The mouse messages carry the modifier keys
  // whichever window has the focus.
  bool Start(const std::string& artefact, const std::vector<CPixel>& pixels = {}) {
    PrepareTree(tree, pixels);
    shot = std::filesystem::path(ARTEFACT_DIR) / artefact;
    std::filesystem::remove(shot);
    launcher = tree.Launch({{"VARNOTH_FRAME_MS", "20"}, {"VARNOTH_SCREENSHOT", "3:" + shot.string()}, {"VIEWPORT_DESK_REPORT_AT", "4"}});
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kEmpty);
    return true;
  }

  static constexpr CPixel kEmpty{100, 700};
  std::filesystem::path shot;
};

// A click on a cube selects it (focus mode 0); its handler receives the press and the release with
// the ray in the cube's own frame, where it meets the cube; "VLeftDown" and "VLeftUp" carry the
// world ray, which meets the cube in the world; a "MouseMsg" listener below the viewport hears
// nothing. A Shift-click adds the other cube (mode 1); a click on empty space empties the selection.
TEST_F(ViewportDesktop, AClickSelectsTheCubeUnderThePointerShiftAddsAndEmptySpaceClears) {
  ASSERT_TRUE(Start("ViewportDesktopClicks.png"));
  const DeskTruth truth;
  const CPixel right = truth.CentreOf(Part::RightCube), left = truth.CentreOf(Part::LeftCube);

  Click(right);
  EXPECT_THAT(Await("Viewport selection"), StartsWith("Viewport selection right in frame "));
  EXPECT_EQ(Await("focus "), "focus right mode 0");
  for (const char* state : {"1", "4"}) {
    const std::optional<CRay> local = RayOf(Await(std::string("handled right Fire state ") + state));
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(RayMeetsCube(*local, Part::RightCube, false)) << "state " << state << " ray in the cube's frame";
  }
  for (const char* slot : {"VLeftDown state 1", "VLeftUp state 4"}) {
    const std::optional<CRay> world = RayOf(Await(std::string("notified Viewport ") + slot));
    ASSERT_TRUE(world.has_value());
    EXPECT_TRUE(RayMeetsCube(*world, Part::RightCube, true)) << slot << " world ray";
    EXPECT_FALSE(RayMeetsCube(*world, Part::LeftCube, true)) << slot << " world ray";
  }
  EXPECT_THAT(Since("low mouse"), IsEmpty());

  Mark();
  ASSERT_TRUE(x.PressKey("Shift_L"));
  Click(left);
  Await("Viewport selection right,left");
  x.ReleaseKey("Shift_L");
  EXPECT_THAT(Since("focus "), ::testing::ElementsAre("focus left mode 1"));
  EXPECT_THAT(Since("lost "), IsEmpty());

  Click(kEmpty);
  Await("Viewport selection none");
  EXPECT_THAT(Since("lost "), ::testing::UnorderedElementsAre("lost right", "lost left"));
  EXPECT_THAT(Since("low mouse"), IsEmpty());
  End();
}

// Hovering: the cross over a pickable cube, the arrow over empty space and over the torus, which
// is drawn but not pickable.
TEST_F(ViewportDesktop, HoveringShowsTheCrossOverAPickableObjectAndTheArrowElsewhere) {
  ASSERT_TRUE(Start("ViewportDesktopHover.png"));
  const DeskTruth truth;
  MoveTo(truth.CentreOf(Part::LeftCube));
  Await("cursor CrossCursor");
  MoveTo(kEmpty);
  Await("cursor ArrowCursor");
  MoveTo(truth.CentreOf(Part::RightCube));
  Await("cursor CrossCursor");
  MoveTo(truth.CentreOf(Part::Torus));
  Await("cursor ArrowCursor");
  End();
}

// A listener added with AddEventListener runs the collider over the torus with each press's ray:
// the face it gets is the face the frame shows under the pointer, and the one the ray meets.
TEST_F(ViewportDesktop, AListenerRunningTheColliderGetsTheFaceShownUnderThePointer) {
  const DeskTruth truth;
  const CFaceSample sample = truth.TorusSampleNear({300, 384});
  ASSERT_TRUE(sample.face.has_value());
  ASSERT_TRUE(Start("ViewportDesktopFire.png"));
  Click({sample.x, sample.y});
  const std::string fired = Await("fire face ");
  ASSERT_FALSE(WaitForLineStartingWith(tree, "reported in frame").empty()) << "the saved frame was not shown";
  End();
  const CImage image = ImageOf(shot);
  ASSERT_EQ(image.width, kWidth) << "no screenshot";
  // The saved frame may show the arrow cursor's tip at the pointer; the pixel just above it is on
  // the same face, as the sample's rays agree.
  const std::optional<std::size_t> shown = FaceShown(image, sample.x, sample.y - 1);
  ASSERT_TRUE(shown.has_value()) << At(sample.x, sample.y - 1);
  EXPECT_EQ(fired, "fire face " + std::to_string(*shown));
  EXPECT_EQ(shown, sample.face);
}

}  // namespace
