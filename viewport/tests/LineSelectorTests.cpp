// The line selector driven as its tool drives it: mouse records on the window layer reach a viewport
// in Creation mode, whose "VLeftDown", "VMouseMove" and "VLeftUp" records are handed to the selector
// with the node of the curve. The viewport's camera is orthographic, 4 by 3 units in an 800 by 600
// window looking along +z, so the pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200).
// The camera's hit size is set to 0.04: a press closer than 0.02 (8 pixels along x) to a piece's
// end reports nothing.
#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Math/Inverse.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineSelector.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "grob/MouseViewportFixture.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/editionobjects/LineSelector.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CLineSelector;
using Mirevo::CViewport;
using Mirevo::CViewportNotificationInfo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr ULong kPolylineClass = 32074;
// Colour of both vertices of a piece that is not hovered. A hovered piece carries kRed instead.
constexpr ULong kWhite = 0xffffffff;
constexpr ULong kRed = 0xffff0000;
constexpr const char* kLineEffect = "Dat/shaders/VertexColor_Alpha.fx";
constexpr const char* kSelectorFile = "Dat/Grobs/Instances/Tools/EditionObjects/LineSelector.Grob.qxx";

// The y axis turns over, since pixel rows grow downwards while world y grows upwards. The middle
// of the window, (400, 300), gives (0, 0, 0), and (300, 300) gives (-0.5, 0, 0). Points from here
// lie in the plane z = 0.
CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }

// The tolerance is far finer than a pixel: one pixel is 1 / 200 = 0.005 world units, so 1e-4 is a
// fiftieth of it. A hit point rounded to whole pixels could still pass, but one off by a pixel
// could not.
void ExpectNear(const CPoint3f& actual, const CPoint3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// An open line along the middle of the window: pixels (200, 300), (400, 300), (600, 300).
const std::vector<Pixel> kOpenLine = {{200, 300}, {400, 300}, {600, 300}};
// A closed rectangle: (200, 200), (600, 200), (600, 400), (200, 400).
const std::vector<Pixel> kRectangle = {{200, 200}, {600, 200}, {600, 400}, {200, 400}};

// Hands the viewport's mouse records to the selector as its tool does, with the curve's node.
class CToolForwarder : public Core::CBaseNotifyListener {
public:
  // Edit subscribes the forwarder to exactly these slots. A further slot needs both an entry here
  // and a branch in Notify, or its records are dropped there.
  static constexpr const char* kSlots[] = {"VLeftDown", "VMouseMove", "VLeftUp"};
  const char* GetName() override { return "ToolForwarder"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    // The class id is compared before the cast below, because the base record type says nothing of
    // its real kind. Without an action, or with a record of another kind, the notification passes
    // through untouched.
    if (action == nullptr || info == nullptr || info->m_uiCID != CViewportNotificationInfo::CID) return eContinue;
    // The node is written into a copy, so the record that the viewport sent stays as it was for
    // its other listeners. Whatever node the viewport had put in is replaced, even by null, which
    // is how a test runs without a node.
    CViewportNotificationInfo record(*static_cast<CViewportNotificationInfo*>(info));
    record.node = node;
    if (key == FastString("VLeftDown")) action->OnMouseDown(&record);
    else if (key == FastString("VMouseMove")) action->OnMouseMove(&record);
    else if (key == FastString("VLeftUp")) action->OnMouseUp(&record);
    // Continuing lets listeners that come after this one receive the same notification.
    return eContinue;
  }
  Mirevo::IToolAction* action = nullptr;
  Mirevo::ISceneGraphNode* node = nullptr;
};

// Every record sent on the selector's three slots, with the slot's name.
class CSelectorSlotLog : public Core::CBaseNotifyListener {
public:
  static constexpr const char* kSlots[] = {"UpdateTool", "PreUpdateTool", "PostUpdateTool"};
  const char* GetName() override { return "SelectorSlotLog"; }
  // Both vectors grow together, so records[i] is what was sent on slots[i], in the order of
  // sending. The records are stored by value and can be read after the notification has returned.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    for (const char* slot : kSlots) {
      if (!(key == FastString(slot))) continue;
      slots.emplace_back(slot);
      // An EXPECT is used because the fatal ASSERT macros need a function returning void.
      EXPECT_EQ(info->m_uiCID, Mirevo::CLinesEditionToolsNotificationInfo::CID) << slot;
      records.push_back(*static_cast<Mirevo::CLinesEditionToolsNotificationInfo*>(info));
    }
    return eContinue;
  }
  std::vector<std::string> slots;
  std::vector<Mirevo::CLinesEditionToolsNotificationInfo> records;
};

// Fixture for tests of one selector at a time. The viewport lasts for the whole test, while Edit
// builds the selector, curve, node and two listeners around it. ReleaseTestObjects takes these
// down again, so a test can call Edit repeatedly in a loop.
class LineSelectorTest : public MouseViewportFixture {
protected:
  // This is not a world length. Eight pixels are 8 / 200 = 0.04 world units, whereas half the hit
  // size, 0.02, makes 8 pixels on a width that runs from -1 to 1: 0.02 * 400 = 8.
  static constexpr float kHitSize = 0.04f;

  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = Listening(MakeViewport());
    // Creation mode must be on before any mouse input, since it is the mode in which the viewport
    // sends the records that the forwarder listens for.
    viewport->SetViewportMode(Mirevo::eModeCreation);
    viewport->GetCamera()->SetHitProjectedSize(kHitSize);
  }
  void ReleaseTestObjects() override {
    // Only Edit sets the node, so it is null in tests that stop at MakeSelector. The child has to
    // leave the scene root while this pointer still names it; otherwise the next Edit would add a
    // second node beside the old one.
    if (node != nullptr) viewport->GetSceneRoot()->RemoveChild(node);
    // The forwarder goes before the node and the selector because it refers to both through plain
    // pointers.
    forwarder = nullptr;
    slotLog = nullptr;
    node = nullptr;
    selectorGrob = nullptr;
    curve = nullptr;
  }

  // A selector made by class id, "Data.iNumTesselations" given before its Init when asked.
  CLineSelector* MakeSelector(std::optional<Long> tessellations = std::nullopt) {
    // The new grob replaces the one held before, so a selector pointer obtained from an earlier
    // call should not be used after this line.
    selectorGrob = kernel.CreateObject(ULong(CLineSelector::implID));
    EXPECT_NE(selectorGrob.Get(), nullptr);
    if (selectorGrob == nullptr) return nullptr;
    if (tessellations) selectorGrob->AddProperty("Data.iNumTesselations", "", *tessellations, kMode);
    selectorGrob->Init();
    return Selector();
  }
  CLineSelector* Selector() {
    // The pointer is first given the type that was asked for by iid and only then cast down to the
    // class. Casting the result straight to CLineSelector would skip any pointer adjustment
    // between the class and this base.
    auto* selector = static_cast<Mirevo::ILineSelector*>(selectorGrob->GetInterface(Mirevo::ILineSelector::iid));
    return static_cast<CLineSelector*>(selector);
  }
  Long TessellationValue() {
    // No test expects -100, so a read that leaves the variable alone cannot pass for a real value.
    Long value = -100;
    EXPECT_TRUE(selectorGrob->GetProperty("Data.iNumTesselations", value));
    return value;
  }

  // A polyline made by class id through the given points.
  Mirevo::I3DCurve* MakeCurve(const std::vector<CPoint3f>& points, bool closed) {
    // The fixture keeps the reference and callers get a plain pointer. A second call replaces the
    // curve, so the first pointer should not be relied on after that.
    curve = kernel.CreateObject(kPolylineClass);
    EXPECT_NE(curve.Get(), nullptr);
    for (const CPoint3f& point : points) curve->AddPoint(point);
    if (closed) curve->Close();
    return curve;
  }
  // The curve's points placed so that `place` puts them where the pixels see.
  static std::vector<CPoint3f> PointsSeenAt(const std::vector<Pixel>& pixels, const CTransformf& place) {
    // The node will apply `place` to the curve, so the inverse is applied here first and the two
    // cancel. With a shift of +1 along x, pixel 200 (world x = -1) becomes curve x = -2, which the
    // node shows at pixel 200 again.
    const CTransformf back = Math::Inverse(place);
    std::vector<CPoint3f> points;
    for (Pixel p : pixels) points.push_back(Math::TransformPoint(back, WorldAt(p)));
    return points;
  }

  // A selector with `k` samples per segment on a polyline through the pixels, drawn in a node
  // placed at `place` under the scene root; the mouse records reach it with that node, or with
  // none when `withNode` is false (the curve's points then being taken as world points).
  CLineSelector* Edit(const std::vector<Pixel>& pixels, bool closed, Long k = 1,
                      const CTransformf& place = CTransformf::Identity(), bool withNode = true) {
    CLineSelector* selector = MakeSelector(k);
    selector->SetCurve(MakeCurve(PointsSeenAt(pixels, place), closed));
    node = recording::Made<Mirevo::CSceneGraphNode>();
    // The selector has several interface bases, and the cast names the one the node draws through.
    // The cast to IToolAction below does the same for mouse input.
    node->SetContent(static_cast<Render::IRenderSystemClient*>(selector));
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
    forwarder = recording::Made<CToolForwarder>();
    forwarder->action = static_cast<Mirevo::IToolAction*>(selector);
    // Only the node named in the mouse records changes here. The scene node keeps its placement
    // either way, so drawing and picking can be made to disagree on purpose.
    forwarder->node = withNode ? node.Get() : nullptr;
    // Two notifiers are involved: the viewport's, which feeds the forwarder, and the selector's
    // own below, which feeds the log. Mouse input thus runs from viewport to forwarder to
    // selector, and the report from selector to log.
    auto* notifier = static_cast<Core::INotifier*>(GrobOf(viewport)->GetInterface(Core::INotifier::iid));
    for (const char* slot : CToolForwarder::kSlots) notifier->AddListener(slot, forwarder, Core::INotifier::eDefaultPriority);
    slotLog = recording::Made<CSelectorSlotLog>();
    auto* own = static_cast<Core::INotifier*>(selectorGrob->GetInterface(Core::INotifier::iid));
    for (const char* slot : CSelectorSlotLog::kSlots) own->AddListener(slot, slotLog, Core::INotifier::eDefaultPriority);
    return selector;
  }

  // The colour of each piece of the line mesh, both its vertices agreeing.
  static std::vector<ULong> PieceColours(const CLineSelector& selector) {
    const Voxadel::CSimpleMesh& mesh = selector.GetLineMesh();
    std::vector<ULong> colours;
    // Each piece owns two consecutive vertices, so v / 2 is its number. Writing v + 1 on the left
    // keeps an empty mesh out of the loop, where subtracting from an unsigned count of 0 would
    // wrap.
    for (ULong v = 0; v + 1 < mesh.GetNumVertices(); v += 2) {
      EXPECT_EQ(mesh.GetColor(0, v), mesh.GetColor(0, v + 1)) << "piece " << v / 2;
      colours.push_back(mesh.GetColor(0, v));
    }
    return colours;
  }
  static std::vector<ULong> HighlightedAt(std::size_t pieces, std::optional<std::size_t> piece) {
    // With no piece given the whole line is white. HighlightedAt(4, 1) gives white, red, white,
    // white.
    std::vector<ULong> colours(pieces, kWhite);
    if (piece) colours[*piece] = kRed;
    return colours;
  }

  CViewport* viewport = nullptr;
  AutoPtr<Voxadel::IGrob> selectorGrob;
  AutoPtr<Mirevo::I3DCurve> curve;
  AutoPtr<Mirevo::ISceneGraphNode> node;
  AutoPtr<CToolForwarder> forwarder;
  AutoPtr<CSelectorSlotLog> slotLog;
};

// ==== Segment names ====

struct SegmentCase {
  const char* name;
  bool closed;
  Long samples;
  Pixel press;
  ULong piece;    // in drawing order
  ULong segment;  // as the polyline's InsertPoint takes it
};
// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// messages instead of its raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const SegmentCase& c, std::ostream* out) { *out << c.name; }

// The reported segment is the piece number divided by the samples per segment, except at the end
// of the walk. The last piece of an open line gives the index of the last point, and the closing
// side of a closed one gives the number of points.
class SegmentNames : public LineSelectorTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentNames, APressNamesTheSegmentItsPieceLiesIn) {
  const SegmentCase& c = GetParam();
  CLineSelector* selector = Edit(c.closed ? kRectangle : kOpenLine, c.closed, c.samples);
  // Moving first lets the hover state and the highlight be checked before a button goes down. The
  // press must then name the same segment.
  Move(c.press);
  EXPECT_THAT(selector->GetHoveredSegments(), ElementsAre(c.segment)) << "hovered";
  EXPECT_EQ(PieceColours(*selector), HighlightedAt(selector->GetLineMesh().GetNumVertices() / 2, c.piece));
  Press(c.press);
  Release(c.press);
  // A fatal check, as records[0] is read next. It also shows that the release adds no second
  // report and that the other two slots stay silent.
  ASSERT_THAT(slotLog->slots, ElementsAre("PreUpdateTool"));
  EXPECT_TRUE(slotLog->records[0].hit);
  EXPECT_EQ(slotLog->records[0].segment, c.segment);
  EXPECT_THAT(slotLog->records[0].indices, ElementsAre(c.segment));
}

// With 3 samples the open line has pieces 66.7 pixels long. x = 430 lies in 400 to 466.7, which is
// piece 3 and segment 1; x = 570 lies in the last piece, 5, and gives 2. With 1 sample segment 1
// is itself the last piece, hence 2 again. On the rectangle, (260, 400) is in the third piece of
// side 2, so piece 2 * 3 + 2 = 8, and (200, 300) is the middle of the closing side, piece 3 * 3 +
// 1 = 10, reported as 4.
INSTANTIATE_TEST_SUITE_P(
    OpenAndClosed, SegmentNames,
    ::testing::Values(
        SegmentCase{"OpenFirstSegment", false, 1, {300, 300}, 0, 0},
        SegmentCase{"OpenLastPieceIsTheLastSegmentCode", false, 1, {500, 300}, 1, 2},
        SegmentCase{"OpenInsideSegmentZero", false, 3, {300, 300}, 1, 0},
        SegmentCase{"OpenFirstPieceOfSegmentOne", false, 3, {430, 300}, 3, 1},
        SegmentCase{"OpenLastPieceWithSamples", false, 3, {570, 300}, 5, 2},
        SegmentCase{"ClosedFirstSegment", true, 1, {400, 200}, 0, 0},
        SegmentCase{"ClosedSecondSegment", true, 1, {600, 300}, 1, 1},
        SegmentCase{"ClosedFirstPieceOfTheClosingWalk", true, 1, {400, 400}, 2, 2},
        SegmentCase{"ClosedClosingSegment", true, 1, {200, 300}, 3, 4},
        SegmentCase{"ClosedInsideSegmentZero", true, 3, {400, 200}, 1, 0},
        SegmentCase{"ClosedFirstPieceOfTheClosingWalkWithSamples", true, 3, {260, 400}, 8, 2},
        SegmentCase{"ClosedInsideTheClosingSegment", true, 3, {200, 300}, 10, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ==== Presses ====

struct NearEndCase {
  const char* name;
  Pixel press;
  bool reported;
};
void PrintTo(const NearEndCase& c, std::ostream* out) { *out << c.name; }

class PressNearAnEnd : public LineSelectorTest, public ::testing::WithParamInterface<NearEndCase> {};

// Point 1 of the open line is at (400, 300); half the hit size is 8 pixels along x.
TEST_P(PressNearAnEnd, ReportsOnlyBeyondHalfTheHitSize) {
  const NearEndCase& c = GetParam();
  CLineSelector* selector = Edit(kOpenLine, false);
  Click(c.press);
  // The log is empty for a press too near an end: there is no report with `hit` false to tell the
  // listeners about it.
  EXPECT_EQ(slotLog->slots.size(), c.reported ? 1u : 0u);
  EXPECT_EQ(selector->GetHoveredSegments().size(), 1u) << "the line is still under the pointer";
}

// The distances keep clear of the 8 pixel limit on both sides: 0, 4 and 5 pixels are refused, 12
// are accepted. The case near pixel 600 shows that the ends of the whole line count like the inner
// points.
INSTANTIATE_TEST_SUITE_P(
    PointOne, PressNearAnEnd,
    ::testing::Values(NearEndCase{"FourPixelsBeforeIt", {396, 300}, false},
                      NearEndCase{"FourPixelsAfterIt", {404, 300}, false},
                      NearEndCase{"OnIt", {400, 300}, false},
                      NearEndCase{"NearTheLastPoint", {595, 300}, false},
                      NearEndCase{"TwelvePixelsBeforeIt", {388, 300}, true},
                      NearEndCase{"TwelvePixelsAfterIt", {412, 300}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same pixel is clicked under both placements, so segment and curve parameter must agree while
// the reported coordinates differ. The turn is a quarter round z with a shift, which would expose
// a point left in world space or moved only by the translation.
TEST_F(LineSelectorTest, APressReportsThePointHitInCurveCoordinatesUnderATurnedNode) {
  const CTransformf turned{Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, std::numbers::pi_v<float> / 2),
                           CPoint3f{0.5f, -0.25f, 0}};
  for (const CTransformf& place : {CTransformf::Identity(), turned}) {
    SCOPED_TRACE(place.translation.x != 0 ? "turned" : "identity");
    Edit(kRectangle, true, 1, place);
    Click({450, 400});
    ASSERT_EQ(slotLog->records.size(), 1u);
    EXPECT_EQ(slotLog->records[0].segment, 2u);
    ExpectNear(slotLog->records[0].point, Math::TransformPoint(Math::Inverse(place), WorldAt({450, 400})));
    // Side 2 runs from pixel (600, 400) to (200, 400), so x = 450 lies (600 - 450) / 400 = 0.375
    // along it.
    ExpectNear(curve->GetSegmentPoint(2, 0.375f), slotLog->records[0].point);
    // The next round calls Edit again, and the node of this round must be out of the scene by
    // then.
    ReleaseTestObjects();
  }
}

TEST_F(LineSelectorTest, WithoutANodeTheCurvesPointsAreTakenAsWorldPoints) {
  const CTransformf shifted{Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, 0.0f), CPoint3f{1, 0, 0}};
  // The node would show the line at pixels 200 to 600; the curve's own points lie at 0 to 400.
  Edit(kOpenLine, false, 1, shifted, /*withNode=*/false);
  // This pixel is on the line as the node draws it, but 100 pixels past the curve's own last point
  // at 400, so nothing may be reported. Had the node's placement been used, the click would have
  // hit.
  Click({500, 300});
  EXPECT_THAT(slotLog->slots, IsEmpty());
  Click({100, 300});
  ASSERT_EQ(slotLog->records.size(), 1u);
  EXPECT_EQ(slotLog->records[0].segment, 0u);
  ExpectNear(slotLog->records[0].point, WorldAt({100, 300}));
}

TEST_F(LineSelectorTest, ThePressReportsOnceAndMovesWhileTheButtonIsDownPickNothing) {
  CLineSelector* selector = Edit(kOpenLine, false);
  // The drag first crosses the second piece at (500, 300) and then leaves the curve at (500, 100).
  // Neither the hovered segment nor the log may change while the button is down.
  LeftDrag({300, 300}, {{500, 300}, {500, 100}});
  EXPECT_THAT(slotLog->slots, ElementsAre("PreUpdateTool"));
  EXPECT_THAT(selector->GetHoveredSegments(), ElementsAre(0u)) << "kept from the press";
  // With the button up, the same position is picked again and clears the hover.
  Move({500, 100});
  EXPECT_THAT(selector->GetHoveredSegments(), IsEmpty());
}

// ==== Hover ====

TEST_F(LineSelectorTest, TheHoveredPieceIsHighlightedAndLeavingTheCurveRestoresTheLine) {
  CLineSelector* selector = Edit(kRectangle, true, 1);
  EXPECT_EQ(PieceColours(*selector), HighlightedAt(4, std::nullopt));
  Move({600, 300});
  EXPECT_EQ(PieceColours(*selector), HighlightedAt(4, 1));
  Move({400, 400});
  EXPECT_EQ(PieceColours(*selector), HighlightedAt(4, 2));
  EXPECT_THAT(selector->GetHoveredSegments(), ElementsAre(2u));
  // The middle of the rectangle is 100 pixels from its nearest sides. Only the outline can be
  // hovered, not the area inside.
  Move({400, 300});
  EXPECT_EQ(PieceColours(*selector), HighlightedAt(4, std::nullopt));
  EXPECT_THAT(selector->GetHoveredSegments(), IsEmpty());
  EXPECT_THAT(slotLog->slots, IsEmpty()) << "hovering reports nothing";
}

TEST_F(LineSelectorTest, TheCursorIsACrossOverTheLineAndTheArrowOffItAndAfterARelease) {
  Edit(kOpenLine, false);
  ForgetCursors();
  Move({300, 300});
  Move({320, 300});
  Move({320, 100});
  // Three moves leave two entries, because the second move stays on the line and adds none.
  EXPECT_THAT(CursorsShown(), ElementsAre("CrossCursor", "ArrowCursor"));
  ForgetCursors();
  Click({300, 300});
  // The pointer is still on the line after the click, so this arrow comes from the release and not
  // from leaving the curve.
  EXPECT_THAT(CursorsShown(), ElementsAre("CrossCursor", "ArrowCursor"));
}

// ==== The line mesh ====

struct MeshCase {
  const char* name;
  bool closed;
  Long samples;
  std::vector<CPoint3f> pieceEnds;  // from, to of each piece in order
};
void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

// The expected vertex count is 2 * samples * segments, where three points make two segments when
// open and three when closed. ClosedTwoSamples therefore has 2 * 2 * 3 = 12, and its closing side
// from (2, 2, 0) to (0, 0, 0) is split at (1, 1, 0).
class LineMesh : public LineSelectorTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(LineMesh, JoinsTheSamplesInDrawingOrderInCurveCoordinates) {
  const MeshCase& c = GetParam();
  CLineSelector* selector = MakeSelector(c.samples);
  // No node or viewport input is needed: giving the curve is enough to build the mesh, and its
  // vertices stay in the curve's own coordinates.
  selector->SetCurve(MakeCurve({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, c.closed));
  const Voxadel::CSimpleMesh& mesh = selector->GetLineMesh();
  EXPECT_EQ(mesh.GetPrimitiveType(), 2u) << "a line list";
  ASSERT_EQ(mesh.GetNumVertices(), c.pieceEnds.size());
  ASSERT_EQ(mesh.GetNumIndices(), c.pieceEnds.size());
  for (ULong v = 0; v < mesh.GetNumVertices(); ++v) {
    ExpectNear(mesh.GetVertex(v), c.pieceEnds[v]);
    // Neighbouring pieces repeat their common point instead of sharing a vertex, so the indices
    // simply count up and one piece can change colour without tinting the next.
    EXPECT_EQ(mesh.GetIndex(v), v);
    EXPECT_EQ(mesh.GetColor(0, v), kWhite);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ThreePoints, LineMesh,
    ::testing::Values(
        MeshCase{"OpenOneSample", false, 1, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
        MeshCase{"ClosedOneSample", true, 1, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}, {0, 0, 0}}},
        MeshCase{"OpenTwoSamples",
                 false,
                 2,
                 {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}, {2, 2, 0}}},
        MeshCase{"ClosedTwoSamples",
                 true,
                 2,
                 {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}, {2, 2, 0},
                  {2, 2, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSelectorTest, TheMaterialIsLoadedOnceAtTheFirstLineAndItsAbsenceIsHarmless) {
  const auto lineLoads = [&] { return std::ranges::count(resources->loads, std::string(kLineEffect)); };
  CLineSelector* selector = MakeSelector();
  Mirevo::I3DCurve* line = MakeCurve({{0, 0, 0}, {1, 0, 0}}, false);
  // Neither making the selector nor its Init loads the material. The first SetCurve does, and the
  // second one with the same curve adds no load.
  EXPECT_EQ(lineLoads(), 0);
  selector->SetCurve(line);
  selector->SetCurve(line);
  EXPECT_EQ(lineLoads(), 1);
  EXPECT_EQ(selector->GetLineMesh().GetNumSubsets(), 1u);

  // Removing the property leaves the next selector without a resource manager. Its line must still
  // be built, with 2 vertices, but without a subset to carry a material.
  Config().RemoveProperty("Kelm.resourceManager");
  CLineSelector* bare = MakeSelector();
  bare->SetCurve(curve);
  EXPECT_EQ(bare->GetLineMesh().GetNumVertices(), 2u);
  EXPECT_EQ(bare->GetLineMesh().GetNumSubsets(), 0u);
}

// ==== Curves too short for a line ====

TEST_F(LineSelectorTest, CurvesOfNoneOrOnePointHaveNoLineAndReportNothing) {
  // Closing is tried as well, since a single closed point could otherwise yield a piece from the
  // point to itself.
  for (const std::vector<Pixel>& pixels : {std::vector<Pixel>{}, std::vector<Pixel>{{400, 300}}}) {
    SCOPED_TRACE(pixels.size());
    for (bool closed : {false, true}) {
      CLineSelector* selector = Edit(pixels, closed);
      EXPECT_EQ(selector->GetLineMesh().GetNumVertices(), 0u);
      Move({400, 300});
      // The click lands exactly where the single point lies, so the empty log is due to the
      // missing line and not to a miss.
      Click({400, 300});
      EXPECT_THAT(selector->GetHoveredSegments(), IsEmpty());
      EXPECT_THAT(slotLog->slots, IsEmpty());
      ReleaseTestObjects();
    }
  }
}

// The handlers are called directly, without the forwarder, because its checks would stop the null
// and foreign records before they reached the selector.
TEST_F(LineSelectorTest, RecordsBeforeACurveAndRecordsOfAnotherKindAreIgnored) {
  CLineSelector* selector = MakeSelector();
  Core::CNotificationInfo foreign;
  auto* action = static_cast<Mirevo::IToolAction*>(selector);
  action->OnMouseDown(&foreign);
  action->OnMouseMove(nullptr);
  CViewportNotificationInfo record;
  // The record is of the right kind and has a camera, so the missing curve is what the selector
  // has to cope with here.
  record.camera = viewport->GetCamera();
  action->OnMouseDown(&record);
  action->OnMouseUp(&record);
  action->OnReset(&record);
  EXPECT_THAT(selector->GetHoveredSegments(), IsEmpty());
}

// ==== "Data.iNumTesselations" ====

struct TessellationCase {
  // An empty `inFile` means that the property is not added at all, which differs from adding 0. In
  // both cases 1 is expected to be stored on the grob after Init.
  const char* name;
  std::optional<Long> inFile;
  Long expected;
};
void PrintTo(const TessellationCase& c, std::ostream* out) { *out << c.name; }

class TessellationAtInit : public LineSelectorTest, public ::testing::WithParamInterface<TessellationCase> {};

TEST_P(TessellationAtInit, AtInitBelowOneBecomesOne) {
  const TessellationCase& c = GetParam();
  MakeSelector(c.inFile);
  EXPECT_EQ(TessellationValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, TessellationAtInit,
                         ::testing::Values(TessellationCase{"Missing", std::nullopt, 1},
                                           TessellationCase{"Zero", 0, 1},
                                           TessellationCase{"MinusThree", -3, 1},
                                           TessellationCase{"Three", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSelectorTest, AWrittenValueIsReadAgainAndTheLineFollowsIt) {
  CLineSelector* selector = MakeSelector();
  selector->SetCurve(MakeCurve({{0, 0, 0}, {2, 0, 0}}, false));
  selectorGrob->SetProperty("Data.iNumTesselations", Long(4));
  // One segment with 4 samples makes 4 pieces and 8 vertices. There is no new SetCurve call, so
  // writing the property has to rebuild the mesh by itself.
  EXPECT_EQ(selector->GetLineMesh().GetNumVertices(), 8u);
  for (Long value : {0L, -3L}) {
    selectorGrob->SetProperty("Data.iNumTesselations", Long(value));
    // The correction is written back to the property, so a reader of the grob sees 1 and not the 0
    // or -3 that was set.
    EXPECT_EQ(TessellationValue(), 1) << value;
    EXPECT_EQ(selector->GetLineMesh().GetNumVertices(), 2u) << value;
  }
}

TEST_F(LineSelectorTest, TheGuardSetsOnlyValuesBelowOneBackToOne) {
  CLineSelector* selector = MakeSelector(5);
  // The argument is only tested and not stored: 2 is acceptable, so the property keeps its 5.
  selector->GuardTessellation(2);
  EXPECT_EQ(TessellationValue(), 5);
  selector->GuardTessellation(0);
  EXPECT_EQ(TessellationValue(), 1);
}

// ==== The shipped grob file ====

TEST_F(LineSelectorTest, TheShippedFileLoadsThroughTheGrobManager) {
  // The instance path is relative, so the data directory is mounted before the manager is asked
  // for the file.
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
  grobManager->LoadInstance(selectorGrob, 0, kSelectorFile, "LineSelector", 0);
  ASSERT_NE(selectorGrob.Get(), nullptr);
  EXPECT_NE(Selector(), nullptr);
  EXPECT_NE(selectorGrob->GetInterface(Mirevo::IToolAction::iid), nullptr);
  EXPECT_NE(selectorGrob->GetInterface(Render::IRenderSystemClient::iid), nullptr);
  EXPECT_EQ(TessellationValue(), 1);
  auto* notifier = static_cast<Core::INotifier*>(selectorGrob->GetInterface(Core::INotifier::iid));
  std::vector<std::string> slots;
  for (ULong slot = 0; slot < notifier->GetNumSlots(); ++slot) slots.emplace_back(notifier->GetSlotName(slot));
  // This check has to accompany the order checks below. `at` gives the slot count for a name it
  // cannot find, so a missing "PostUpdateTool" would still compare as coming last.
  EXPECT_THAT(slots, ::testing::IsSupersetOf({"UpdateTool", "PreUpdateTool", "PostUpdateTool"}));
  const auto at = [&](const char* name) { return std::find(slots.begin(), slots.end(), name) - slots.begin(); };
  EXPECT_LT(at("UpdateTool"), at("PreUpdateTool"));
  EXPECT_LT(at("PreUpdateTool"), at("PostUpdateTool"));
}

}  // namespace
