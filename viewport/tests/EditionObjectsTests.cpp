// The edition objects driven as a line edition tool drives them: viewport records made at pixels of
// a real viewport's camera (orthographic, 4 by 3 units in an 800 by 600 window, looking along +z, so
// a pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200); the control points' pick
// size, 0.03 of the half width, is 12 pixels across), handed to the four mouse operations.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "grob/MouseViewportFixture.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/editionobjects/EditionRectangle.h"
#include "tools/editionobjects/GrobPointsCollection.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewportNotificationInfo;
using Mirevo::ToolEditionMode;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr Long kPressStarts = 1;
constexpr Long kHeld = 2;

// Maps a window pixel to the -1 to 1 range of a record's position, with y turned over because
// pixels count downwards: pixel (200, 300) gives (-0.5, 0) and (800, 600) gives (1, -1).
CPoint2f ScreenAt(Pixel p) { return {p.x / 400.0f - 1.0f, 1.0f - p.y / 300.0f}; }
// Gives the point on the z = 0 plane, where the tests place their control points. Pixel (500, 200)
// gives (0.5, 0.5, 0), and one pixel is 0.005 units, the scale behind the distances in the drag
// tests.
CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }

// The angle is given in full turns, so 0.25 is a quarter turn and 0.125 is 45 degrees.
CTransformf TurnedAboutZ(float turns, const CPoint3f& translation) {
  return {Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, turns * 2 * std::numbers::pi_v<float>), translation};
}

// The tolerance of 1e-4 units is a fiftieth of a pixel, wide enough for float rounding through a
// node's transform and its inverse but far below the smallest movement tested.
void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Every notification of the control points' three slots, written "Slot hit=0|1 i,j,...".
class CSlotLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "SlotLog"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    // The class id is checked before the cast, since a record of another class has other fields. A
    // foreign record leaves a line that matches no slot, so a comparison with the whole log fails
    // on it.
    if (info == nullptr || info->m_uiCID != Mirevo::CLinesEditionToolsNotificationInfo::CID) {
      lines.emplace_back("another record");
      return eContinue;
    }
    const auto& record = *static_cast<Mirevo::CLinesEditionToolsNotificationInfo*>(info);
    // Any key other than the first two is written as "PostUpdateTool". That holds because Attach
    // subscribes the log to exactly these three slots; a fourth subscription would need its own
    // branch here.
    std::string line = key == FastString("UpdateTool")      ? "UpdateTool"
                       : key == FastString("PreUpdateTool") ? "PreUpdateTool"
                                                            : "PostUpdateTool";
    line += record.hit ? " hit=1 " : " hit=0 ";
    // The indexes are written in the order the record carries them, so a changed selection order
    // shows up as a different line. With an empty selection the line ends in the space after the
    // hit flag.
    for (size_t k = 0; k < record.indices.size(); ++k) line += (k > 0 ? "," : "") + std::to_string(record.indices[k]);
    lines.push_back(line);
    return eContinue;
  }
  // Returns copies in the order of arrival, so a result stays valid after `lines` is cleared.
  std::vector<std::string> Of(const std::string& slot) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.starts_with(slot + " ")) found.push_back(line);
    return found;
  }
  std::vector<std::string> lines;
};

// Holds one points collection at a time, along with its interfaces and an optional scene node.
// `action` is a plain pointer into the object that `grob` keeps alive, so it must be fetched again
// whenever `grob` is replaced, which Attach does. The slot log is made once in SetUp and outlives
// each collection, so tests that make several of them in a loop and compare the log have to clear
// it between rounds.
class EditionObjectsTest : public MouseViewportFixture {
protected:
  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = MakeViewport();
    camera = viewport->GetCamera();
    slots = recording::Made<CSlotLog>();
  }
  // An override that also holds objects releases its own first and then calls this one, as
  // EditionRectangleTest does.
  void ReleaseTestObjects() override {
    points = nullptr;
    grob = nullptr;
    node = nullptr;
  }

  // The control points made by class id and initialised, one point at the world place each pixel
  // sees (in the frame of a node placed at `place` when one is asked for), its slots logged.
  void MakePoints(const std::vector<Pixel>& pixels, const CTransformf* place = nullptr) {
    grob = kernel.CreateObject(ULong(Mirevo::CGrobPointsCollection::implID));
    ASSERT_NE(grob.Get(), nullptr);
    grob->Init();
    Attach(pixels, place);
  }
  // Kept apart from MakePoints so that a collection loaded from a grob file, which is neither
  // created nor initialised here, can be wired up in the same way.
  void Attach(const std::vector<Pixel>& pixels, const CTransformf* place) {
    points = static_cast<Mirevo::IPointsCollection*>(grob->GetInterface(Mirevo::IPointsCollection::iid));
    ASSERT_NE(points.Get(), nullptr);
    action = static_cast<Mirevo::IToolAction*>(grob->GetInterface(Mirevo::IToolAction::iid));
    ASSERT_NE(action, nullptr);
    if (place != nullptr) {
      node = recording::Made<Mirevo::CSceneGraphNode>();
      node->SetTransform(*place);
      viewport->GetSceneRoot()->AddChild(node);
    }
    // Control points are stored in the node's frame. Sending the wanted world places through the
    // inverse of the node's transform makes the node put them back under the given pixels, so a
    // test can use the same pixels with and without a node.
    const CTransformf back = place != nullptr ? Math::Inverse(*place) : CTransformf::Identity();
    // The count has to be set before the points, because SetPoint ignores an index beyond the
    // current count.
    points->SetNumPoints(static_cast<ULong>(pixels.size()));
    for (ULong i = 0; i < pixels.size(); ++i) points->SetPoint(i, Math::TransformPoint(back, WorldAt(pixels[i])));
    points->Update();
    // The log is subscribed after the points are in place, so nothing sent during the setup can
    // end up in it.
    auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
    for (const char* slot : {"UpdateTool", "PreUpdateTool", "PostUpdateTool"})
      notifier->AddListener(slot, slots.Get(), Core::INotifier::eDefaultPriority);
  }

  // The record the viewport would send for the pointer at a pixel.
  CViewportNotificationInfo Record(Pixel at, Long state, ULong keys = 0) {
    CViewportNotificationInfo record;
    record.position = ScreenAt(at);
    camera->CalcPixelRay(record.position, record.rayOrigin, record.rayDirection);
    record.rayDirection = Math::Normalise(record.rayDirection);
    record.viewportSize = {800, 600};
    record.camera = camera;
    // This is null when the points were made without a place; they are then taken to be in world
    // coordinates, as WorldPoint does too.
    record.node = node.Get();
    record.state = state;
    record.keyFlags = static_cast<std::uint32_t>(keys);
    return record;
  }
  void Down(Pixel at, ULong keys = 0) {
    CViewportNotificationInfo record = Record(at, kPressStarts, keys);
    action->OnMouseDown(&record);
  }
  // The state defaults to a held button, which makes the move part of a drag. The cursor test
  // passes 0 instead to move the pointer without a press.
  void MoveTo(Pixel at, ULong keys = 0, Long state = kHeld) {
    CViewportNotificationInfo record = Record(at, state, keys);
    action->OnMouseMove(&record);
  }
  void Up(Pixel at, ULong keys = 0) {
    CViewportNotificationInfo record = Record(at, 4, keys);
    action->OnMouseUp(&record);
  }
  // Press and release fall on the same pixel with no move between them, so this neither drags a
  // point nor spans a rectangle.
  void ClickAt(Pixel at, ULong keys = 0) {
    Down(at, keys);
    Up(at, keys);
  }
  // The selection comes back in the order in which points were selected, not sorted by index, and
  // the tests compare that order.
  std::vector<std::int32_t> Selection() {
    std::vector<std::int32_t> selection;
    points->GetSelection(selection);
    return selection;
  }
  // Selects in the order given, so {2, 0} yields the selection 2, 0. Call it after SetMode,
  // because a mode change empties the selection.
  void Preselect(const std::vector<ULong>& indexes) {
    for (ULong index : indexes) points->SetSelected(index, true);
  }
  // The index must be below the number of points: GetPoint answers null beyond it and the result
  // is dereferenced here.
  CPoint3f WorldPoint(ULong i) {
    const CPoint3f& local = *points->GetPoint(i);
    return node != nullptr ? Math::TransformPoint(*node->GetWorldTransform(), local) : local;
  }
  float Threshold() { return static_cast<Mirevo::CGrobPointsCollection*>(points.Get())->GetDragThreshold(); }

  Mirevo::CViewport* viewport = nullptr;
  Mirevo::CViewportCamera* camera = nullptr;
  AutoPtr<Voxadel::IGrob> grob;
  AutoPtr<Mirevo::IPointsCollection> points;
  Mirevo::IToolAction* action = nullptr;
  AutoPtr<Mirevo::ISceneGraphNode> node;
  AutoPtr<CSlotLog> slots;
};

// Points 0 and 1 lie 4 pixels apart (a press between them hits both), point 2 far from them.
const std::vector<Pixel> kThreePoints = {{200, 300}, {204, 300}, {500, 200}};
// This pixel is on point 0 and 4 pixels from point 1. The pick size of 12 pixels reaches 6 to each
// side, so a press here hits both points and reports 0 and 1.
constexpr Pixel kOnZero{200, 300};
constexpr Pixel kOnTwo{500, 200};
constexpr Pixel kEmptySpace{400, 500};

// ==== Presses ====

struct PressCase {
  const char* name;
  ToolEditionMode mode;
  std::vector<ULong> before;
  Pixel at;
  ULong keys;
  std::vector<std::int32_t> afterPress;
  bool grabs;  // the "PreUpdateTool" hit
  std::vector<std::int32_t> afterRelease;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class EditionPointsPress : public EditionObjectsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(EditionPointsPress, SelectsByTheModeAndKeysAndGrabsOnlyWhatItKeeps) {
  const PressCase& c = GetParam();
  MakePoints(kThreePoints);
  action->SetMode(c.mode);
  Preselect(c.before);
  Down(c.at, c.keys);
  EXPECT_THAT(Selection(), ElementsAreArray(c.afterPress)) << "after the press";
  // Each press sends one "PreUpdateTool", whether or not it grabs. The check is fatal because the
  // next statement takes the front of this list, which must not be empty.
  ASSERT_EQ(slots->Of("PreUpdateTool").size(), 1u);
  EXPECT_TRUE(slots->Of("PreUpdateTool").front().starts_with(c.grabs ? "PreUpdateTool hit=1" : "PreUpdateTool hit=0"))
      << slots->Of("PreUpdateTool").front();
  Up(c.at, c.keys);
  EXPECT_THAT(Selection(), ElementsAreArray(c.afterRelease)) << "after the release";
}

// Ctrl walks the hits from last to first and toggles each. With 0 and 2 selected and hits 0 and 1,
// point 1 is appended, giving 0, 2, 1, then point 0 is removed, giving 2, 1. Nothing is grabbed,
// as the press ended by deselecting. With only 2 selected both hits are appended, giving 2, 1, 0,
// and the press grabs. A plain click on a group keeps it when one hit is already selected and
// appends the other hits: 2, 0 becomes 2, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, EditionPointsPress,
    ::testing::Values(
        PressCase{"PlainClickSelectsTheHitsUnderThePointer", Mirevo::eToolModeSelectAndDrag, {2}, kOnZero, 0, {0, 1}, true, {0, 1}},
        PressCase{"ClickOnASelectedPointKeepsTheGroup", Mirevo::eToolModeSelectAndDrag, {2, 0}, kOnZero, 0, {2, 0, 1}, true, {2, 0, 1}},
        PressCase{"ClickOnASelectedPointInModeOneKeepsTheGroup", Mirevo::eToolModeInitial, {2, 0}, kOnZero, 0, {2, 0, 1}, true, {2, 0, 1}},
        PressCase{"ShiftOnASelectedPointKeepsIt", Mirevo::eToolModeSelectAndDrag, {2}, kOnTwo, kShift, {2}, true, {2}},
        PressCase{"ShiftAppendsNewHitsInOrder", Mirevo::eToolModeSelectAndDrag, {1}, kOnZero, kShift, {1, 0}, true, {1, 0}},
        PressCase{"CtrlOnASelectedPointDeselectsAndDoesNotGrab", Mirevo::eToolModeSelectAndDrag, {2}, kOnTwo, kControl, {}, false, {}},
        PressCase{"CtrlTogglesFromTheLastHit", Mirevo::eToolModeSelectAndDrag, {0, 2}, kOnZero, kControl, {2, 1}, false, {2, 1}},
        PressCase{"CtrlOnUnselectedPointsAddsThemAndGrabs", Mirevo::eToolModeSelectAndDrag, {2}, kOnZero, kControl, {2, 1, 0}, true, {2, 1, 0}},
        PressCase{"EmptyPressKeepsTheSelectionAndTheReleaseEmptiesIt", Mirevo::eToolModeSelectAndDrag, {2}, kEmptySpace, 0, {2}, false, {}},
        PressCase{"EmptyPressInModeOneLikewise", Mirevo::eToolModeInitial, {2}, kEmptySpace, 0, {2}, false, {}},
        PressCase{"EmptyPressInModeFiveEmptiesAtOnce", Mirevo::eToolModeDeletePoints, {2}, kEmptySpace, 0, {}, false, {}},
        PressCase{"ClickOnASelectedPointInModeFiveReplaces", Mirevo::eToolModeDeletePoints, {2, 0}, kOnZero, 0, {0, 1}, true, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ==== Rectangle selection ====

TEST_F(EditionObjectsTest, RectangleSelectsOnlyPointsStrictlyInside) {
  // Point 0 on the left border, point 1 on the top border, point 2 inside, point 3 outside.
  MakePoints({{200, 300}, {300, 200}, {300, 300}, {700, 300}});
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  // The press is 100 pixels away from the nearest points, so it hits none and opens a rectangle
  // from (200, 200) to (400, 400). Points 0 and 1 then share a border coordinate with it, x = 200
  // and y = 200, and must stay out.
  Down({200, 200});
  MoveTo({400, 400});
  Up({400, 400});
  EXPECT_THAT(Selection(), ElementsAre(2));
}

TEST_F(EditionObjectsTest, AReleaseWithoutItsPressSelectsNothingByRectangle) {
  // An earlier press left its place behind; the next press went to the tool alone.
  MakePoints({{200, 300}, {300, 300}, {700, 300}});
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  ClickAt({100, 100});
  // This release has no press of its own. If the place left by the click at (100, 100) were still
  // used, the rectangle up to (400, 400) would select points 0 and 1.
  Up({400, 400});
  EXPECT_THAT(Selection(), IsEmpty());
  Down({100, 100});
  // The same two corners with a proper press do select. No move comes between, so the release
  // alone is enough to apply the rectangle.
  Up({400, 400});
  EXPECT_THAT(Selection(), ElementsAre(0, 1));
}

TEST_F(EditionObjectsTest, RectangleModifiersWorkFromTheSelectionAtThePress) {
  struct Case {
    ULong keys;
    std::vector<std::int32_t> expected;
  };
  // Before: 0 and 2; the rectangle covers 1 and 2.
  for (const Case& c : {Case{0, {1, 2}}, Case{kShift, {0, 2, 1}}, Case{kControl, {0, 1}}}) {
    MakePoints({{100, 100}, {300, 300}, {320, 320}});
    action->SetMode(Mirevo::eToolModeSelectAndDrag);
    Preselect({0, 2});
    // Both moves and the release span a rectangle over points 1 and 2, and the result has to be
    // worked out from the selection held at the press. With Ctrl, 0 and 2 become 0 and 1: point 1
    // is added and point 2 dropped. Toggling the running selection instead would flip both points
    // back at the next step. Shift keeps 0, 2 and appends only the new point 1.
    Down({250, 250}, c.keys);
    MoveTo({330, 330}, c.keys);
    MoveTo({350, 350}, c.keys);
    Up({350, 350}, c.keys);
    EXPECT_THAT(Selection(), ElementsAreArray(c.expected)) << "keys " << c.keys;
  }
}

TEST_F(EditionObjectsTest, RectangleReportsEachMoveExceptWhileDraggingInModeTwo) {
  for (ToolEditionMode mode : {Mirevo::eToolModeSelectAndDrag, Mirevo::eToolModeInitial}) {
    MakePoints(kThreePoints);
    action->SetMode(mode);
    Down(kEmptySpace);
    MoveTo({100, 100});
    // Both rectangles, from (400, 500) to (100, 100) and to (50, 50), cover points 0 and 1 and
    // leave out point 2 at x = 500. The corners are dragged up and to the left, so they also have
    // to be put in order.
    MoveTo({50, 50});
    Up({50, 50});
    const size_t duringMoves = mode == Mirevo::eToolModeInitial ? 2 : 0;
    // Each move, then the rectangle at the release and the release itself.
    EXPECT_EQ(slots->Of("PostUpdateTool").size(), duringMoves + 2) << "mode " << mode;
    EXPECT_EQ(slots->Of("PostUpdateTool").back(), "PostUpdateTool hit=0 0,1") << "mode " << mode;
    // The next mode makes a new collection but reports to the same log, so the lines of this round
    // would be counted again.
    slots->lines.clear();
  }
}

TEST_F(EditionObjectsTest, WithoutRectangleSelectionADragOffThePointsSelectsNothing) {
  MakePoints(kThreePoints);
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  points->SetFlagB(false);
  Preselect({2});
  Down({100, 100});
  // A rectangle from (100, 100) to (300, 400) would cover points 0 and 1. With the flag off the
  // selection stays as it was, and the release sends the one "PostUpdateTool" without emptying it,
  // unlike a release on the spot of an empty press.
  MoveTo({300, 400});
  Up({300, 400});
  EXPECT_THAT(Selection(), ElementsAre(2));
  EXPECT_THAT(slots->Of("PostUpdateTool"), ElementsAre("PostUpdateTool hit=0 2"));
}

// ==== Drag ====

TEST_F(EditionObjectsTest, ThresholdIsAHundredUntilTheFirstSelectionUpdateThenTen) {
  MakePoints(kThreePoints);
  EXPECT_EQ(Threshold(), 100.0f);
  // A record that does not start a press picks without selecting.
  CViewportNotificationInfo notStarting = Record(kOnZero, kHeld);
  action->OnMouseDown(&notStarting);
  EXPECT_EQ(Threshold(), 100.0f);
  action->OnMouseUp(&notStarting);
  Down(kOnTwo);
  // The first press that updates the selection switches the threshold from 100 to 10. The earlier
  // record was in the held state, so it picked a point but left both the selection and the
  // threshold alone.
  EXPECT_EQ(Threshold(), 10.0f);
}

// When `withNode` is false, `place` is not used and the points are made in world coordinates.
struct FrameCase {
  const char* name;
  bool withNode;
  CTransformf place;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class EditionPointsDrag : public EditionObjectsTest, public ::testing::WithParamInterface<FrameCase> {};

// Points 0 and 2 selected, the press on point 2 keeps them both; the drag runs on the plane through
// the grabbed point, world moves follow the pointer, and each move closer than the threshold lowers it.
TEST_P(EditionPointsDrag, MovesEverySelectedPointWithThePointerPastTheLoweredThreshold) {
  const FrameCase& c = GetParam();
  MakePoints(kThreePoints, c.withNode ? &c.place : nullptr);
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  Preselect({0, 2});
  Down(kOnTwo);
  // The offset is counted from where the points were made, not from the previous move, so the same
  // call can check a point that went forward and then back.
  const auto expectMovedBy = [&](float dx, const std::string& what) {
    ExpectNear(WorldPoint(0), WorldAt(kThreePoints[0]) + CPoint3f{dx, 0, 0}, what + ", point 0");
    ExpectNear(WorldPoint(2), WorldAt(kThreePoints[2]) + CPoint3f{dx, 0, 0}, what + ", point 2");
    ExpectNear(WorldPoint(1), WorldAt(kThreePoints[1]), what + ", point 1 stays");
  };

  MoveTo({510, 200});  // 0.05 units: under the threshold of 10, which drops to 0.05005
  expectMovedBy(0.0f, "first move");
  // The lowered threshold is the distance just measured plus a thousandth of it: 0.05 * 1.001 =
  // 0.05005. A second move by the same distance would therefore still not pass.
  EXPECT_NEAR(Threshold(), 0.05005f, 1e-5f);
  EXPECT_THAT(slots->Of("UpdateTool"), IsEmpty());
  MoveTo({520, 200});  // 0.1 units: moves
  expectMovedBy(0.1f, "second move");
  EXPECT_THAT(slots->Of("UpdateTool"), ElementsAre("UpdateTool hit=1 0,2"));
  MoveTo({505, 200});  // 0.025: lowers again, nothing moves
  expectMovedBy(0.1f, "third move");
  // Distances run from the place of the press. At pixel 506 that is 6 / 200 = 0.03, so the points
  // go to 0.03 from their start and give up the 0.1 they had reached.
  MoveTo({506, 200});  // 0.03 passes 0.025025
  expectMovedBy(0.03f, "fourth move");
  Up({506, 200});
  // Only the second and fourth moves passed the threshold, and a move that merely lowers it sends
  // nothing.
  EXPECT_EQ(slots->Of("UpdateTool").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Frames, EditionPointsDrag,
                         ::testing::Values(FrameCase{"NoNode", false, CTransformf::Identity()},
                                           FrameCase{"IdentityNode", true, CTransformf::Identity()},
                                           FrameCase{"TurnedNode", true, TurnedAboutZ(0.25f, {0.5f, -0.25f, 0.0f})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditionObjectsTest, PicksAndProjectsThePlacesDrawnUnderATurnedNode) {
  const CTransformf turned = TurnedAboutZ(0.125f, {1.0f, 0.5f, 0.0f});
  MakePoints(kThreePoints, &turned);
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  // The rectangle spans y from 150 to 250 and so takes in point 2 at (500, 200) but not points 0
  // and 1 at y = 300. The stored coordinates are in the turned node's frame, so both this and the
  // click work only if the node's transform is applied before projecting.
  Down({150, 150});
  MoveTo({550, 250});
  Up({550, 250});
  EXPECT_THAT(Selection(), ElementsAre(2)) << "by rectangle";
  ClickAt(kOnZero);
  EXPECT_THAT(Selection(), ElementsAre(0, 1)) << "by click";
}

TEST_F(EditionObjectsTest, ModeOneAndFiveSelectByRectangleInsteadOfDragging) {
  for (ToolEditionMode mode : {Mirevo::eToolModeInitial, Mirevo::eToolModeDeletePoints}) {
    MakePoints(kThreePoints);
    action->SetMode(mode);
    Down(kOnTwo);
    MoveTo({600, 300});
    // Two moves are needed to rule out a drag. The first, about 0.71 units long, would stay under
    // the threshold of 10 and merely lower it, while the second, about 1.12 units, would pass and
    // shift the point.
    MoveTo({700, 300});
    ExpectNear(WorldPoint(2), WorldAt(kOnTwo), "mode " + std::to_string(mode));
    EXPECT_THAT(slots->Of("UpdateTool"), IsEmpty());
    Up({700, 300});
  }
}

// ==== Notifications ====

TEST_F(EditionObjectsTest, APressAndDragReportOnTheThreeSlotsWithTheSelection) {
  MakePoints(kThreePoints);
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  Down(kOnTwo);
  MoveTo({520, 200});
  // This second move is the one that reports. The first covers 0.1 units and lowers the threshold
  // to 0.1001; this one reaches 0.2 and passes, so the log holds one "UpdateTool" rather than two.
  MoveTo({540, 200});
  Up({540, 200});
  EXPECT_THAT(slots->lines, ElementsAre("PreUpdateTool hit=1 2", "UpdateTool hit=1 2", "PostUpdateTool hit=1 2"));
}

TEST_F(EditionObjectsTest, ResetAndModeChangeEmptyTheSelection) {
  MakePoints(kThreePoints);
  // The points are selected before SetMode on purpose here, to show that the mode change drops
  // them.
  Preselect({0, 2});
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  EXPECT_THAT(Selection(), IsEmpty());
  Preselect({1});
  CViewportNotificationInfo record = Record(kEmptySpace, 0);
  action->OnReset(&record);
  EXPECT_THAT(Selection(), IsEmpty());
}

TEST_F(EditionObjectsTest, CursorCrossesOverPointsThroughTheToolsKernel) {
  MakePoints(kThreePoints);
  ForgetCursors();
  MoveTo(kOnTwo, 0, 0);
  MoveTo({530, 200}, 0, 0);
  // This move goes from one empty place to another and adds no second "ArrowCursor". The two moves
  // before it and the press and release after it account for the four entries. Pixel (530, 200) is
  // 30 pixels from point 2, well outside the 6 pixels its pick size reaches.
  MoveTo(kEmptySpace, 0, 0);
  Down(kOnTwo);
  Up(kOnTwo);
  EXPECT_THAT(CursorsShown(), ElementsAre("CrossCursor", "ArrowCursor", "CrossCursor", "ArrowCursor"));
}

// ==== Points ====

TEST_F(EditionObjectsTest, IndexesOutOfRangeChangeNothing) {
  MakePoints(kThreePoints);
  // With three points the valid indexes are 0 to 2, so 3 is the first one out of range.
  points->SetPoint(3, {9, 9, 9});
  points->SetPointColor(7, 0xFF123456);
  points->SetSelected(3, true);
  EXPECT_EQ(points->GetPoint(3), nullptr);
  EXPECT_EQ(points->GetNumPoints(), 3u);
  EXPECT_THAT(Selection(), IsEmpty());
}

TEST_F(EditionObjectsTest, SpritesAreASubObjectOnlyWithPoints) {
  MakePoints({});
  auto* client = static_cast<Render::IRenderSystemClient*>(grob->GetInterface(Render::IRenderSystemClient::iid));
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);
  // Setting the count is enough to make the sprites appear; no SetPoint or Update call has to
  // follow.
  points->SetNumPoints(2);
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 1u);
}

TEST_F(EditionObjectsTest, ShrinkingDropsTheSelectionOfRemovedPoints) {
  MakePoints(kThreePoints);
  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  Preselect({2, 0});
  // Keeping two points removes index 2, which must leave the selection too, or it would name a
  // point that no longer exists. Index 0 stays selected.
  points->SetNumPoints(2);
  EXPECT_THAT(Selection(), ElementsAre(0));
}

TEST_F(EditionObjectsTest, WorkWithoutAResourceManager) {
  // The property has to go before either object is made, so that creation, initialisation and the
  // press all run without it.
  Config().RemoveProperty("Kelm.resourceManager");
  MakePoints(kThreePoints);
  AutoPtr<Render::IRenderSystemClient> rectangle = kernel.CreateObject(ULong(Mirevo::CEditionRectangle::implID));
  ASSERT_NE(rectangle.Get(), nullptr);
  auto* rectangleAction = static_cast<Mirevo::IToolAction*>(rectangle->GetInterface(Mirevo::IToolAction::iid));
  CViewportNotificationInfo press = Record(kOnTwo, kPressStarts);
  rectangleAction->OnMouseDown(&press);
  action->OnMouseDown(&press);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 2u);
  EXPECT_THAT(Selection(), ElementsAre(2));
  auto* sprites = static_cast<Render::IRenderSystemClient*>(grob->GetInterface(Render::IRenderSystemClient::iid));
  EXPECT_EQ(sprites->GetNumSubObjects(nullptr), 1u);
}

// ==== Grob file ====

TEST_F(EditionObjectsTest, ShippedFileLoadsWithThePlaneAndSetPropReReadsIt) {
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
  grobManager->LoadInstance(grob, 0, "Dat/Grobs/Instances/Tools/EditionObjects/GrobPointsCollection.Grob.qxx",
                            "ControlPoints", 0);
  ASSERT_NE(grob.Get(), nullptr);
  // Attach replaces the loaded points with the test's own but leaves the plane properties as the
  // file set them.
  Attach(kThreePoints, nullptr);
  // The centre starts at (9, 9, 9) because the expected value is the origin; a read that wrote
  // nothing would otherwise pass unnoticed.
  CPoint3f center{9, 9, 9}, side, up;
  EXPECT_TRUE(grob->GetProperty("Data.p3fCenter", center));
  EXPECT_TRUE(grob->GetProperty("Data.p3fSideVector", side));
  EXPECT_TRUE(grob->GetProperty("Data.p3fUpVector", up));
  ExpectNear(center, {0, 0, 0}, "centre");
  ExpectNear(side, {1, 0, 0}, "side");
  ExpectNear(up, {0, 1, 0}, "up");
  auto* notifier = static_cast<Core::INotifier*>(grob->GetInterface(Core::INotifier::iid));
  ULong update = 0, pre = 0, post = 0;
  ASSERT_TRUE(notifier->ExistSlot("UpdateTool", update));
  ASSERT_TRUE(notifier->ExistSlot("PreUpdateTool", pre));
  ASSERT_TRUE(notifier->ExistSlot("PostUpdateTool", post));
  // The slot ids must rise in the order update, pre, post, so the order in which the slots are
  // registered matters.
  EXPECT_LT(update, pre);
  EXPECT_LT(pre, post);

  action->SetMode(Mirevo::eToolModeSelectAndDrag);
  // The plane now holds the view direction: every pointer ray runs along it and no drag moves.
  grob->SetProperty("Data.p3fUpVector", CPoint3f{0, 0, 1});
  // With side along x and up along z the plane contains the viewing direction, so the pointer's
  // rays run parallel to it and give no single point to drag to.
  Down(kOnTwo);
  MoveTo({560, 200});
  MoveTo({600, 200});
  Up({600, 200});
  ExpectNear(WorldPoint(2), WorldAt(kOnTwo), "on a plane along the view");
  // The property is changed on the same collection with no new Attach, so the next drag works only
  // if the plane is read again. Its first move, 0.3 units, at most lowers the threshold, and the
  // second, 0.5 units, passes it and puts point 2 under pixel (600, 200).
  grob->SetProperty("Data.p3fUpVector", CPoint3f{0, 1, 0});
  Down(kOnTwo);
  MoveTo({560, 200});
  MoveTo({600, 200});
  Up({600, 200});
  ExpectNear(WorldPoint(2), WorldAt({600, 200}), "on the plane facing the view");
}

// ==== Rectangle ====

class EditionRectangleTest : public EditionObjectsTest {
protected:
  void SetUp() override {
    EditionObjectsTest::SetUp();
    AutoPtr<ICommon> made = kernel.CreateObject(ULong(Mirevo::CEditionRectangle::implID));
    ASSERT_NE(made.Get(), nullptr);
    rectangle = made;
    rectangleAction = static_cast<Mirevo::IToolAction*>(made->GetInterface(Mirevo::IToolAction::iid));
    ASSERT_NE(rectangleAction, nullptr);
  }
  void ReleaseTestObjects() override {
    rectangle = nullptr;
    EditionObjectsTest::ReleaseTestObjects();
  }
  // No camera, ray or node is filled in: the rectangle is expected to need just the position and
  // the viewport's origin and size.
  CViewportNotificationInfo At(CPoint2f position, CPoint2f origin, CPoint2f size) {
    CViewportNotificationInfo record;
    record.position = position;
    record.viewportOrigin = origin;
    record.viewportSize = size;
    record.state = kPressStarts;
    return record;
  }
  // The index must be below GetNumSubObjects, which is 2 during a press and 0 otherwise, so call
  // this only between a press and its release. The cast relies on the rectangle's sub-objects
  // being meshes of this class.
  Mirevo::CSuperSimpleMesh* Mesh(ULong index) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform = CTransformf::Identity();
    rectangle->GetSubObject(index, client, transform);
    return static_cast<Mirevo::CSuperSimpleMesh*>(client);
  }

  AutoPtr<Render::IRenderSystemClient> rectangle;
  Mirevo::IToolAction* rectangleAction = nullptr;
};

TEST_F(EditionRectangleTest, DrawsOnlyWhileAPressLasts) {
  CViewportNotificationInfo record = At({0, 0}, {0, 0}, {800, 600});
  rectangleAction->OnMouseMove(&record);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 0u);
  rectangleAction->OnMouseDown(&record);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 2u);
  rectangleAction->OnMouseUp(&record);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 0u);
  rectangleAction->OnMouseDown(&record);
  // A reset ends the press just as a release does, so a rectangle cannot stay on screen after an
  // interrupted drag.
  rectangleAction->OnReset(&record);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 0u);
}

TEST_F(EditionRectangleTest, CornersInWindowPixelsOfTheViewportsPart) {
  struct Case {
    const char* name;
    CPoint2f origin;  // fractions of the 800 by 600 window
    CPoint2f size;
    CPoint2f a, b;    // pixels of the press and the move
  };
  // A corner is the origin times the window size plus the position's share of the viewport. In the
  // second case x = -0.5 lies a quarter of the way across, so 0.25 * 800 + 0.25 * 400 = 300, and y
  // = 0.5 lies a quarter of the way down, so 0.5 * 600 + 0.25 * 300 = 375.
  for (const Case& c : {Case{"whole window", {0, 0}, {800, 600}, {200, 150}, {600, 450}},
                        Case{"quarter at the centre", {0.25f, 0.5f}, {400, 300}, {300, 375}, {500, 525}}}) {
    CViewportNotificationInfo press = At({-0.5f, 0.5f}, c.origin, c.size);
    CViewportNotificationInfo move = At({0.5f, -0.5f}, c.origin, c.size);
    rectangleAction->OnMouseDown(&press);
    rectangleAction->OnMouseMove(&move);
    // The vertices run row by row: the press corner, then across, then down, then the corner of
    // the move. Both meshes share these positions and differ in colour.
    const CPoint2f expected[4] = {{c.a.x, c.a.y}, {c.b.x, c.a.y}, {c.a.x, c.b.y}, {c.b.x, c.b.y}};
    for (ULong mesh = 0; mesh < 2; ++mesh) {
      for (ULong v = 0; v < 4; ++v) {
        CPoint3f vertex;
        Mesh(mesh)->GetVertex(v, vertex);
        EXPECT_FLOAT_EQ(vertex.x, expected[v].x) << c.name << " mesh " << mesh << " vertex " << v;
        EXPECT_FLOAT_EQ(vertex.y, expected[v].y) << c.name << " mesh " << mesh << " vertex " << v;
        EXPECT_EQ(Mesh(mesh)->GetColor(0, v), mesh == 0 ? 0x20FF2244u : 0xA0FFAA44u) << c.name;
      }
    }
    EXPECT_EQ(Mesh(0)->GetNumIndices(), 6u);
    EXPECT_EQ(Mesh(1)->GetPrimitiveType(), 2u);
    rectangleAction->OnMouseUp(&move);
  }
}

TEST_F(EditionRectangleTest, IgnoresRecordsThatAreNotAViewports) {
  // This is the record type the points collection sends itself. It has no viewport position, so
  // the rectangle has to check the record's class before reading it as a viewport record.
  Mirevo::CLinesEditionToolsNotificationInfo other;
  rectangleAction->OnMouseDown(&other);
  EXPECT_EQ(rectangle->GetNumSubObjects(nullptr), 0u);
}

}  // namespace
