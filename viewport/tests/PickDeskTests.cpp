// Pickable objects in the real program: a stand-in root of a run tree of the test's own loads the
// desk's viewport from its grob file, adds it as a process and builds under its scene root either
// the face-coloured torus in a mesh buffer made pickable by a mesh sensitivity, or a line
// collection of section-like closed polylines, both by class id (tests/pickdesk/). The program logs
// the objects' notifications, the viewport's selection and, through the viewport's own camera,
// where the torus's centre, its watched vertices and the lines' points project. Without a display
// the input script acts at known frames and a named frame is saved; on a desktop (a virtual X
// server) real pointer moves, presses and keys go through XTest, and each step waits on what the
// program logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CurveDeskRun.h"
#include "DeskLayout.h"
#include "DesktopRun.h"
#include "Math/TransformOps.h"
#include "PickDeskLayout.h"
#include "PixelTruth.h"

namespace {

using namespace LauncherTesting;
using namespace Mirevo::CurveDeskTesting;
using namespace Mirevo::PickDeskTesting;
using Mirevo::SceneTesting::CFaceSample;
using Mirevo::SceneTesting::CImage;
using Mirevo::SceneTesting::FaceShown;
using Varnoth::Math::CPoint3f;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr char kRoot[] = "PickDeskRoot";
// Where the pointer goes before the shot: clear of the torus and of every line.
constexpr CPixelPoint kAway{1000, 740};
// Where nothing of either scene lies.
constexpr CPixelPoint kEmpty{512, 740};

using Settings = std::map<std::string, std::string>;

struct PickRun : ScriptedRun {
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(Log(), prefix); }
  std::vector<CPixelPoint> Shown(const std::string& what) const { return LastPixels(Log(), what); }
  // The pixel of `what` as logged in the first frame.
  CPixelPoint First(const std::string& what) const {
    const auto pixels = Mirevo::CurveDeskTesting::PixelsInFrame(Log(), what, 1);
    return pixels && !pixels->empty() ? pixels->front() : CPixelPoint{-1, -1};
  }
};

PickRun RunDesk(const std::string& artefact, const std::string& script, Settings settings) {
  return {RunScripted(kRoot, artefact, script + MoveLine(20, kAway), std::move(settings))};
}

bool CloseTo(const CPixelPoint& a, const CPixelPoint& b, int within = 2) {
  return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within;
}

std::string FaceText(std::optional<std::size_t> face) { return face ? std::to_string(*face) : "none"; }

// A press, moves along the way to `offset` from it in three steps, and the release.
std::string DragLines(int frame, const CPixelPoint& from, const CPixelPoint& offset) {
  return MoveLine(frame, from) + ButtonLine(frame + 1, true) + MoveLine(frame + 2, Offset(from, offset.x / 3, offset.y / 3)) +
         MoveLine(frame + 3, Offset(from, 2 * offset.x / 3, 2 * offset.y / 3)) + MoveLine(frame + 4, Offset(from, offset.x, offset.y)) +
         ButtonLine(frame + 5, false);
}

// ==== The torus as drawn ====
// Pixels well inside one face of the torus near a place, from the camera a new desk viewport has.
CFaceSample TorusSampleNear(const CPixelPoint& place) {
  Mirevo::CViewportCamera camera;
  Mirevo::DeskTesting::AimAsNewViewport(camera, Mirevo::DeskTesting::kHScale, Mirevo::DeskTesting::kVScale);
  const Mirevo::TestMeshes::CTestMesh torus =
      Mirevo::DeskTesting::Moved(Mirevo::DeskTesting::TorusMesh(), Mirevo::DeskTesting::WorldTransform(Mirevo::DeskTesting::Part::Torus));
  const auto near = [&](int x, int y) { return std::abs(x - place.x) <= 30 && std::abs(y - place.y) <= 30; };
  std::vector<CFaceSample> samples = Mirevo::SceneTesting::SampleFaces(camera, Mirevo::DeskTesting::ViewportPixels(), torus, 3, near);
  std::erase_if(samples, [](const CFaceSample& s) { return !s.face.has_value(); });
  if (samples.empty()) return {place.x, place.y, std::nullopt, 0};
  return *std::min_element(samples.begin(), samples.end(), [&](const CFaceSample& a, const CFaceSample& b) {
    return std::hypot(a.x - place.x, a.y - place.y) < std::hypot(b.x - place.x, b.y - place.y);
  });
}

CPixelPoint PixelOfSample(const CFaceSample& sample) { return {sample.x, sample.y}; }
// The torus's centre, and a place on the front of its left arm.
CPixelPoint TorusCentre() { return PixelOfWorld({0, 0, 0}); }
CPixelPoint LeftArm() { return PixelOfWorld({-1.0f, 0, 0}); }

// The face a "SelectFace" line names; -1 without one.
long SelectedFace(const std::string& line) {
  const std::size_t at = line.find("FaceSelected=");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 13));
}

// The box would be drawn in the vertex colour, opaque, one pixel wide.
void ExpectNoBoxAround(const CImage& image, const CPixelPoint& p, const std::string& what) {
  EXPECT_FALSE(AroundHolds(image, p, RgbOf(kVertexColour))) << what << " " << At(p) << ": " << image.At(p.x, p.y);
}

// ==== The mesh: picking faces ====
// A move over the torus sends nothing; a click sends "SelectFace" with "FaceSelected" set to the
// face the frame shows under the cursor, while the viewport's selection is still empty; then the
// hit joins the selection carrying "_HIT_FACE_" with the same face. Whole-object mode draws the
// mesh alone: where the box's top corners and its top edge would be, the frame shows the scene.
class PickDeskFaceRun : public ::testing::TestWithParam<CPixelPoint (*)()> {};

TEST_P(PickDeskFaceRun, AClickSelectsTheFaceShownUnderTheCursor) {
  const CFaceSample sample = TorusSampleNear(GetParam()());
  ASSERT_TRUE(sample.face.has_value());
  const CPixelPoint click = PixelOfSample(sample);
  const PickRun run = RunDesk("PickDeskFace_" + std::to_string(click.x) + ".png",
                              MoveLine(3, Offset(click, 4, 0)) + MoveLine(4, click) + ClickLines(6, click), {});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains("node holds object"));

  const std::optional<std::size_t> shown = FaceShown(run.image, click.x, click.y);
  EXPECT_EQ(shown, sample.face) << "the frame shows the face the camera meets " << At(click);
  EXPECT_THAT(run.Lines("notified "), ElementsAre("notified SelectFace FaceSelected=" + FaceText(shown) + " while selection none"))
      << "only the press sends it, before the hit joins the selection";
  EXPECT_THAT(run.Lines("selection "), ElementsAre(StartsWith("selection none"),
                                                   StartsWith("selection mesh _HIT_FACE_=" + FaceText(shown) + " in frame")));

  const std::vector<CPixelPoint> box = run.Shown("box");
  ASSERT_THAT(box, SizeIs(2));
  ExpectNoBoxAround(run.image, box[0], "the box's top left corner");
  ExpectNoBoxAround(run.image, box[1], "the box's top right corner");
  ExpectNoBoxAround(run.image, Midway(box[0], box[1]), "the box's top edge");
}

INSTANTIATE_TEST_SUITE_P(Mesh, PickDeskFaceRun, ::testing::Values(&TorusCentre, &LeftArm),
                         [](const ::testing::TestParamInfo<CPixelPoint (*)()>& info) {
                           return std::string(info.index == 0 ? "Centre" : "LeftArm");
                         });

// ==== The mesh: moving the node ====
// In edition mode 2, with the viewport in Move mode, a drag from the torus moves its node: with
// coordinate-reference mode 2 the node slides in the plane facing the reference's third axis, so
// the torus follows the cursor exactly; with mode 0 and direction modes 1 to 3 it moves along the
// reference frame's axis by the cursor's x change plus its y change (up counts positive); direction
// mode 7 only tells ("BeginDrag" naming the faces the press ray crossed, "ContinueDrag",
// "EndDrag"); edition mode 1 moves nothing and tells nothing of a drag.
struct DragCase {
  const char* name;
  Settings settings;
  int axis;  // 0: the cursor's own offset; -1: no move
  bool tellsDrag;
};

// The centre's move in pixels for a cursor offset: along the axis by the offset's right plus its up.
CPixelPoint ExpectedShift(const DragCase& c, const CPixelPoint& offset) {
  if (c.axis < 0) return {0, 0};
  if (c.axis == 0) return offset;
  const float s = static_cast<float>(offset.x - offset.y);
  const CPoint3f axis = ReferenceAxis(c.axis);
  return {static_cast<int>(std::lround(s * axis.x)), static_cast<int>(std::lround(-s * axis.y))};
}

class PickDeskDragRun : public ::testing::TestWithParam<DragCase> {};

TEST_P(PickDeskDragRun, ADragMovesTheNodeAsTheModesSay) {
  const DragCase& c = GetParam();
  const CFaceSample sample = TorusSampleNear(TorusCentre());
  ASSERT_TRUE(sample.face.has_value());
  const CPixelPoint press = PixelOfSample(sample);
  const CPixelPoint offset{60, -36};
  const PickRun run = RunDesk(std::string("PickDeskDrag_") + c.name + ".png", DragLines(3, press, offset), c.settings);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  const std::vector<std::string> told = run.Lines("notified ");
  ASSERT_THAT(told, Not(IsEmpty()));
  const long face = SelectedFace(told.front());
  EXPECT_EQ(face, static_cast<long>(*sample.face)) << told.front();
  if (c.tellsDrag) {
    ASSERT_THAT(told, SizeIs(::testing::Ge(4u)));
    // "BeginDrag 0=a 1=b ...": every face the press ray crossed, in the mesh's order, the pressed one among them.
    std::vector<std::string> crossed;
    std::string word;
    const std::string begin = told[1].substr(0, told[1].find(" while "));
    std::istringstream words(begin.substr(std::string("notified BeginDrag").size()));
    while (words >> word) crossed.push_back(word);
    EXPECT_THAT(told[1], StartsWith("notified BeginDrag 0="));
    ASSERT_THAT(crossed, SizeIs(::testing::Ge(2u))) << "into the tube and out of it: " << told[1];
    long previous = -1;
    bool pressedCrossed = false;
    for (std::size_t i = 0; i < crossed.size(); ++i) {
      EXPECT_THAT(crossed[i], StartsWith(std::to_string(i) + "=")) << told[1];
      const long crossedFace = std::stol(crossed[i].substr(crossed[i].find('=') + 1));
      EXPECT_GT(crossedFace, previous) << told[1];
      previous = crossedFace;
      pressedCrossed = pressedCrossed || crossedFace == face;
    }
    EXPECT_TRUE(pressedCrossed) << told[1];
    for (std::size_t i = 2; i + 1 < told.size(); ++i) EXPECT_THAT(told[i], StartsWith("notified ContinueDrag")) << i;
    EXPECT_THAT(told.back(), StartsWith("notified EndDrag"));
  } else {
    EXPECT_THAT(told, SizeIs(1)) << "a press only";
  }

  const CPixelPoint start = run.First("centre");
  EXPECT_EQ(start, TorusCentre());
  const std::vector<CPixelPoint> centre = run.Shown("centre");
  ASSERT_THAT(centre, SizeIs(1));
  const CPixelPoint expected = ExpectedShift(c, offset);
  const CPixelPoint shift{centre[0].x - start.x, centre[0].y - start.y};
  EXPECT_TRUE(CloseTo(shift, expected)) << "the centre moved by " << At(shift) << ", not " << At(expected);
  // The pressed face went with the node.
  const CPixelPoint carried = Offset(press, shift.x, shift.y);
  EXPECT_EQ(FaceShown(run.image, carried.x, carried.y), sample.face) << "the pressed face " << At(carried);
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, PickDeskDragRun,
    ::testing::Values(DragCase{"ReferenceModeTwoSlidesInThePlane", {{kEditionSetting, "2"}, {kCoordRefSetting, "2"}, {kDirectionSetting, "1"}}, 0, true},
                      DragCase{"AlongTheFirstAxis", {{kEditionSetting, "2"}, {kCoordRefSetting, "0"}, {kDirectionSetting, "1"}}, 1, true},
                      DragCase{"AlongTheSecondAxis", {{kEditionSetting, "2"}, {kCoordRefSetting, "0"}, {kDirectionSetting, "2"}}, 2, true},
                      DragCase{"AlongTheThirdAxis", {{kEditionSetting, "2"}, {kCoordRefSetting, "0"}, {kDirectionSetting, "3"}}, 3, true},
                      DragCase{"DirectionSevenOnlyTells", {{kEditionSetting, "2"}, {kCoordRefSetting, "0"}, {kDirectionSetting, "7"}}, -1, true},
                      DragCase{"EditionModeOneMovesNothing", {{kEditionSetting, "1"}}, -1, false}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// ==== The mesh: vertex mode ====
// The torus's vertices are drawn as sprites in the vertex colour over the mesh; a click or a
// rectangle selects them (red); with edition mode 2 and direction mode 9 a drag from a selected
// vertex moves the selection along the vertex normals by the cursor's x change plus its y change
// (up positive), and the mesh follows; a move whose changes cancel leaves them. The mesh buffer's
// vertex normal is the normalised sum of its faces' (b - a) x (c - a), which for the test meshes'
// winding points into the torus: the rightmost vertex goes left, into the tube, and the rim it
// leaves shows the clear colour.
const Settings kVertexDrag{{kVertexSetting, "1"}, {kEditionSetting, "2"}, {kDirectionSetting, "9"}};

struct VertexCase {
  const char* name;
  Settings settings;
  std::string (*script)(const CPixelPoint& right);
  bool rightSelected;
  int rightMove;  // across the screen, of the rightmost vertex
};

// " 7=7 ": how a point's index shows among the parameters of the points' selection report.
std::string PointParameter(std::uint32_t vertex) { return " " + std::to_string(vertex) + "=" + std::to_string(vertex) + " "; }

std::string NoScript(const CPixelPoint&) { return ""; }
std::string ClickRight(const CPixelPoint& right) { return ClickLines(3, right); }
// From above the torus to below it, around its right end only.
std::string RectangleAroundRight(const CPixelPoint& right) {
  return MoveLine(3, Offset(right, -42, -130)) + ButtonLine(4, true) + MoveLine(5, Offset(right, 0, 0)) +
         MoveLine(6, Offset(right, 48, 136)) + ButtonLine(7, false);
}
std::string DragRightUp(const CPixelPoint& right) { return DragLines(3, right, {45, -45}); }
std::string DragRightDown(const CPixelPoint& right) { return DragLines(3, right, {45, 45}); }

class PickDeskVertexRun : public ::testing::TestWithParam<VertexCase> {};

TEST_P(PickDeskVertexRun, VerticesAreShownSelectedAndDraggedAlongTheirNormals) {
  const VertexCase& c = GetParam();
  const std::vector<std::uint32_t> watched = WatchedVertices();
  const CPixelPoint right = PixelOfWorld(Varnoth::Math::TransformPoint(
      Mirevo::DeskTesting::WorldTransform(Mirevo::DeskTesting::Part::Torus), Mirevo::DeskTesting::TorusMesh().positions[watched[0]]));
  const PickRun run = RunDesk(std::string("PickDeskVertex_") + c.name + ".png", c.script(right), c.settings);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains(StartsWith("mesh modes: vertex 1")));

  ASSERT_EQ(run.First(VertexName(watched[0])), right);
  const std::vector<CPixelPoint> moved = run.Shown(VertexName(watched[0]));
  ASSERT_THAT(moved, SizeIs(1));
  EXPECT_TRUE(CloseTo(moved[0], Offset(right, c.rightMove, 0), 3)) << "the right vertex at " << At(moved[0]);
  if (c.rightMove == 0) {
    ExpectSprite(run.image, right, c.rightSelected ? kRed : RgbOf(kVertexColour), "the right vertex");
  } else {
    ExpectBackground(run.image, right, "the rim the vertex left");
    EXPECT_THAT(run.Lines("notified EndDrag"), SizeIs(1));
  }
  const std::vector<CPixelPoint> front = run.Shown(VertexName(watched[1]));
  ASSERT_THAT(front, SizeIs(1));
  ExpectSprite(run.image, front[0], RgbOf(kVertexColour), "the vertex nearest the eye, never selected");

  // Vertex mode draws the mesh and its points; the box stays hidden, also once a press has given
  // the object the focus.
  const std::vector<CPixelPoint> box = run.Shown("box");
  ASSERT_THAT(box, SizeIs(2));
  ExpectNoBoxAround(run.image, Midway(box[0], box[1]), "the box's top edge");

  // The points' own selection report reaches the object's listeners.
  const std::vector<std::string> selections = run.Lines("notified SelectPoint");
  if (!c.rightSelected) {
    EXPECT_THAT(selections, IsEmpty());
    return;
  }
  ASSERT_THAT(selections, SizeIs(1));
  EXPECT_THAT(selections[0], HasSubstr(PointParameter(watched[0])));
  EXPECT_THAT(selections[0], Not(HasSubstr(PointParameter(watched[1]))));
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, PickDeskVertexRun,
    ::testing::Values(VertexCase{"Shown", {{kVertexSetting, "1"}}, &NoScript, false, 0},
                      VertexCase{"ClickSelects", {{kVertexSetting, "1"}}, &ClickRight, true, 0},
                      VertexCase{"RectangleSelects", {{kVertexSetting, "1"}, {kViewportModeSetting, "4"}}, &RectangleAroundRight, true, 0},
                      // s = 45 right + 45 up, in the camera's normalised units: 90 pixels along the normal.
                      VertexCase{"DragAlongTheNormal", kVertexDrag, &DragRightUp, true, -90},
                      VertexCase{"CancellingMoveLeavesThem", kVertexDrag, &DragRightDown, true, 0}),
    [](const ::testing::TestParamInfo<VertexCase>& info) { return std::string(info.param.name); });

// ==== The mesh: detaching ====
// Detach gives the node its mesh back and takes the object out of the viewport's selection; the
// torus is still drawn, and a click on it picks nothing and sends nothing.
TEST(PickDeskRun, MeshDetachGivesTheMeshBackAndLeavesTheSelection) {
  const CFaceSample sample = TorusSampleNear(TorusCentre());
  ASSERT_TRUE(sample.face.has_value());
  const CPixelPoint click = PixelOfSample(sample);
  const PickRun run = RunDesk("PickDeskDetach.png", ClickLines(3, click) + KeyLines(7, kDetachKey) + ClickLines(9, click), {});
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));

  EXPECT_THAT(run.Lines("notified "), ElementsAre(StartsWith("notified SelectFace FaceSelected=" + FaceText(sample.face))));
  EXPECT_THAT(run.Lines("node holds"), ElementsAre("node holds object", "node holds mesh"));
  EXPECT_THAT(run.Lines("selection "),
              ElementsAre(StartsWith("selection none"), StartsWith("selection mesh _HIT_FACE_=" + FaceText(sample.face)),
                          StartsWith("selection none")));
  EXPECT_THAT(run.Log(), Contains("detached"));
  EXPECT_EQ(FaceShown(run.image, click.x, click.y), sample.face) << "the mesh drawn by its node";
}

// ==== The lines ====
Settings LinesWith(Settings more = {}) {
  more[kSceneSetting] = kLinesScene;
  return more;
}

// A pixel on a line: the middle of its top side as the program logged the line's points.
CPixelPoint TopOf(const PickRun& run, std::size_t line) {
  const std::vector<CPixelPoint> corners = run.Shown(LineName(line));
  return corners.size() == 4 ? Midway(corners[2], corners[3]) : CPixelPoint{-1, -1};
}
// The same from the layout, for the script.
CPixelPoint TopOf(std::size_t line) {
  const auto corners = LineCorners(LineShapes()[line]);
  return Midway(PixelOfWorld(corners[2]), PixelOfWorld(corners[3]));
}
// A place on the stretch of left side that lines `line` and `line + 1` share.
CPixelPoint SharedLeftOf(std::size_t line) {
  const CLineShape& inner = LineShapes()[line + 1];
  return PixelOfWorld({inner.left, (inner.bottom + inner.top) / 2, inner.depth});
}

// Each enabled line is drawn in red when `red` names it, else in its own colour; the disabled one
// is not drawn at all.
void ExpectLineColours(const PickRun& run, const std::vector<std::size_t>& red) {
  for (std::size_t i = 0; i < LineShapes().size(); ++i) {
    const CPixelPoint top = TopOf(run, i);
    if (!LineShapes()[i].enabled) {
      ExpectBackground(run.image, top, "the disabled line");
      continue;
    }
    const bool selected = std::find(red.begin(), red.end(), i) != red.end();
    const auto colour = RgbOf(selected ? kSelectedLineColour : LineShapes()[i].colour);
    EXPECT_TRUE(AroundHolds(run.image, top, colour)) << LineName(i) << (selected ? " in red " : " in its colour ") << At(top)
                                                     << ": " << run.image.At(top.x, top.y);
  }
}

// As built: the program's camera puts every line's points where the test's does, each enabled
// line is drawn in its colour, the disabled one not at all, and nothing is selected.
TEST(PickDeskRun, LinesAreDrawnInTheirColoursExceptTheDisabledOne) {
  const PickRun run = RunDesk("PickDeskLines.png", "", LinesWith());
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  for (std::size_t i = 0; i < LineShapes().size(); ++i) {
    std::vector<CPixelPoint> built;
    for (const CPoint3f& corner : LineCorners(LineShapes()[i])) built.push_back(PixelOfWorld(corner));
    EXPECT_EQ(run.Shown(LineName(i)), built) << LineName(i);
  }
  ExpectLineColours(run, {});
  EXPECT_THAT(run.Lines("lines selected"), ElementsAre("lines selected none"));
}

// What clicks and rectangles select: a click takes the line nearest the eye under the cursor (at
// equal depth the lower index), Shift adds, Ctrl toggles, a plain click on empty space clears; a
// rectangle takes the lines it crosses; a disabled line is never picked; with SetSelectAny (false)
// a line whose curve flag is false cannot be selected, not even by SelectLine. "_LINE_SELECT_"
// carries one "_LINE_SELECTED_" per line newly selected.
struct LineCase {
  const char* name;
  Settings settings;
  std::string script;
  std::vector<std::string> told;  // every notification
  std::string selected;
  std::vector<std::size_t> red;
};

// `lines` with `key` held from frame `down` to frame `up`.
std::string Held(int down, int up, const char* key, const std::string& lines) {
  return std::to_string(down) + " key down " + key + "\n" + lines + std::to_string(up) + " key up " + key + "\n";
}

const char kSelect[] = "notified _LINE_SELECT_";
std::string Selected(std::size_t line) { return std::string(kSelect) + " _LINE_SELECTED_=" + std::to_string(line); }

class PickDeskLineRun : public ::testing::TestWithParam<LineCase> {};

TEST_P(PickDeskLineRun, ClicksAndRectanglesSelectLines) {
  const LineCase& c = GetParam();
  const PickRun run = RunDesk(std::string("PickDeskLines_") + c.name + ".png", c.script, c.settings);
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_EQ(run.Lines("notified "), c.told);
  const std::vector<std::string> selected = run.Lines("lines selected");
  ASSERT_THAT(selected, Not(IsEmpty()));
  EXPECT_EQ(selected.back(), "lines selected " + c.selected);
  ExpectLineColours(run, c.red);
}

// Inside line 3 between its bottom and line 2's, to below both: the rectangle crosses the two
// bottom sides and nothing else.
std::string RectangleAcrossTheEqualLines() {
  const CLineShape& inner = LineShapes()[kEqualSecondLine];
  const CPixelPoint from = PixelOfWorld({1.0f, inner.bottom + 0.15f, 0});
  const CPixelPoint to = PixelOfWorld({1.2f, LineShapes()[kEqualFirstLine].bottom - 0.2f, 0});
  return MoveLine(3, from) + ButtonLine(4, true) + MoveLine(5, Midway(from, to)) + MoveLine(6, to) + ButtonLine(7, false);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PickDeskLineRun,
    ::testing::Values(
        LineCase{"NearestOfTwo", LinesWith(), ClickLines(3, SharedLeftOf(kFarLine)), {Selected(kNearLine)}, "1", {kNearLine}},
        LineCase{"EqualDepthLowerIndex", LinesWith(), ClickLines(3, SharedLeftOf(kEqualFirstLine)), {Selected(kEqualFirstLine)}, "2",
                 {kEqualFirstLine}},
        LineCase{"ShiftAdds", LinesWith(), ClickLines(3, TopOf(kFarLine)) + Held(6, 10, "Left_Shift", ClickLines(7, TopOf(kEqualFirstLine))),
                 {Selected(kFarLine), Selected(kEqualFirstLine)}, "0 2", {kFarLine, kEqualFirstLine}},
        LineCase{"CtrlToggles", LinesWith(),
                 ClickLines(3, TopOf(kFarLine)) + Held(6, 14, "Left_Ctrl", ClickLines(7, TopOf(kEqualFirstLine)) + ClickLines(11, TopOf(kFarLine))),
                 {Selected(kFarLine), Selected(kEqualFirstLine), kSelect}, "2", {kEqualFirstLine}},
        LineCase{"EmptySpaceClears", LinesWith(), ClickLines(3, TopOf(kFarLine)) + ClickLines(7, kEmpty), {Selected(kFarLine), kSelect, "notified ClearSelection"}, "none",
                 {}},
        LineCase{"DisabledLineNotPicked", LinesWith(), ClickLines(3, TopOf(kDisabledLine)), {}, "none", {}},
        LineCase{"RectangleCrosses", LinesWith({{kViewportModeSetting, "4"}}), RectangleAcrossTheEqualLines(),
                 {Selected(kEqualFirstLine) + " _LINE_SELECTED_=" + std::to_string(kEqualSecondLine)}, "2 3",
                 {kEqualFirstLine, kEqualSecondLine}},
        LineCase{"UnflaggedNeverSelected", LinesWith({{kSelectAnySetting, "0"}}),
                 ClickLines(3, TopOf(kUnflaggedLine)) + KeyLines(7, kSelectUnflaggedKey) + ClickLines(8, TopOf(kEqualFirstLine)),
                 {Selected(kEqualFirstLine)}, "2", {kEqualFirstLine}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Display mode 1: a selected line shows its control points, and dragging one moves the line's
// point: the line is drawn through the new place, still red.
TEST(PickDeskRun, LinesDisplayModeOneShowsAndDragsTheSelectedLinesPoints) {
  const auto corners = LineCorners(LineShapes()[kFarLine]);
  const CPixelPoint corner = PixelOfWorld(corners[2]);
  const CPixelPoint offset{60, 42};
  const PickRun run = RunDesk("PickDeskLinesPoints.png", ClickLines(3, TopOf(kFarLine)) + DragLines(7, corner, offset),
                              LinesWith({{kDisplaySetting, "1"}, {kEditionSetting, "2"}}));
  ASSERT_NO_FATAL_FAILURE(ExpectRanWell(run));
  EXPECT_THAT(run.Log(), Contains(HasSubstr("display mode 1")));
  EXPECT_THAT(run.Lines(kSelect), ElementsAre(Selected(kFarLine)));
  EXPECT_THAT(run.Lines("notified ContinueDrag"), Not(IsEmpty()));

  const std::vector<CPixelPoint> line = run.Shown(LineName(kFarLine));
  ASSERT_THAT(line, SizeIs(4));
  EXPECT_TRUE(CloseTo(line[2], Offset(corner, offset.x, offset.y))) << "the dragged point at " << At(line[2]);
  EXPECT_EQ(line[0], PixelOfWorld(corners[0])) << "the others stay";
  const CPixelPoint side = Midway(line[2], line[3]);
  EXPECT_TRUE(AroundHolds(run.image, side, RgbOf(kSelectedLineColour))) << "the top side through the new place " << At(side);
  EXPECT_FALSE(AroundHolds(run.image, PixelOfWorld(corners[2]), RgbOf(kSelectedLineColour))) << "nothing left where it was";
  // The control points are green sprites, the one dragged red.
  for (std::size_t i : {0u, 1u, 3u}) {
    const auto pixel = run.image.At(line[i].x, line[i].y);
    EXPECT_TRUE(pixel.g > 200 && pixel.r < 60) << "a green control point at " << At(line[i]) << ": " << pixel;
  }
  ExpectSprite(run.image, line[2], kRed, "the dragged control point");
}

// ==== On a desktop ====
// The real road from X events through the window layer's "MouseMsg" to the viewport and the
// objects. Each action marks the log; the checks look at what came after it.
class PickDesktop : public CRunTreeDesktopTest {
protected:
  bool Start(const Settings& settings) {
    PrepareTree(tree, kRoot);
    Settings environment{{"VARNOTH_FRAME_MS", "20"}};
    environment.insert(settings.begin(), settings.end());
    launcher = tree.Launch(environment);
    window = WindowOf(tree);
    if (window == 0) return false;
    x.Focus(window);
    MoveTo(kAway);
    return true;
  }

  // A press, a move to each later place once the program has seen the last, and the release.
  void Drag(const std::vector<CPixelPoint>& path) { CRunTreeDesktopTest::Drag(path, "after VLeftDown", "after VMouseMove"); }
  // The desktop's name for the input script's capital letter is the small one.
  void Key(const char* letter) {
    Mark();
    x.TapKey(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])))).c_str());
  }
  std::vector<CPixelPoint> Shown(const std::string& what) const { return LastPixels(tree.Log(), what); }
};

// The mesh: a click sends "SelectFace" before the hit joins the selection, both naming the same
// face; in edition mode 2 a drag from another face slides the node with the cursor; D detaches it.
TEST_F(PickDesktop, MeshClickDragAndDetachReachTheObject) {
  ASSERT_TRUE(Start({{kEditionSetting, "2"}}));
  const CFaceSample centre = TorusSampleNear(TorusCentre());
  ASSERT_TRUE(centre.face.has_value());

  Click(PixelOfSample(centre));
  EXPECT_EQ(Await("notified SelectFace"), "notified SelectFace FaceSelected=" + FaceText(centre.face) + " while selection none");
  EXPECT_THAT(Await("selection mesh"), StartsWith("selection mesh _HIT_FACE_=" + FaceText(centre.face) + " in frame"));

  // A second press soon after and near the first would be a double click: the drag starts elsewhere.
  const CFaceSample arm = TorusSampleNear(LeftArm());
  ASSERT_TRUE(arm.face.has_value());
  const CPixelPoint from = PixelOfSample(arm);
  const std::size_t beforeDrag = tree.Log().size();
  Drag({from, Offset(from, 10, -6), Offset(from, 40, -24)});
  EXPECT_THAT(Await("notified EndDrag"), StartsWith("notified EndDrag while selection mesh"));
  EXPECT_THAT(Since(beforeDrag, "notified BeginDrag"), ElementsAre(StartsWith("notified BeginDrag 0=")));
  EXPECT_THAT(Since(beforeDrag, "notified ContinueDrag"), Not(IsEmpty()));
  EXPECT_TRUE(CloseTo(Shown("centre").at(0), Offset(TorusCentre(), 40, -24))) << At(Shown("centre").at(0));

  Key(kDetachKey);
  EXPECT_EQ(Await("node holds"), "node holds mesh");
  EXPECT_THAT(Await("selection "), StartsWith("selection none"));
  End();
}

// Edition mode 2 with coordinate-reference mode 0 and direction mode 7: a drag tells its beginning,
// its moves and its end, and the node stays.
TEST_F(PickDesktop, MeshDirectionSevenTellsTheDragWithoutMoving) {
  ASSERT_TRUE(Start({{kEditionSetting, "2"}, {kCoordRefSetting, "0"}, {kDirectionSetting, "7"}}));
  const CFaceSample centre = TorusSampleNear(TorusCentre());
  ASSERT_TRUE(centre.face.has_value());
  const CPixelPoint from = PixelOfSample(centre);
  Drag({from, Offset(from, 10, -6), Offset(from, 40, -24)});
  EXPECT_THAT(Await("notified EndDrag"), StartsWith("notified EndDrag"));
  EXPECT_THAT(Since(0, "notified BeginDrag"), ElementsAre(StartsWith("notified BeginDrag 0=")));
  EXPECT_THAT(Since(0, "notified ContinueDrag"), Not(IsEmpty()));
  EXPECT_THAT(Since(0, "centre"), SizeIs(1)) << "logged once, as built";
  EXPECT_EQ(Shown("centre"), std::vector<CPixelPoint>{TorusCentre()});
  End();
}

// Vertex mode in Move mode: a rectangle around the torus's right end selects the rightmost vertex,
// and a drag from it with direction mode 9 moves it along its normal (into the tube). (In Selection
// mode the viewport ends every drag with a rectangle selection, which lets the object go before
// its release.)
TEST_F(PickDesktop, MeshVertexRectangleAndDragReachThePoints) {
  ASSERT_TRUE(Start(kVertexDrag));
  const std::vector<std::uint32_t> watched = WatchedVertices();
  const std::vector<CPixelPoint> before = Shown(VertexName(watched[0]));
  ASSERT_THAT(before, SizeIs(1));

  Drag({Offset(before[0], -42, -130), before[0], Offset(before[0], 48, 136)});
  const std::string selected = Await("notified SelectPoint");
  EXPECT_THAT(selected, HasSubstr(PointParameter(watched[0])));
  EXPECT_THAT(selected, Not(HasSubstr(PointParameter(watched[1]))));

  Drag({before[0], Offset(before[0], 15, -15), Offset(before[0], 45, -45)});
  EXPECT_THAT(Await("notified EndDrag"), StartsWith("notified EndDrag"));
  EXPECT_TRUE(CloseTo(Shown(VertexName(watched[0])).at(0), Offset(before[0], -90, 0), 3)) << At(Shown(VertexName(watched[0])).at(0));
  End();
}

// The lines: the nearer of two, Shift adding, Ctrl deselecting, a click on empty space clearing, and
// in Selection mode a rectangle across two lines.
TEST_F(PickDesktop, LineClicksAndTheRectangleReachTheCollection) {
  ASSERT_TRUE(Start(LinesWith({{kViewportModeSetting, "4"}})));

  Click(SharedLeftOf(kFarLine));
  EXPECT_EQ(Await(kSelect), Selected(kNearLine));
  ASSERT_TRUE(x.PressKey("Shift_L"));
  Click(TopOf(kEqualFirstLine));
  EXPECT_EQ(Await(kSelect), Selected(kEqualFirstLine));
  x.ReleaseKey("Shift_L");
  ASSERT_TRUE(x.PressKey("Control_L"));
  Click(TopOf(kNearLine));
  EXPECT_EQ(Await(kSelect), kSelect);
  EXPECT_EQ(Await("lines selected"), "lines selected 2");
  x.ReleaseKey("Control_L");

  Click(kEmpty);
  EXPECT_EQ(Await("lines selected"), "lines selected none");
  EXPECT_THAT(Since(kSelect), ElementsAre(kSelect));

  const CLineShape& inner = LineShapes()[kEqualSecondLine];
  const CPixelPoint from = PixelOfWorld({1.0f, inner.bottom + 0.15f, 0});
  const CPixelPoint to = PixelOfWorld({1.2f, LineShapes()[kEqualFirstLine].bottom - 0.2f, 0});
  Drag({from, Midway(from, to), to});
  EXPECT_EQ(Await(kSelect), Selected(kEqualFirstLine) + " _LINE_SELECTED_=" + std::to_string(kEqualSecondLine));
  End();
}

// With SetSelectAny (false), neither a click nor SelectLine selects the line whose flag is false;
// display mode 1: a drag of a selected line's point moves it.
TEST_F(PickDesktop, UnflaggedLinesAndControlPointDragsReachTheCollection) {
  ASSERT_TRUE(Start(LinesWith({{kSelectAnySetting, "0"}, {kDisplaySetting, "1"}, {kEditionSetting, "2"}})));

  Click(TopOf(kUnflaggedLine));
  Await("after VLeftUp");
  Key(kSelectUnflaggedKey);
  Await("asked to select line");
  EXPECT_THAT(Since(0, kSelect), IsEmpty());
  EXPECT_THAT(Since(0, "lines selected"), ElementsAre("lines selected none"));

  Click(TopOf(kFarLine));
  EXPECT_EQ(Await(kSelect), Selected(kFarLine));
  const CPixelPoint corner = PixelOfWorld(LineCorners(LineShapes()[kFarLine])[2]);
  Drag({corner, Offset(corner, 10, 8), Offset(corner, 50, 40)});
  EXPECT_THAT(Await("notified EndDrag"), StartsWith("notified EndDrag"));
  EXPECT_TRUE(CloseTo(Shown(LineName(kFarLine)).at(2), Offset(corner, 50, 40))) << At(Shown(LineName(kFarLine)).at(2));
  End();
}

}  // namespace
