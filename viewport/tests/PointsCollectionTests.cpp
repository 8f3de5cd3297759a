// The points collection driven as the running program drives it: mouse records on the window
// layer's "MouseMsg" slot reach a viewport in Move or Selection mode, whose navigation handler picks
// the points through the camera's rays and whose dispatch hands the press and the moves to the
// collection's own handler. The camera is the viewport's own (orthographic, 4 by 3 units in an 800
// by 600 window, looking along +z), so a pixel (px, py) sees the world point (px / 200 - 2,
// 1.5 - py / 200); the pick tolerance (0.03 of the half width) is 12 pixels across.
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
#include "Mirevo/ViewportCamera.h"
#include "curves/points/PointsCollection.h"
#include "grob/NotificationLog.h"
#include "grob/MouseViewportFixture.h"
#include "scenegraph/SceneGraphNode.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewport;
using MouseMsg = Kelm::CMouseMsgNotificationInfo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The world point a pixel sees at depth 0.
CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }

CTransformf TurnedAboutZ(float turns, const CPoint3f& translation) {
  return {Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, turns * 2 * std::numbers::pi_v<float>), translation};
}

using ViewportTesting::CNotificationLog;

class PointsCollectionTest : public MouseViewportFixture {
protected:
  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = Listening(MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeMove);
    log = recording::Made<CNotificationLog>();
  }
  void ReleaseTestObjects() override { collection = nullptr; }

  // A collection made by class id, in a node under the scene root with the given world transform,
  // with its points placed so that the node puts them at the world points the pixels see.
  void Hang(const std::vector<Pixel>& pixels, const CTransformf& place = CTransformf::Identity()) {
    AutoPtr<ICommon> made = kernel.CreateObject(ULong(Mirevo::CPointsCollection::implID));
    ASSERT_NE(made.Get(), nullptr);
    collection = static_cast<Mirevo::IPointsCollection*>(made->GetInterface(Mirevo::IPointsCollection::iid));
    ASSERT_NE(collection.Get(), nullptr);
    node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(static_cast<Render::IRenderSystemClient*>(made->GetInterface(Render::IRenderSystemClient::iid)));
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
    const CTransformf back = Math::Inverse(place);
    collection->SetNumPoints(static_cast<ULong>(pixels.size()));
    for (ULong i = 0; i < pixels.size(); ++i) collection->SetPoint(i, Math::TransformPoint(back, WorldAt(pixels[i])));
    collection->Update();
    Notifier()->ConnectObject(log);
  }
  Mirevo::INotifyGenerator* Notifier() {
    return static_cast<Mirevo::INotifyGenerator*>(collection->GetInterface(Mirevo::INotifyGenerator::iid));
  }
  Mirevo::IEditionMode* Modes() {
    return static_cast<Mirevo::IEditionMode*>(collection->GetInterface(Mirevo::IEditionMode::iid));
  }
  void Preselect(const std::vector<ULong>& indexes) {
    for (ULong index : indexes) collection->SetSelected(index, true);
    collection->Update();
  }
  std::vector<std::int32_t> Selection() {
    std::vector<std::int32_t> selection;
    collection->GetSelection(selection);
    return selection;
  }
  // Where point i lies in the world, through its node.
  CPoint3f WorldPoint(ULong i) { return Math::TransformPoint(*node->GetWorldTransform(), *collection->GetPoint(i)); }

  CViewport* viewport = nullptr;
  AutoPtr<Mirevo::IPointsCollection> collection;
  AutoPtr<Mirevo::ISceneGraphNode> node;
  AutoPtr<CNotificationLog> log;
};

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Points 0 and 1 lie 4 pixels apart (both within the tolerance of a click between them), point 2
// far from them, point 3 on the far side.
const std::vector<Pixel> kFourPoints = {{200, 300}, {204, 300}, {500, 200}, {700, 500}};
constexpr Pixel kBetweenZeroAndOne{202, 300};
constexpr Pixel kEmptySpace{400, 500};

// ------------------------------------------------------------------------------------------------
// Clicks: the selection rules and "SelectPoint".

struct ClickCase {
  const char* name;
  Long editionMode;
  std::vector<ULong> before;  // selected before the click, in order
  Pixel at;
  ULong keys;
  std::vector<std::int32_t> after;
  std::vector<std::string> notified;  // the "SelectPoint" lines
};
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class PointClicks : public PointsCollectionTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PointClicks, SelectAsTheKeysAndTheEditionModeSay) {
  const ClickCase& c = GetParam();
  Hang(kFourPoints);
  Modes()->SetEditionMode(Mirevo::EditionModeType{c.editionMode});
  Preselect(c.before);

  Click(c.at, c.keys);

  EXPECT_THAT(Selection(), ElementsAreArray(c.after));
  EXPECT_THAT(log->Of("SelectPoint"), ElementsAreArray(c.notified));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, PointClicks,
    ::testing::Values(
        ClickCase{"TwoPointsWithinTheToleranceAreBothHit", 1, {2}, kBetweenZeroAndOne, 0, {0, 1},
                  {"SelectPoint 0=0 1=1"}},
        ClickCase{"PlainOnEmptySpaceClearsSilently", 1, {2, 3}, kEmptySpace, 0, {}, {}},
        ClickCase{"ShiftAddsTheHitsAfterTheSelection", 1, {3}, kFourPoints[2], kShift, {3, 2},
                  {"SelectPoint 3=3 2=2"}},
        ClickCase{"ShiftOnASelectedPointChangesNothing", 1, {2}, kFourPoints[2], kShift, {2}, {}},
        ClickCase{"CtrlOnASelectedPointDeselectsIt", 1, {2, 3}, kFourPoints[2], kControl, {3}, {"SelectPoint 3=3"}},
        ClickCase{"CtrlOnAPointNotSelectedAddsIt", 1, {3}, kFourPoints[2], kControl, {3, 2}, {"SelectPoint 3=3 2=2"}},
        ClickCase{"CtrlOnEmptySpaceSendsNothing", 1, {3}, kEmptySpace, kControl, {3}, {}},
        ClickCase{"CtrlTogglesEachHitFromTheLast", 1, {0}, kBetweenZeroAndOne, kControl, {1}, {"SelectPoint 1=1"}},
        ClickCase{"DragModeKeepsTheGroupOnAClickOnAMember", 2, {2, 3}, kFourPoints[3], 0, {2, 3}, {}},
        ClickCase{"DragModeTakesACtrlClickOnAMemberAsShift", 2, {2, 3}, kFourPoints[2], kControl, {2, 3}, {}},
        ClickCase{"DragModeKeepsTheSelectionOnEmptySpace", 2, {2, 3}, kEmptySpace, 0, {2, 3}, {}},
        ClickCase{"DragModeReplacesOnAPointNotSelected", 2, {3}, kFourPoints[2], 0, {2}, {"SelectPoint 2=2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointsCollectionTest, ARayPickNamesEveryHitPointAndThePressColoursThemSelected) {
  Hang(kFourPoints);
  Mirevo::HitList hits;
  AutoPtr<Mirevo::IIntersectable> scene(static_cast<Mirevo::IIntersectable*>(
      viewport->GetSceneRoot()->GetInterface(Mirevo::IIntersectable::iid)));
  Mirevo::ViewportEvent3D hover;
  hover.camera = viewport->GetCamera();
  hover.camera->GetProjectedPoint(WorldAt(kBetweenZeroAndOne), hover.position);
  ASSERT_TRUE(scene->IntersectRay(hits, {}, {0, 0, 1}, hover.position, &hover));
  ASSERT_EQ(hits.size(), 1u);
  ASSERT_EQ(hits[0].parameters.size(), 2u);
  EXPECT_EQ(hits[0].parameters[0].GetName(), "_HIT_POINT_");
  EXPECT_EQ(hits[0].parameters[0].GetLong(), 0);
  EXPECT_EQ(hits[0].parameters[1].GetLong(), 1);
  EXPECT_THAT(Selection(), IsEmpty()) << "only a press selects";

  Click(kBetweenZeroAndOne);
  auto* sprites = dynamic_cast<Voxadel::CPoint3Vector*>([&] {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf unused;
    static_cast<Render::IRenderSystemClient*>(collection->GetInterface(Render::IRenderSystemClient::iid))
        ->GetSubObject(0, client, unused);
    return client;
  }());
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(sprites->GetColor(0), 0xFFFF0000u);
  EXPECT_EQ(sprites->GetColor(1), 0xFFFF0000u);
  EXPECT_EQ(sprites->GetColor(2), 0xDD00FF00u);
}

// ------------------------------------------------------------------------------------------------
// Rectangles in Selection mode, through the camera's real projection.

struct RectangleCase {
  const char* name;
  std::vector<ULong> before;
  ULong keys;
  std::vector<std::int32_t> after;
  std::vector<std::string> notified;
};
void PrintTo(const RectangleCase& c, std::ostream* out) { *out << c.name; }

class PointRectangles : public PointsCollectionTest, public ::testing::WithParamInterface<RectangleCase> {};

// The rectangle from (150, 150) to (501, 320) holds points 0, 1 and 2 by a pixel; point 3 lies outside.
TEST_P(PointRectangles, SelectThePointsStrictlyInside) {
  const RectangleCase& c = GetParam();
  viewport->SetViewportMode(Mirevo::eModeSelection);
  Hang({{200, 300}, {204, 300}, {500, 200}, {700, 500}, {502, 200}, {300, 321}});
  Preselect(c.before);

  Press({150, 150}, c.keys);
  Move({300, 250}, c.keys);
  Release({501, 320}, c.keys);

  EXPECT_THAT(Selection(), ElementsAreArray(c.after));
  EXPECT_THAT(log->Of("SelectPoint"), ElementsAreArray(c.notified));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, PointRectangles,
    ::testing::Values(RectangleCase{"PlainSelectsExactlyThoseInside", {3}, 0, {0, 1, 2}, {"SelectPoint 0=0 1=1 2=2"}},
                      RectangleCase{"ShiftAddsThemToTheSelection", {3, 1}, kShift, {3, 1, 0, 2},
                                    {"SelectPoint 3=3 1=1 0=0 2=2"}},
                      RectangleCase{"CtrlSelectsTheSymmetricDifference", {3, 1}, kControl, {3, 0, 2},
                                    {"SelectPoint 3=3 0=0 2=2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Drags in edition mode 2.

// A press on point 0, moves of 10 and then 5 pixels (the first never moves, the second stays inside
// the band the first left), then 6 pixels (past it): the point follows the pointer on the plane of
// the node's third axis.
struct PlaneDragCase {
  const char* name;
  CTransformf place;
};
void PrintTo(const PlaneDragCase& c, std::ostream* out) { *out << c.name; }

class PlaneDrags : public PointsCollectionTest, public ::testing::WithParamInterface<PlaneDragCase> {};

TEST_P(PlaneDrags, MovePastTheDeadBandOnTheNodesPlane) {
  Hang(kFourPoints, GetParam().place);
  Modes()->SetEditionMode(Mirevo::EditionModeType{2});
  const Pixel grab = kFourPoints[2];

  Press(grab);
  EXPECT_THAT(log->lines, ElementsAre("SelectPoint 2=2", "BeginDrag 0=2"));
  Move({grab.x + 10, grab.y});
  EXPECT_THAT(log->Of("ContinueDrag"), IsEmpty()) << "the first move never moves";
  Move({grab.x + 5, grab.y});
  EXPECT_THAT(log->Of("ContinueDrag"), IsEmpty()) << "5 pixels lie inside the band the 10 left";
  Move({grab.x + 6, grab.y + 1});
  EXPECT_THAT(log->Of("ContinueDrag"), ElementsAre("ContinueDrag 2=2"));
  ExpectNear(WorldPoint(2), WorldAt({grab.x + 6, grab.y + 1}), "the point under the pointer");
  Move({grab.x + 40, grab.y - 30});
  ExpectNear(WorldPoint(2), WorldAt({grab.x + 40, grab.y - 30}), "and on along it");
  Release({grab.x + 40, grab.y - 30});

  EXPECT_THAT(log->Of("EndDrag"), ElementsAre("EndDrag 0=2"));
  ExpectNear(WorldPoint(3), WorldAt(kFourPoints[3]), "a point not selected stays");
  CTransformf reference;
  Modes()->GetCoordRefMode(reference);
  EXPECT_EQ(reference, CTransformf::Identity()) << "the release gives the reference frame back";
}

INSTANTIATE_TEST_SUITE_P(Nodes, PlaneDrags,
                         ::testing::Values(PlaneDragCase{"Unmoved", CTransformf::Identity()},
                                           PlaneDragCase{"TurnedAndShifted", TurnedAboutZ(0.15f, {0.5f, -0.25f, 2.0f})},
                                           PlaneDragCase{"TurnedBackwards", TurnedAboutZ(-0.4f, {-1, 0, 0.5f})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointsCollectionTest, APressOnAMemberOfTheSelectionDragsTheWholeGroup) {
  Hang(kFourPoints);
  Modes()->SetEditionMode(Mirevo::EditionModeType{2});
  Preselect({3, 2});
  const Pixel grab = kFourPoints[2];

  Press(grab);
  Move({grab.x + 20, grab.y});
  Move({grab.x + 30, grab.y + 10});
  Release({grab.x + 30, grab.y + 10});

  EXPECT_THAT(Selection(), ElementsAre(3, 2));
  EXPECT_THAT(log->lines, ElementsAre("BeginDrag 0=3 1=2", "ContinueDrag 3=3 2=2", "EndDrag 0=3 1=2"))
      << "\"BeginDrag\" names each point by its place in the selection, \"ContinueDrag\" by its index";
  const CPoint3f shift = WorldAt({30, 10}) - WorldAt({0, 0});
  ExpectNear(WorldPoint(2), WorldAt(kFourPoints[2]) + shift, "the grabbed point");
  ExpectNear(WorldPoint(3), WorldAt(kFourPoints[3]) + shift, "the other member");
}

// Screen drags along the axes of a reference frame turned a quarter about z: its first axis is the
// world's y, so a move of (dx, dy) pixels carries the point (dx - dy) / 200 along y.
struct ScreenDragCase {
  const char* name;
  Long directionMode;
  CPoint3f expectedShift;  // for the move of (+30, +10) pixels
};
void PrintTo(const ScreenDragCase& c, std::ostream* out) { *out << c.name; }

class ScreenDrags : public PointsCollectionTest, public ::testing::WithParamInterface<ScreenDragCase> {};

TEST_P(ScreenDrags, MoveAlongTheReferenceFramesAxes) {
  const ScreenDragCase& c = GetParam();
  Hang(kFourPoints);
  Modes()->SetEditionMode(Mirevo::EditionModeType{2});
  Modes()->SetCoordRefMode(Mirevo::EditionModeCoordRef{1}, TurnedAboutZ(0.25f, {}));
  Modes()->SetDirectionMode(Mirevo::EditionModeDirection{c.directionMode});
  const Pixel grab = kFourPoints[2];

  Press(grab);
  Move({grab.x + 2, grab.y});
  Move({grab.x + 30, grab.y + 10});
  Release({grab.x + 30, grab.y + 10});

  ExpectNear(WorldPoint(2), WorldAt(grab) + c.expectedShift, c.name);
  const bool moves = Math::Length(c.expectedShift) > 0;
  EXPECT_EQ(log->Of("ContinueDrag").size(), moves ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenDrags,
    ::testing::Values(ScreenDragCase{"AlongTheFirstAxis", 1, {0, 0.1f, 0}},
                      ScreenDragCase{"AlongTheSecondAxis", 2, {-0.1f, 0, 0}},
                      ScreenDragCase{"AlongTheThirdAxis", 3, {0, 0, 0.1f}},
                      // dx along the first axis, dy along the second: (0.15 along y) and (-0.05 along -x)
                      ScreenDragCase{"FreeInTheFramesFirstPlane", 0, {0.05f, 0.15f, 0}},
                      ScreenDragCase{"ModeSevenMovesNothing", 7, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointsCollectionTest, ARayParallelToTheDragPlaneMovesNothing) {
  Hang(kFourPoints);
  Modes()->SetEditionMode(Mirevo::EditionModeType{2});
  Modes()->SetDirectionMode(Mirevo::EditionModeDirection{6});  // the plane across x, seen edge on
  const Pixel grab = kFourPoints[2];

  Press(grab);
  for (Long step = 1; step <= 4; ++step) Move({grab.x + 20 * step, grab.y + 5 * step});
  Release({grab.x + 80, grab.y + 20});

  ExpectNear(WorldPoint(2), WorldAt(grab), "the point stays");
  EXPECT_THAT(log->Of("ContinueDrag"), IsEmpty());
  EXPECT_THAT(log->Of("EndDrag"), ElementsAre("EndDrag 0=2"));
}

TEST_F(PointsCollectionTest, OutsideEditionModeTwoAPressSelectsButNeverDrags) {
  Hang(kFourPoints);
  const Pixel grab = kFourPoints[2];

  Press(grab);
  Move({grab.x + 20, grab.y});
  Move({grab.x + 60, grab.y});
  Release({grab.x + 60, grab.y});

  EXPECT_THAT(log->lines, ElementsAre("SelectPoint 2=2"));
  ExpectNear(WorldPoint(2), WorldAt(grab), "the point stays");
}

// ------------------------------------------------------------------------------------------------
// Indexes out of range, and the selection across a resize.

TEST_F(PointsCollectionTest, IndexesOutOfRangeReadAndWriteNothing) {
  Hang({{200, 300}, {300, 300}});
  const CPoint3f first = *collection->GetPoint(0);
  for (ULong outside : {ULong(2), ULong(1000), ULong(-1)}) {
    collection->SetPoint(outside, {9, 9, 9});
    collection->SetPointColor(outside, 0xFF123456u);
    collection->SetSelected(outside, true);
    EXPECT_EQ(collection->GetPoint(outside), nullptr) << outside;
  }
  EXPECT_EQ(collection->GetNumPoints(), 2u);
  EXPECT_EQ(*collection->GetPoint(0), first);
  EXPECT_THAT(Selection(), IsEmpty());

  Preselect({1, 0});
  collection->SetNumPoints(1);
  EXPECT_THAT(Selection(), ElementsAre(0)) << "a point that went leaves the selection";
  collection->SetNumPoints(3);
  EXPECT_EQ(*collection->GetPoint(2), CPoint3f{});
  EXPECT_THAT(Selection(), ElementsAre(0));
}

}  // namespace
