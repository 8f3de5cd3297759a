// The line collection driven as the running program drives it: mouse records on the window layer
// reach a viewport whose navigation handler picks the lines through the camera (a click, or a
// rectangle in Selection mode) and whose dispatch hands the press to the collection's handler. The
// viewport's camera is orthographic, 4 by 3 units in an 800 by 600 window looking along +z, so the
// pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200) at any depth; the line pick
// tolerance (0.01 of the half width) is 4 pixels across.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IPointsCollection.h"
#include "curves/collection/LineCollection.h"
#include "curves/polyline/Polyline.h"
#include "curves/spline/AutoSpline.h"
#include "grob/MouseViewportFixture.h"
#include "grob/NotificationLog.h"
#include "scenegraph/SceneGraphNode.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewport;
using Mirevo::I3DCurve;
using Mirevo::ILineCollection;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr ULong kRed = 0xFFFF0000u;

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

CPoint3f WorldAt(Pixel p, float depth = 0.0f) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, depth}; }

// A square loop of the given side with its first corner at the pixel, as a section is drawn.
std::vector<Pixel> Loop(Pixel corner, Long side = 100) {
  return {corner, {corner.x + side, corner.y}, {corner.x + side, corner.y + side}, {corner.x, corner.y + side}};
}

// Three section-like loops side by side; the middle of each one's top edge, and a pixel on none.
const std::vector<std::vector<Pixel>> kSections = {Loop({100, 100}), Loop({300, 100}), Loop({500, 100})};
const std::vector<Pixel> kOnSection = {{150, 100}, {350, 100}, {550, 100}};
constexpr Pixel kEmptySpace{400, 450};
const std::vector<ULong> kSectionColors = {0xFF102030u, 0xFF405060u, 0xFF708090u};

class LineCollectionTest : public MouseViewportFixture {
protected:
  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = Listening(MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeMove);
    log = recording::Made<CNotificationLog>();
    AutoPtr<ICommon> made = kernel.CreateObject(ULong(Mirevo::CLineCollection::implID));
    ASSERT_NE(made.Get(), nullptr);
    collection = As<ILineCollection>(made);
    ASSERT_NE(collection.Get(), nullptr);
    As<Mirevo::INotifyGenerator>(collection)->ConnectObject(log);
  }
  void ReleaseTestObjects() override {
    collection = nullptr;
    node = nullptr;
  }

  // A curve made by class id through the pixels at one depth, added with its colour.
  I3DCurve* AddCurve(ULong classId, const std::vector<Pixel>& pixels, bool closed, ULong color, float depth = 0.0f) {
    AutoPtr<I3DCurve> curve(kernel.CreateObject(classId));
    EXPECT_NE(curve.Get(), nullptr);
    if (curve == nullptr) return nullptr;
    for (Pixel p : pixels) curve->AddPoint(WorldAt(p, depth));
    if (closed) curve->Close();
    curve->Update();
    collection->AddLine(curve, color);
    return curve;
  }
  I3DCurve* AddPolyline(const std::vector<Pixel>& pixels, bool closed, ULong color = 0xFFFFFFFFu, float depth = 0.0f) {
    return AddCurve(Mirevo::C3DPolyline::implID, pixels, closed, color, depth);
  }
  void AddSections() {
    for (std::size_t i = 0; i < kSections.size(); ++i) AddPolyline(kSections[i], true, kSectionColors[i]);
  }

  // The collection built and hung in a node under the scene root.
  void Hang(const CTransformf& place = CTransformf::Identity()) {
    collection->Build();
    node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(collection));
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
  }

  // Selected by clicks as a user does: the first plainly, the others with Shift.
  void ClickSelect(const std::vector<ULong>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) Click(kOnSection[lines[i]], i == 0 ? 0 : kShift);
  }

  std::vector<std::int32_t> Selection() {
    std::vector<std::int32_t> selection;
    collection->GetSelection(selection);
    return selection;
  }
  Render::IRenderSystemClient* SubObject(ULong index) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf unused;
    As<Render::IRenderSystemClient>(collection)->GetSubObject(index, client, unused);
    return client;
  }
  const Voxadel::CSimpleMesh& Mesh() {
    auto* mesh = dynamic_cast<Voxadel::CSimpleMesh*>(SubObject(0));
    EXPECT_NE(mesh, nullptr);
    return *mesh;
  }
  AutoPtr<Mirevo::IPointsCollection> ControlPoints() { return As<Mirevo::IPointsCollection>(SubObject(1)); }
  ULong SubObjectCount() { return As<Render::IRenderSystemClient>(collection)->GetNumSubObjects(nullptr); }
  std::vector<ULong> MeshColors() {
    std::vector<ULong> colors;
    for (ULong v = 0; v < Mesh().GetNumVertices(); ++v) colors.push_back(Mesh().GetColor(0, v));
    return colors;
  }

  CViewport* viewport = nullptr;
  AutoPtr<ILineCollection> collection;
  AutoPtr<Mirevo::ISceneGraphNode> node;
  AutoPtr<CNotificationLog> log;
};

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// ------------------------------------------------------------------------------------------------
// Two lines over one another: the pick keeps the nearer.

struct OverlapCase {
  const char* name;
  float depth0, depth1;
  bool nearestOnly;
  std::vector<std::int32_t> selected;
};
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class OverlappingLines : public LineCollectionTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingLines, AClickSelectsTheLineNearestTheCamera) {
  const OverlapCase& c = GetParam();
  AddPolyline({{100, 300}, {700, 300}}, false, 0xFFFFFFFFu, c.depth0);
  AddPolyline({{100, 300}, {700, 300}}, false, 0xFFFFFFFFu, c.depth1);
  collection->SetNearestOnly(c.nearestOnly);
  Hang();

  Click({400, 300});

  EXPECT_THAT(Selection(), ElementsAreArray(c.selected));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, OverlappingLines,
    ::testing::Values(OverlapCase{"TheSecondNearer", 2.0f, 1.0f, true, {1}},
                      OverlapCase{"TheFirstNearer", 1.0f, 2.0f, true, {0}},
                      OverlapCase{"EqualDepthKeepsTheLowerIndex", 1.5f, 1.5f, true, {0}},
                      OverlapCase{"WithoutNearestOnlyBoth", 2.0f, 1.0f, false, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineCollectionTest, ALineIsPickedWhereItsNodePutsIt) {
  AddSections();
  CTransformf shifted = CTransformf::Identity();
  shifted.translation = WorldAt({0, 40}) - WorldAt({0, 0});
  Hang(shifted);

  Click(kOnSection[0]);
  EXPECT_THAT(Selection(), IsEmpty()) << "the line lies 40 pixels lower";
  Click({kOnSection[0].x, kOnSection[0].y + 40});
  EXPECT_THAT(Selection(), ElementsAre(0));
}

// ------------------------------------------------------------------------------------------------
// Clicks: the selection rules, "_LINE_SELECT_" and "ClearSelection".

struct ClickCase {
  const char* name;
  std::vector<ULong> before;  // clicked before, the first plainly, the others with Shift
  Pixel at;
  ULong keys;
  std::vector<std::int32_t> after;
  std::vector<std::string> notified;  // "_LINE_SELECT_" and "ClearSelection", in order
};
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class LineClicks : public LineCollectionTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LineClicks, SelectAsTheKeysSay) {
  const ClickCase& c = GetParam();
  AddSections();
  Hang();
  ClickSelect(c.before);
  log->lines.clear();

  Click(c.at, c.keys);

  EXPECT_THAT(Selection(), ElementsAreArray(c.after));
  std::vector<std::string> notified = log->Of("_LINE_SELECT_");
  for (const std::string& line : log->Of("ClearSelection")) notified.push_back(line);
  EXPECT_THAT(notified, ElementsAreArray(c.notified));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, LineClicks,
    ::testing::Values(
        ClickCase{"PlainSelectsTheLine", {}, kOnSection[1], 0, {1}, {"_LINE_SELECT_ _LINE_SELECTED_=1"}},
        ClickCase{"PlainReplacesTheSelection", {0, 2}, kOnSection[1], 0, {1}, {"_LINE_SELECT_ _LINE_SELECTED_=1"}},
        ClickCase{"PlainOnTheOneSelectedLineChangesNothing", {1}, kOnSection[1], 0, {1}, {}},
        ClickCase{"PlainOnOneOfTwoSelectedKeepsItAlone", {0, 1}, kOnSection[1], 0, {1},
                  {"_LINE_SELECT_ _LINE_SELECTED_=1"}},
        ClickCase{"ShiftAddsTheLine", {0}, kOnSection[2], kShift, {0, 2}, {"_LINE_SELECT_ _LINE_SELECTED_=2"}},
        ClickCase{"ShiftOnASelectedLineChangesNothing", {0, 2}, kOnSection[2], kShift, {0, 2}, {}},
        ClickCase{"CtrlOnASelectedLineDeselectsIt", {0, 2}, kOnSection[0], kControl, {2}, {"_LINE_SELECT_"}},
        ClickCase{"CtrlOnAnotherLineAddsIt", {0}, kOnSection[1], kControl, {0, 1},
                  {"_LINE_SELECT_ _LINE_SELECTED_=1"}},
        ClickCase{"CtrlOnEmptySpaceChangesNothing", {0}, kEmptySpace, kControl, {0}, {}},
        ClickCase{"PlainOnEmptySpaceClears", {0, 2}, kEmptySpace, 0, {}, {"_LINE_SELECT_", "ClearSelection"}},
        ClickCase{"PlainOnEmptySpaceWithNothingSelected", {}, kEmptySpace, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineCollectionTest, SelectedLinesAreDrawnInTheSelectedColour) {
  AddSections();
  Hang();
  const ULong perLine = 5;  // a closed loop of four points, one sample per segment
  ASSERT_EQ(Mesh().GetNumVertices(), 3 * perLine);

  ClickSelect({2, 0});

  for (ULong line = 0; line < 3; ++line) {
    const ULong expected = line == 1 ? kSectionColors[1] : kRed;
    for (ULong v = 0; v < perLine; ++v) EXPECT_EQ(Mesh().GetColor(0, line * perLine + v), expected) << line;
  }
  Click(kOnSection[0], kControl);
  EXPECT_EQ(Mesh().GetColor(0, 0), kSectionColors[0]) << "a line let go takes its own colour again";
}

// ------------------------------------------------------------------------------------------------
// Rectangles in Selection mode, through the camera's real projection.

struct RectangleCase {
  const char* name;
  std::vector<ULong> before;
  Pixel from, to;
  ULong keys;
  std::vector<std::int32_t> after;
  std::string notified;  // the last "_LINE_SELECT_"
};
void PrintTo(const RectangleCase& c, std::ostream* out) { *out << c.name; }

class LineRectangles : public LineCollectionTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(LineRectangles, SelectTheLinesTheRectangleCrosses) {
  const RectangleCase& c = GetParam();
  AddSections();
  Hang();
  ClickSelect(c.before);
  viewport->SetViewportMode(Mirevo::eModeSelection);
  log->lines.clear();

  Press(c.from, c.keys);
  Move({(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2}, c.keys);
  Release(c.to, c.keys);

  EXPECT_THAT(Selection(), ElementsAreArray(c.after));
  const std::vector<std::string> sent = log->Of("_LINE_SELECT_");
  EXPECT_EQ(sent.empty() ? "<none>" : sent.back(), c.notified);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, LineRectangles,
    ::testing::Values(
        RectangleCase{"PlainSelectsTheLinesCrossed", {0}, {250, 50}, {650, 150}, 0, {1, 2},
                      "_LINE_SELECT_ _LINE_SELECTED_=1 _LINE_SELECTED_=2"},
        RectangleCase{"DrawnFromAnyCorner", {}, {650, 150}, {250, 50}, 0, {1, 2},
                      "_LINE_SELECT_ _LINE_SELECTED_=1 _LINE_SELECTED_=2"},
        RectangleCase{"ShiftAddsThem", {0}, {250, 50}, {650, 150}, kShift, {0, 1, 2},
                      "_LINE_SELECT_ _LINE_SELECTED_=1 _LINE_SELECTED_=2"},
        RectangleCase{"CtrlTogglesThem", {0, 1}, {250, 50}, {650, 150}, kControl, {0, 2},
                      "_LINE_SELECT_ _LINE_SELECTED_=2"},
        // Both ends of the top edge of loop 0 lie outside, left and right of the rectangle.
        RectangleCase{"AnEdgeThroughItWithBothEndsOutside", {}, {140, 60}, {160, 140}, 0, {0},
                      "_LINE_SELECT_ _LINE_SELECTED_=0"},
        RectangleCase{"InsideALoopItCrossesNothing", {}, {120, 120}, {180, 180}, 0, {}, "<none>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The mesh.

struct BuildCase {
  const char* name;
  ULong classId;
  std::vector<Pixel> points;
  bool closed;
  ULong vertices, indices;
  ULong drawnVertices;  // those joined by index pairs, from vertex 0 on
};
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

class LineMeshes : public LineCollectionTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(LineMeshes, HoldTheSamplesOfEachLineJoinedInOrder) {
  const BuildCase& c = GetParam();
  I3DCurve* curve = AddCurve(c.classId, c.points, c.closed, 0xFF00FF00u);
  Hang();

  const Voxadel::CSimpleMesh& mesh = Mesh();
  EXPECT_EQ(mesh.GetNumVertices(), c.vertices);
  EXPECT_EQ(mesh.GetNumIndices(), c.indices);
  for (ULong pair = 0; pair + 1 < c.drawnVertices; ++pair) {
    EXPECT_EQ(mesh.GetIndex(2 * pair), pair);
    EXPECT_EQ(mesh.GetIndex(2 * pair + 1), pair + 1);
  }
  if (c.drawnVertices == 0) return;
  const ULong k = curve->GetNumSubdivisions();
  ExpectNear(mesh.GetVertex(0), curve->GetPoint(0), "the line starts at its first point");
  ExpectNear(mesh.GetVertex(k / 2), curve->GetSegmentPoint(0, static_cast<float>(k / 2) / k), "a sample");
  const CPoint3f end = c.closed ? curve->GetPoint(0) : curve->GetPoint(curve->GetNumPoints() - 1);
  ExpectNear(mesh.GetVertex(c.drawnVertices - 1), end, "and ends at its last, or back at its first");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineMeshes,
    ::testing::Values(
        BuildCase{"OpenPolyline", Mirevo::C3DPolyline::implID, {{100, 100}, {200, 100}, {200, 200}, {300, 250}}, false,
                  4, 6, 4},
        BuildCase{"ClosedPolyline", Mirevo::C3DPolyline::implID, Loop({100, 100}), true, 5, 8, 5},
        // Eight samples per segment: k (n - 1) + 1 open, k (n + 1) kept for a closed line, of
        // which k n + 1 are drawn.
        BuildCase{"OpenAutoSpline", Mirevo::C3DAutoSpline::implID, {{100, 100}, {300, 200}, {500, 100}}, false, 17,
                  32, 17},
        BuildCase{"ClosedAutoSpline", Mirevo::C3DAutoSpline::implID, Loop({100, 100}, 200), true, 40, 78, 33},
        BuildCase{"OnePoint", Mirevo::C3DPolyline::implID, {{100, 100}}, false, 1, 0, 0},
        BuildCase{"NoPoint", Mirevo::C3DPolyline::implID, {}, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineCollectionTest, SegmentColoursMeetHalfwayAtEachPointUnlessTheLineIsSelected) {
  I3DCurve* curve = AddPolyline(Loop({100, 100}), true);
  const ULong colors[4] = {0x80200010u, 0x80000030u, 0x80000050u, 0x80400070u};
  for (ULong s = 0; s < 4; ++s) curve->SetSegmentColor(s, colors[s]);
  Hang();

  // Each point's vertex averages its segment with the one before (the first with the closing
  // one), opaque; the closing segment keeps its own colour.
  EXPECT_THAT(MeshColors(), ElementsAre(0xFF300040u, 0xFF100020u, 0xFF000040u, 0x80400070u, 0x80400070u));

  collection->SelectLine(0, true);
  collection->Build();
  EXPECT_THAT(MeshColors(), ElementsAre(kRed, kRed, kRed, kRed, kRed));
}

// ------------------------------------------------------------------------------------------------
// Disabled lines and the lines that may be selected.

TEST_F(LineCollectionTest, ADisabledLineIsNeitherDrawnPickedNorBoxed) {
  AddSections();
  collection->SetLineEnabled(2, false);
  Hang();

  EXPECT_EQ(Mesh().GetNumVertices(), 10u) << "two loops of five vertices";
  EXPECT_THAT(MeshColors(), ::testing::Not(::testing::Contains(kSectionColors[2])));
  float box[6] = {};
  collection->GetBox(box);
  ExpectNear({box[0], box[1], box[2]}, WorldAt({100, 200}), "the box's minimum");
  ExpectNear({box[3], box[4], box[5]}, WorldAt({400, 100}), "its maximum ends at loop 1");

  Click(kOnSection[2]);
  EXPECT_THAT(Selection(), IsEmpty());
  EXPECT_FALSE(log->Received("_LINE_SELECT_"));
  EXPECT_FALSE(collection->IsLineEnabled(2));
}

TEST_F(LineCollectionTest, WithoutSelectAnyOnlyLinesWhoseFlagIsSetAreSelected) {
  AddSections();
  collection->SetLineFlag(0, true);
  collection->SetLineFlag(1, false);
  collection->SetLineFlag(2, false);
  collection->SetSelectAny(false);
  Hang();

  Click(kOnSection[1]);
  EXPECT_THAT(Selection(), IsEmpty());
  collection->SelectLine(1, true);
  EXPECT_THAT(Selection(), IsEmpty()) << "not even by SelectLine";
  viewport->SetViewportMode(Mirevo::eModeSelection);
  LeftDrag({50, 50}, {{650, 150}});
  EXPECT_THAT(Selection(), ElementsAre(0)) << "a rectangle over all three";

  collection->SetSelectAny(true);
  collection->SelectLine(1, true);
  EXPECT_THAT(Selection(), ElementsAre(0, 1));
}

TEST_F(LineCollectionTest, DeselectingALineNotSelectedLeavesTheList) {
  AddSections();
  collection->SelectLine(2, true);
  collection->SelectLine(0, true);
  collection->SelectLine(2, true);
  EXPECT_THAT(Selection(), ElementsAre(2, 0)) << "selecting again keeps the order";
  collection->SelectLine(1, false);
  EXPECT_THAT(Selection(), ElementsAre(2, 0));
  collection->SelectLine(2, false);
  EXPECT_THAT(Selection(), ElementsAre(0));
}

TEST_F(LineCollectionTest, LineIndexesOutOfRangeReadAndWriteNothing) {
  AddSections();
  Hang();
  for (ULong outside : {ULong(3), ULong(1000), ULong(-1)}) {
    collection->SelectLine(outside, true);
    collection->SetLineEnabled(outside, false);
    collection->SetLineFlag(outside, true);
    collection->SetLineColor(outside, 0xFF123456u);
    EXPECT_EQ(collection->GetLine(outside), nullptr) << outside;
    EXPECT_FALSE(collection->IsLineEnabled(outside)) << outside;
    EXPECT_FALSE(collection->GetLineFlag(outside)) << outside;
  }
  EXPECT_THAT(Selection(), IsEmpty());
  EXPECT_EQ(collection->GetNumLines(), 3u);
  collection->Build();
  EXPECT_THAT(MeshColors(), ::testing::Not(::testing::Contains(0xFF123456u)));
}

// ------------------------------------------------------------------------------------------------
// Display modes.

TEST_F(LineCollectionTest, DisplayModeOneShowsTheSelectedLinesPointsInSelectionOrder) {
  AddSections();
  EXPECT_EQ(SubObjectCount(), 0u) << "nothing drawn before Build";
  Hang();
  EXPECT_EQ(SubObjectCount(), 1u);
  ClickSelect({2, 0});

  collection->SetDisplayMode(1);

  EXPECT_EQ(SubObjectCount(), 2u);
  AutoPtr<Mirevo::IPointsCollection> points = ControlPoints();
  ASSERT_NE(points.Get(), nullptr);
  ASSERT_EQ(points->GetNumPoints(), 8u);
  for (ULong i = 0; i < 4; ++i) {
    ExpectNear(*points->GetPoint(i), collection->GetLine(2)->GetPoint(i), "line 2 first");
    ExpectNear(*points->GetPoint(4 + i), collection->GetLine(0)->GetPoint(i), "then line 0");
  }
  Click(kOnSection[1], kShift);
  EXPECT_EQ(ControlPoints()->GetNumPoints(), 12u) << "a line added to the selection brings its points";
}

TEST_F(LineCollectionTest, DraggingAControlPointInDisplayModeOneMovesItsLine) {
  AddSections();
  Hang();
  ClickSelect({0, 2});
  collection->SetDisplayMode(1);
  As<Mirevo::IEditionMode>(collection)->SetEditionMode(Mirevo::EditionModeType{2});
  log->lines.clear();
  const Pixel grab = kSections[2][1];  // point 1 of line 2, point 5 of the gathered ones

  Press(grab);
  Move({grab.x + 20, grab.y});
  Move({grab.x + 30, grab.y + 10});
  Release({grab.x + 30, grab.y + 10});

  EXPECT_THAT(log->lines, ElementsAre("SelectPoint 5=5", "BeginDrag 0=5", "ContinueDrag 5=5", "EndDrag 0=5"));
  const CPoint3f moved = WorldAt({grab.x + 30, grab.y + 10});
  ExpectNear(collection->GetLine(2)->GetPoint(1), moved, "the line's point follows");
  ExpectNear(collection->GetLine(0)->GetPoint(1), WorldAt(kSections[0][1]), "the other line stays");
  ExpectNear(Mesh().GetVertex(5 * 2 + 1), moved, "the mesh is drawn anew");
  EXPECT_THAT(Selection(), ElementsAre(0, 2)) << "a press on a selected line grabs its points";
}

TEST_F(LineCollectionTest, APressWithoutMovingEndsNoDrag) {
  AddSections();
  Hang();
  ClickSelect({1});
  collection->SetDisplayMode(1);
  As<Mirevo::IEditionMode>(collection)->SetEditionMode(Mirevo::EditionModeType{2});
  log->lines.clear();

  Click(kSections[1][0]);

  EXPECT_TRUE(log->Received("BeginDrag"));
  EXPECT_FALSE(log->Received("EndDrag"));
}

TEST_F(LineCollectionTest, DisplayModeTwoIgnoresPicksAndEvents) {
  AddSections();
  Hang();
  ClickSelect({1});
  collection->SetDisplayMode(2);
  log->lines.clear();

  Click(kOnSection[0]);
  Click(kEmptySpace);
  viewport->SetViewportMode(Mirevo::eModeSelection);
  LeftDrag({50, 50}, {{650, 150}});

  EXPECT_THAT(Selection(), ElementsAre(1));
  EXPECT_THAT(log->lines, IsEmpty());
  EXPECT_EQ(SubObjectCount(), 1u);
}

}  // namespace
