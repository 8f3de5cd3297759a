// The 3D polyline through the curve interface: its points and segments, the drawn line and its
// colours, the box it hands its hull, and its editing driven as the running program drives it:
// mouse records on the window layer reach a viewport whose camera rays pick the line (edition mode
// 4 inserts), select points by rectangle (edition mode 5 deletes) and drag them (edition mode 2).
// The viewport's camera is orthographic, 4 by 3 units in an 800 by 600 window looking along +z, so
// the pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200).
#include <gmock/gmock.h>

#include <numbers>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IPointsCollection.h"
#include "curves/polyline/Polyline.h"
#include "grob/MouseViewportFixture.h"
#include "grob/NotificationLog.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/InterfaceOf.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewport;
using Mirevo::I3DCurve;
using Mirevo::I3DPolyline;
using MouseMsg = Kelm::CMouseMsgNotificationInfo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The colour pieces are drawn in while no colour has been set on the curve. A segment that was
// given no colour of its own also reads it once the list of segment colours exists.
constexpr ULong kWhite = 0xFFFFFFFF;
constexpr ULong kHighlight = 0x0000FFFF;

// The object's interface T, or null.
using Mirevo::As;

Pixel PixelOf(const CPoint3f& world) {
  return {static_cast<Long>((world.x + 2.0f) * 200.0f + 0.5f), static_cast<Long>((1.5f - world.y) * 200.0f + 0.5f)};
}

// A polyline whose line pieces can be marked highlighted, as nothing in the interface marks them.
class CHighlightablePolyline : public Mirevo::C3DPolyline {
public:
  // Grows the list as far as the piece, with zeros for the pieces skipped, then marks it. This
  // writes the member directly and redraws nothing, so the mark shows in the line after the next
  // Update.
  void Highlight(ULong piece) {
    if (m_vSegmentHighlight.size() <= piece) m_vSegmentHighlight.resize(piece + 1, 0);
    m_vSegmentHighlight[piece] = 1;
  }
};

std::vector<CPoint3f> PointsOf(I3DCurve* curve) {
  std::vector<CPoint3f> points;
  for (ULong i = 0; i < curve->GetNumPoints(); ++i) points.push_back(curve->GetPoint(i));
  return points;
}

// Compares each coordinate on its own. The default tolerance suits values computed straight from
// the points; callers widen it where a position has come through pixels and camera rays.
void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PolylineTest : public MouseViewportFixture {
protected:
  // Make keeps a reference to each curve in this list, so the raw pointers it returned are good
  // until this runs.
  void ReleaseTestObjects() override { curves.clear(); }

  // A polyline made by class id, as the tools make it.
  I3DPolyline* Make(const std::vector<CPoint3f>& points, bool closed = false) {
    AutoPtr<I3DPolyline> curve(kernel.CreateObject(ULong(Mirevo::C3DPolyline::implID)));
    EXPECT_NE(curve.Get(), nullptr);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and null is returned by hand.
    if (curve == nullptr) return nullptr;
    // The points go in without a call to Update here. Tests that look at the drawn line, or press
    // on it, call Update themselves.
    for (const CPoint3f& point : points) curve->AddPoint(point);
    if (closed) curve->Close();
    // Without this reference the curve would go with the local pointer and the caller would be
    // left with a dangling one.
    curves.push_back(curve);
    return curve;
  }
  // Open, this gives three segments of length 1; closing it adds a fourth from point 3 back to
  // point 0. The expected positions in the tests below rest on that difference.
  static std::vector<CPoint3f> Square() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }

  // Sub-object 0 is the line. It is fetched by index without asking for the count, since the tests
  // also read it while the curve reports no sub-objects. The result is null if the object is not a
  // mesh of this type.
  static Mirevo::CSuperSimpleMesh* LineOf(I3DCurve* curve) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform;
    As<Render::IRenderSystemClient>(curve)->GetSubObject(0, client, transform);
    return dynamic_cast<Mirevo::CSuperSimpleMesh*>(client);
  }
  // Sub-object 1 is the collection of control points, reached by index for the same reason: an
  // emptied curve reports no sub-objects, yet its collection can still be read.
  static AutoPtr<Mirevo::IPointsCollection> ControlPointsOf(I3DCurve* curve) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform;
    As<Render::IRenderSystemClient>(curve)->GetSubObject(1, client, transform);
    return As<Mirevo::IPointsCollection>(client);
  }
  static AutoPtr<Voxadel::IBoxHull> HullOf(I3DCurve* curve) {
    AutoPtr<Voxadel::IHull> hull = As<Voxadel::IPhysicController>(curve)->GetHullObject(Voxadel::IBoxHull::iid);
    return AutoPtr<Voxadel::IBoxHull>(hull);
  }
  static void SetEditionMode(I3DCurve* curve, Long mode) {
    As<Mirevo::IEditionMode>(curve)->SetEditionMode(Mirevo::EditionModeType{mode});
  }
  // Connects a recorder that hears what is sent from here on, so tests call it after building the
  // curve and setting the mode. The list of recorders holds it for the rest of the test, even if
  // the caller drops the returned pointer.
  AutoPtr<CNotificationLog> Listen(I3DCurve* curve) {
    AutoPtr<CNotificationLog> recorder = recording::Made<CNotificationLog>();
    As<Mirevo::INotifyGenerator>(curve)->ConnectObject(recorder);
    recorders.push_back(recorder);
    return recorder;
  }

  // A viewport listening to the window layer, with the curve in a node below its scene root.
  CViewport* Show(I3DCurve* curve, const CTransformf& place = CTransformf::Identity()) {
    // The viewport stays in the mode MakeViewport gives it. The deletion test draws its rectangle
    // in that mode, while the drag test switches to Move mode itself.
    CViewport* viewport = Listening(MakeViewport());
    AutoPtr<Mirevo::ISceneGraphNode> node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(curve));
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
    return viewport;
  }
  std::vector<AutoPtr<I3DPolyline>> curves;
  std::vector<AutoPtr<CNotificationLog>> recorders;
};

// ------------------------------------------------------------------------------------------------
// Points along the curve.

struct CurvePointCase {
  const char* name;
  bool closed;
  float t;
  CPoint3f expected;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const CurvePointCase& c, std::ostream* out) { *out << c.name; }

class CurvePoint : public PolylineTest, public ::testing::WithParamInterface<CurvePointCase> {};

TEST_P(CurvePoint, FollowsThePolygonOfTheSquare) {
  const CurvePointCase& c = GetParam();
  I3DPolyline* curve = Make(Square(), c.closed);
  ExpectNear(curve->GetCurvePoint(c.t), c.expected);
}

// The parameter is spread evenly over the segments. Closed there are four: 0.875 * 4 = 3.5,
// halfway along the closing segment, at (0, 0.5, 0). Open there are three: 0.5 * 3 = 1.5, halfway
// along segment 1, at (1, 0.5, 0). At exactly 1 even the closed curve answers its last point, not
// the first one that the closing segment runs towards.
INSTANTIATE_TEST_SUITE_P(
    Square, CurvePoint,
    ::testing::Values(CurvePointCase{"ClosedHalfIsPointTwo", true, 0.5f, {1, 1, 0}},
                      CurvePointCase{"ClosedSevenEighthsIsHalfwayBackToTheFirst", true, 0.875f, {0, 0.5f, 0}},
                      CurvePointCase{"ClosedEndIsTheLastPoint", true, 1.0f, {0, 1, 0}},
                      CurvePointCase{"ClosedStartIsTheFirstPoint", true, 0.0f, {0, 0, 0}},
                      CurvePointCase{"OpenHalfIsHalfwayAlongTheMiddleSegment", false, 0.5f, {1, 0.5f, 0}},
                      CurvePointCase{"BelowZeroIsClampedToTheStart", false, -0.5f, {0, 0, 0}},
                      CurvePointCase{"AboveOneIsClampedToTheEnd", false, 3.0f, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolylineTest, SegmentPointsRunBetweenNeighboursAndTheClosingSegmentBackToTheFirst) {
  I3DPolyline* curve = Make(Square(), true);
  ExpectNear(curve->GetSegmentPoint(1, 0.25f), {1, 0.25f, 0});
  // Segment 3 exists because the curve is closed: it starts at point 3, (0, 1, 0), and ends at
  // point 0, so its middle is (0, 0.5, 0).
  ExpectNear(curve->GetSegmentPoint(3, 0.5f), {0, 0.5f, 0});
  ExpectNear(curve->GetSegmentPoint(0, 7.0f), {1, 0, 0});    // clamped to at most 1
  ExpectNear(curve->GetSegmentPoint(0, -1.0f), {-1, 0, 0});  // not to at least 0
  ExpectNear(curve->GetSegmentPoint(4, 0.5f), {0, 0, 0});    // past the last segment: the origin
}

TEST_F(PolylineTest, TheUniformPointIsTheOpenPolygonsEvenWhenClosed) {
  I3DPolyline* curve = Make(Square(), true);
  // The closing segment is left out: 0.5 * 3 = 1.5 lies halfway along segment 1. Were it counted,
  // 0.5 * 4 = 2 would give point 2, (1, 1, 0).
  ExpectNear(curve->GetUniformPoint(0.5f), {1, 0.5f, 0});
  ExpectNear(curve->GetUniformPoint(1.0f), {0, 1, 0});
  ExpectNear(curve->GetUniformPoint(1.0f / 6.0f), {0.5f, 0, 0});
  // A parameter just below 1 must still fall at the far end of segment 2, without jumping or
  // reading past point 3. The wider tolerance allows for the small distance left to the end.
  ExpectNear(curve->GetUniformPoint(0.9999999f), {0, 1, 0}, 1e-4f);
  ExpectNear(Make({{2, 3, 4}})->GetUniformPoint(0.7f), {2, 3, 4});
  ExpectNear(Make({})->GetUniformPoint(0.7f), {0, 0, 0});
}

TEST_F(PolylineTest, OnePointIsEveryCurvePointAndTheLengthIsAlwaysZero) {
  I3DPolyline* single = Make({{2, 3, 4}});
  // With a single point there is no segment to interpolate along, so the parameter has no effect.
  for (float t : {0.0f, 0.3f, 1.0f}) ExpectNear(single->GetCurvePoint(t), {2, 3, 4});
  EXPECT_EQ(single->GetLength(), 0.0f);
  EXPECT_EQ(Make(Square(), true)->GetLength(), 0.0f);
  ExpectNear(Make({})->GetCurvePoint(0.5f), {0, 0, 0});
}

// ------------------------------------------------------------------------------------------------
// Inserting, deleting and out-of-range indexes.

struct InsertCase {
  const char* name;
  // Position i below N - 1 splits segment i, so the new point gets index i + 1. N - 1 puts it at
  // index N - 1, before the last point, and N appends it. With three points, positions 1 and 2
  // therefore give the same list, and no position puts a point before the first.
  ULong position;
  std::vector<CPoint3f> after;  // p = (9, 9, 9)
  // The number of points after the call, which is how a caller can tell a refused insertion: 3
  // stays 3, while an accepted one gives 4.
  ULong answered;
};
void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

class InsertPoint : public PolylineTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertPoint, PutsThePointWhereThePositionSays) {
  const InsertCase& c = GetParam();
  I3DPolyline* curve = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(curve->InsertPoint(c.position, {9, 9, 9}), c.answered);
  EXPECT_THAT(PointsOf(curve), ElementsAreArray(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    ThreePoints, InsertPoint,
    ::testing::Values(
        InsertCase{"ZeroSplitsTheFirstSegment", 0, {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {2, 0, 0}}, 4},
        InsertCase{"OneSplitsTheSecondSegment", 1, {{0, 0, 0}, {1, 0, 0}, {9, 9, 9}, {2, 0, 0}}, 4},
        InsertCase{"NMinusOneGoesBeforeTheLastPoint", 2, {{0, 0, 0}, {1, 0, 0}, {9, 9, 9}, {2, 0, 0}}, 4},
        InsertCase{"NAppends", 3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 9, 9}}, 4},
        InsertCase{"AboveNInsertsNothing", 4, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolylineTest, IndexesOutsideThePointsReadTheOriginAndChangeNothing) {
  I3DPolyline* curve = Make({{1, 1, 1}, {2, 2, 2}});
  curve->SetPoint(2, {5, 5, 5});
  // This is the largest 32-bit index. A range check that added 1 to it in 32 bits would wrap to 0
  // and let it through.
  curve->SetPoint(0xFFFFFFFF, {5, 5, 5});
  curve->DeletePoint(2);
  EXPECT_EQ(curve->GetPoint(2), (CPoint3f{0, 0, 0}));
  EXPECT_EQ(curve->GetPoint(0xFFFFFFFF), (CPoint3f{0, 0, 0}));
  EXPECT_THAT(PointsOf(curve), ElementsAre(CPoint3f{1, 1, 1}, CPoint3f{2, 2, 2}));

  // The list has one entry more than the curve has segments, here 1 + 1. Index 2 is the first one
  // refused, and a refused index must not bring the list into being.
  curve->SetSegmentColor(2, 0xFF00FF00);  // an open curve of two points has a list of two
  EXPECT_FALSE(curve->HasSegmentColors());
  curve->SetSegmentColor(1, 0xFF00FF00);
  EXPECT_TRUE(curve->HasSegmentColors());
  EXPECT_EQ(curve->GetSegmentColor(0), kWhite);
  EXPECT_EQ(curve->GetSegmentColor(1), 0xFF00FF00u);
  // Reading past the list gives 0, not the white that an uncoloured segment inside it reads.
  EXPECT_EQ(curve->GetSegmentColor(7), 0u);
  EXPECT_EQ(Make({})->GetSegmentPoint(0, 0.5f), (CPoint3f{0, 0, 0}));
}

// ------------------------------------------------------------------------------------------------
// The drawn line.

struct LineCase {
  const char* name;
  std::vector<CPoint3f> points;
  bool closed;
  ULong subdivisions;
  // Two vertices for each piece, times the subdivisions. Three open points with two subdivisions
  // give 2 * 2 * 2 = 8, though just the first four are written; three closed points with one
  // subdivision give 3 * 1 * 2 = 6.
  ULong vertices;
  std::vector<CPoint3f> pieceEnds;  // vertex 2i and 2i + 1 of every piece written
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineBudget : public PolylineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineBudget, DrawsOnePiecePerSegmentWithinItsVertexBudget) {
  const LineCase& c = GetParam();
  I3DPolyline* curve = Make(c.points, c.closed);
  // The subdivision count has to be set before Update, which sizes the line from it.
  curve->SetNumSubdivisions(c.subdivisions);
  curve->Update();
  Mirevo::CSuperSimpleMesh* line = LineOf(curve);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetPrimitiveType(), 2u);
  EXPECT_EQ(line->GetNumVertices(), c.vertices);
  for (ULong v = 0; v < c.pieceEnds.size(); ++v) {
    CPoint3f position;
    line->GetVertex(v, position);
    EXPECT_EQ(position, c.pieceEnds[v]) << "vertex " << v;
    // Neighbouring pieces share no vertices: a corner is stored twice, as the end of one piece and
    // the start of the next. The indexes therefore simply count up.
    EXPECT_EQ(line->GetIndex(v), v);
    EXPECT_EQ(line->GetColor(0, v), kWhite);
  }
  EXPECT_EQ(ControlPointsOf(curve)->GetNumPoints(), c.points.size());
}

const CPoint3f A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0};
INSTANTIATE_TEST_SUITE_P(
    Budgets, LineBudget,
    ::testing::Values(LineCase{"OpenThreePoints", {A, B, C}, false, 1, 4, {A, B, B, C}},
                      LineCase{"ClosedThreePoints", {A, B, C}, true, 1, 6, {A, B, B, C, C, A}},
                      LineCase{"OpenWithTwoSubdivisionsKeepsTheRestUnwritten", {A, B, C}, false, 2, 8, {A, B, B, C}},
                      LineCase{"ClosedOnePointDrawsItsClosingPiece", {B}, true, 1, 2, {B, B}}),
    [](const auto& info) { return std::string(info.param.name); });

// Made directly rather than by class id, because the kernel's id creates the plain polyline, whose
// highlight list cannot be reached from here.
TEST_F(PolylineTest, PiecesTakeTheirSegmentColourElseTheCurveOrTheHighlightColour) {
  AutoPtr<CHighlightablePolyline> curve = recording::Made<CHighlightablePolyline>();
  for (const CPoint3f& point : Square()) curve->AddPoint(point);
  curve->Close();
  curve->SetColor(0xFF112233);
  curve->Highlight(2);
  curve->Update();
  Mirevo::CSuperSimpleMesh* line = LineOf(curve);
  // Indexed by piece, with piece 3 the closing one. Piece p owns vertices 2p and 2p + 1, so the
  // highlight belongs on vertices 4 and 5.
  const ULong plain[] = {0xFF112233, 0xFF112233, kHighlight, 0xFF112233};
  for (ULong piece = 0; piece < 4; ++piece) {
    EXPECT_EQ(line->GetColor(0, 2 * piece), plain[piece]) << "piece " << piece;
    EXPECT_EQ(line->GetColor(0, 2 * piece + 1), plain[piece]) << "piece " << piece;
  }

  curve->SetSegmentColor(1, 0xFFFF0000);  // runs Update; segment colours win over the highlight
  // A single segment colour sets the highlight aside for the whole line: piece 2 is still marked,
  // yet it falls back to the curve's colour.
  const ULong coloured[] = {0xFF112233, 0xFFFF0000, 0xFF112233, 0xFF112233};
  for (ULong piece = 0; piece < 4; ++piece) EXPECT_EQ(line->GetColor(0, 2 * piece), coloured[piece]) << piece;
  EXPECT_EQ(curve->GetSegmentColor(4), 0u) << "the list has one entry past the segments, never filled";
}

// The two counts take different paths in Update. An open curve with one point is left as it was,
// while a curve with none has its line and control points cleared.
TEST_F(PolylineTest, OnePointDrawsNothingAndNoPointEmptiesTheLine) {
  I3DPolyline* curve = Make({{1, 1, 1}});
  curve->Update();
  EXPECT_EQ(LineOf(curve)->GetNumVertices(), 0u);
  EXPECT_EQ(ControlPointsOf(curve)->GetNumPoints(), 0u) << "one point: Update does nothing";
  EXPECT_EQ(As<Render::IRenderSystemClient>(curve)->GetNumSubObjects(nullptr), 0u);

  I3DPolyline* emptied = Make(Square());
  // The line and the control points are filled first, so the zeros further down show that Update
  // cleared them and not that they were never built.
  emptied->Update();
  EXPECT_EQ(As<Render::IRenderSystemClient>(emptied)->GetNumSubObjects(nullptr), 2u);
  emptied->SetNumPoints(0);
  emptied->Update();
  EXPECT_EQ(LineOf(emptied)->GetNumVertices(), 0u);
  EXPECT_EQ(ControlPointsOf(emptied)->GetNumPoints(), 0u);
  EXPECT_EQ(As<Render::IRenderSystemClient>(emptied)->GetNumSubObjects(nullptr), 0u);
}

TEST_F(PolylineTest, TheControlPointsAreDrawnOnlyWhileAnEditionModeIsSet) {
  I3DPolyline* curve = Make(Square());
  curve->Update();
  Render::IRenderSystemClient* client = As<Render::IRenderSystemClient>(curve);
  // A new curve counts its control points before any mode is set here, so it does not start in
  // mode 0. Setting mode 0 leaves the line as the one sub-object.
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 2u);
  SetEditionMode(curve, 0);
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 1u);
  EXPECT_EQ(client->GetMaterial(), nullptr);
  EXPECT_EQ(client->GetLocalMatrix(), nullptr);
  EXPECT_THAT(resources->loads, ::testing::Contains("Dat/Shaders/VertexColor_Alpha.fx"));
}

// ------------------------------------------------------------------------------------------------
// The box handed to the hull.

TEST_F(PolylineTest, TheHullGetsTheSampledBoxOnlyWhenThereArePoints) {
  // A recognisable box that no case computes. Reading it back means the curve handed nothing over.
  const CPoint3f stale[2] = {{-5, -5, -5}, {5, 5, 5}};
  struct {
    std::vector<CPoint3f> points;
    Math::CAABBox expected;
  } cases[] = {
      {{}, {stale[0], stale[1]}},  // no point: no box handed over
      {{{1, 1, 1}}, {}},           // one point: the empty box
      {{{0, 0, 0}, {2, -1, 0}, {1, 3, 4}}, {{0, -1, 0}, {2, 3, 4}}},
  };
  for (const auto& c : cases) {
    I3DPolyline* curve = Make(c.points);
    AutoPtr<Voxadel::IBoxHull> hull = HullOf(curve);
    ASSERT_NE(hull.Get(), nullptr);
    // The stale box goes in after the hull has been fetched, so whatever replaces it was handed
    // over later than that. For the three points the result is the smallest and largest of each
    // coordinate: x from 0 to 2, y from -1 to 3, z from 0 to 4.
    hull->SetBox(stale[0], stale[1]);
    CPoint3f min, max;
    hull->GetBox(min, max);
    EXPECT_EQ(Math::CAABBox(min, max), c.expected) << c.points.size() << " points";
  }
  EXPECT_EQ(As<Voxadel::IPhysicController>(curves.back())->GetHullObject(12345).Get(), nullptr);
}

// ------------------------------------------------------------------------------------------------
// The rest of the interface, and the modes shared with the control points.

TEST_F(PolylineTest, AnswersBothCurveIdsOnOneObjectAndNamesItsEditionTool) {
  I3DPolyline* curve = Make(Square());
  // The cast goes through I3DCurve so that the address compared is that interface's own ICommon
  // part. An object with several interfaces can have more than one.
  EXPECT_EQ(curve->GetInterface(I3DCurve::iid), static_cast<ICommon*>(static_cast<I3DCurve*>(curve)));
  EXPECT_EQ(curve->GetInterface(Mirevo::I3DAutoSpline::iid), nullptr);
  EXPECT_STREQ(curve->GetEditionToolName(), "3DPolylineEditionTool");
  EXPECT_EQ(curve->GetImplID(), 32074u);
  EXPECT_EQ(curve->GetNumSubdivisions(), 1u);
  curve->SetAuxValue(-7);
  EXPECT_EQ(curve->GetAuxValue(), -7);
  curve->SetFlag(true);
  EXPECT_TRUE(curve->GetFlag());
  EXPECT_FALSE(curve->IsClosed());
  curve->Close();
  EXPECT_TRUE(curve->IsClosed());
}

TEST_F(PolylineTest, CurveAndControlPointsShareTheThreeModes) {
  I3DPolyline* curve = Make(Square());
  AutoPtr<Mirevo::IEditionMode> modes(As<Mirevo::IEditionMode>(curve));
  AutoPtr<Mirevo::IEditionMode> pointModes(As<Mirevo::IEditionMode>(ControlPointsOf(curve)));
  ASSERT_NE(pointModes.Get(), nullptr);
  const CTransformf frame{Math::CMatrix<float, 3, 3>::Identity(), {1, 2, 3}};
  modes->SetEditionMode(Mirevo::EditionModeType{5});
  modes->SetCoordRefMode(Mirevo::EditionModeCoordRef{0}, frame);
  modes->SetDirectionMode(Mirevo::EditionModeDirection{6});
  // The modes were written through the curve alone, and the control points must answer the same.
  // The editing tests below depend on this: they set the mode on the curve and expect its points
  // to be deleted or dragged.
  for (Mirevo::IEditionMode* m : {modes.Get(), pointModes.Get()}) {
    CTransformf got;
    EXPECT_EQ(m->GetEditionMode(), 5);
    EXPECT_EQ(m->GetCoordRefMode(got), 0);
    EXPECT_EQ(got, frame);
    EXPECT_EQ(m->GetDirectionMode(), 6);
  }
}

// ------------------------------------------------------------------------------------------------
// Editing through a viewport.

struct LinePressCase {
  const char* name;
  bool closed;
  CPoint3f pressAt;
  std::vector<CPoint3f> after;
  // The position handed on is the index of the segment hit, except on the last piece, where it is
  // one more. With four points the last open piece, 2, gives 3 = N - 1, before the last point; the
  // closing piece, 3, gives 4 = N, which appends. Passing 3 for the closing piece would put the
  // point between points 2 and 3, on the wrong side of the corner.
  std::string notified;  // the "InsertPoint" parameter
};
void PrintTo(const LinePressCase& c, std::ostream* out) { *out << c.name; }

class LinePress : public PolylineTest, public ::testing::WithParamInterface<LinePressCase> {};

// The square (-1, -1), (1, -1), (1, 1), (-1, 1) in edition mode 4.
TEST_P(LinePress, InsertsThePressedPointWhereTheHitSegmentSays) {
  const LinePressCase& c = GetParam();
  I3DPolyline* curve = Make({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, c.closed);
  // The press is picked against the drawn line, so the line has to be built before the click.
  curve->Update();
  SetEditionMode(curve, 4);
  AutoPtr<CNotificationLog> recorder = Listen(curve);
  Show(curve);

  Click(PixelOf(c.pressAt));

  const std::vector<CPoint3f> points = PointsOf(curve);
  // Fatal, because the loop below indexes the expected list by the curve's own count.
  ASSERT_EQ(points.size(), c.after.size());
  for (std::size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], c.after[i], 1e-3f);
  EXPECT_THAT(recorder->ParametersOf("InsertPoint"), ElementsAre(c.notified));
  EXPECT_EQ(ControlPointsOf(curve)->GetNumPoints(), c.after.size()) << "Update ran";
}

INSTANTIATE_TEST_SUITE_P(
    Square, LinePress,
    ::testing::Values(
        LinePressCase{"TheFirstSegmentIsSplit", false, {0, -1, 0},
                      {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, "0=0"},
        LinePressCase{"TheMiddleSegmentIsSplit", false, {1, 0, 0},
                      {{-1, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, "1=1"},
        LinePressCase{"TheSegmentBeforeTheClosingOneIsSplit", true, {0, 1, 0},
                      {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}}, "2=2"},
        LinePressCase{"TheLastPieceOfAnOpenCurveGoesBeforeTheLastPoint", false, {0, 1, 0},
                      {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}}, "3=3"},
        LinePressCase{"TheClosingSegmentAppends", true, {-1, 0, 0},
                      {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}, "4=4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolylineTest, APressOnTheLineOfATurnedNodeInsertsThePointInTheNodesFrame) {
  I3DPolyline* curve = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  curve->Update();
  SetEditionMode(curve, 4);
  // A quarter turn about z, then moved: local (x, y) lies at world (-0.5 - y, x - 0.5).
  const CTransformf place{Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, std::numbers::pi_v<float> / 2),
                          {-0.5f, -0.5f, 0}};
  Show(curve, place);

  Click(PixelOf({-0.5f, 0.0f, 0}));  // local (0.5, 0): halfway along the first segment

  ASSERT_EQ(curve->GetNumPoints(), 4u);
  // The hit must be taken back through the node's transform before it is stored. Kept in world
  // coordinates, the new point would read (-0.5, 0, 0).
  ExpectNear(curve->GetPoint(1), {0.5f, 0, 0}, 2e-3f);
}

TEST_F(PolylineTest, APressAwayFromTheLineOrOutsideModeFourInsertsNothing) {
  I3DPolyline* curve = Make({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}});
  curve->Update();
  SetEditionMode(curve, 4);
  AutoPtr<CNotificationLog> recorder = Listen(curve);
  Show(curve);
  // Each of the two clicks breaks one condition alone: this one is in mode 4 but far from the
  // line, the next is right on the first segment but in mode 1.
  Click(PixelOf({0, 0.5f, 0}));
  SetEditionMode(curve, 1);
  Click(PixelOf({0, -1, 0}));
  EXPECT_EQ(curve->GetNumPoints(), 3u);
  EXPECT_FALSE(recorder->Received("InsertPoint"));
}

struct DeleteCase {
  const char* name;
  std::vector<CPoint3f> points;
  CPoint3f corner1, corner2;  // the rectangle dragged, in world units
  std::vector<CPoint3f> after;
  // This names the whole selection, including points that were then kept. With all three points
  // selected, 2 is deleted first; two remain, so 1 and 0 stay, yet the notification still lists 0,
  // 1 and 2. Going from the highest index down also keeps the lower ones valid: deleting 1 before
  // 3 would move P4 to index 3 and delete it instead of P3.
  std::vector<std::string> notified;  // the "DeletePoint" parameters: the selection received
};
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class DeleteSelected : public PolylineTest, public ::testing::WithParamInterface<DeleteCase> {};

// In edition mode 5, the points a rectangle selects are deleted, the highest index first.
TEST_P(DeleteSelected, DeletesFromTheHighestIndexNeverBelowTwoPoints) {
  const DeleteCase& c = GetParam();
  I3DPolyline* curve = Make(c.points);
  curve->Update();
  SetEditionMode(curve, 5);
  AutoPtr<CNotificationLog> recorder = Listen(curve);
  Show(curve);

  // The drag passes through the middle of the rectangle before reaching the far corner. In the
  // first case it runs from pixel (320, 200) to (480, 280), around P1 at (360, 240) and P3 at
  // (440, 240).
  LeftDrag(PixelOf(c.corner1), {PixelOf((c.corner1 + c.corner2) * 0.5f), PixelOf(c.corner2)});

  EXPECT_THAT(PointsOf(curve), ElementsAreArray(c.after));
  EXPECT_THAT(recorder->ParametersOf("DeletePoint"), ElementsAreArray(c.notified));
  EXPECT_FALSE(recorder->Received("SelectPoint"));
  // Starts with a dummy entry, so an empty list afterwards shows that GetSelection replaced the
  // contents and did not merely add nothing.
  std::vector<std::int32_t> selection{-1};
  ControlPointsOf(curve)->GetSelection(selection);
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(ControlPointsOf(curve)->GetNumPoints(), c.after.size());
}

// P1 and P3 sit close to the middle at the same height, so one small rectangle can hold both and
// leave out the rest.
const CPoint3f P0{-1.5f, -1, 0}, P1{-0.2f, 0.3f, 0}, P2{1.5f, -1, 0}, P3{0.2f, 0.3f, 0}, P4{1.5f, 1, 0};
INSTANTIATE_TEST_SUITE_P(
    Rectangles, DeleteSelected,
    ::testing::Values(DeleteCase{"PointsOneAndThreeOfFive", {P0, P1, P2, P3, P4}, {-0.4f, 0.5f, 0}, {0.4f, 0.1f, 0},
                                 {P0, P2, P4}, {"1=1", "3=3"}},
                      DeleteCase{"AllOfThreeLeavesTwo", {P0, P1, P2}, {-1.8f, 0.8f, 0}, {1.8f, -1.3f, 0},
                                 {P0, P1}, {"0=0", "1=1", "2=2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In edition mode 2 a press on a control point and its release make no edit; a drag moves the point
// and the line with it.
TEST_F(PolylineTest, APressWithoutMovementSendsNoEndDragAndADragMovesPointAndLine) {
  I3DPolyline* curve = Make({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}});
  curve->Update();
  SetEditionMode(curve, 2);
  AutoPtr<CNotificationLog> recorder = Listen(curve);
  CViewport* viewport = Show(curve);
  viewport->SetViewportMode(Mirevo::eModeMove);

  Click(PixelOf({1, -1, 0}));
  EXPECT_TRUE(recorder->Received("BeginDrag"));
  EXPECT_FALSE(recorder->Received("EndDrag"));
  EXPECT_EQ(curve->GetPoint(1), (CPoint3f{1, -1, 0}));

  // Forgets the click's notifications, so the checks below see the drag alone.
  recorder->lines.clear();
  const Pixel start = PixelOf({1, -1, 0});
  LeftDrag(start, {{start.x + 10, start.y - 10}, {start.x + 20, start.y - 20}, {start.x + 40, start.y - 40}});
  EXPECT_THAT(recorder->ParametersOf("ContinueDrag"), ElementsAre("1=1"));
  // The pair is the place in the selection and the point's index: place 0 holds point 1.
  // "ContinueDrag" above uses the index on both sides.
  EXPECT_THAT(recorder->ParametersOf("EndDrag"), ElementsAre("0=1"));
  // The whole way from the press counts, including the first move, which moves nothing by itself:
  // 40 pixels right and 40 up are 0.2 units each, from (1, -1) to (1.2, -0.8).
  ExpectNear(curve->GetPoint(1), {1.2f, -0.8f, 0}, 1e-3f);
  CPoint3f drawn;
  // Point 1 is drawn twice, as vertex 1 ending the first piece and vertex 2 starting the second.
  // Both must follow the drag, or the line would break open at the corner.
  LineOf(curve)->GetVertex(1, drawn);
  ExpectNear(drawn, {1.2f, -0.8f, 0}, 1e-3f);
  LineOf(curve)->GetVertex(2, drawn);
  ExpectNear(drawn, {1.2f, -0.8f, 0}, 1e-3f);
}

}  // namespace
