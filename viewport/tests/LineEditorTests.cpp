// The line editor driven as a viewport drives its event listeners: 3D events whose pick rays come
// from a real viewport's camera are handed to ProcessEvent, and once the viewport itself hands them
// on from mouse records, the editor being one of its listeners. The camera is orthographic, 4 by 3
// units in an 800 by 600 window looking along +z, so the pixel (px, py) sees the world point
// (px / 200 - 2, 1.5 - py / 200) at any depth. The editor's default plane is z = 0.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineEditor.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/editor/LineEditor.h"
#include "curves/polyline/Polyline.h"
#include "grob/MouseViewportFixture.h"
#include "grob/NotificationLog.h"
#include "scenegraph/SceneGraphNode.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewport;
using Mirevo::I3DCurve;
using Mirevo::ILineEditor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ULong kWhite = 0xFFFFFFFF;

// Asks the object for the interface T names through its iid, so the static cast is right only when
// T is the type that iid stands for. A null object gives null, as does an interface the object
// doesn't answer for.
template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

// Pixel y grows downwards and world y upwards, hence the subtraction. Pixel (200, 300) gives x =
// 200 / 200 - 2 = -1 and y = 1.5 - 300 / 200 = 0. Because the view is orthographic, z passes
// straight through without changing x or y.
CPoint3f WorldAt(Pixel p, float z = 0.0f) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, z}; }
// The normalised screen position that the camera calls take: -1 to 1 on both axes with y up. Pixel
// (0, 0) gives (-1, 1), the window centre (400, 300) gives (0, 0), and (200, 300) gives (-0.5, 0).
CPoint2f PositionOf(Pixel p) { return {p.x / 400.0f - 1.0f, 1.0f - p.y / 300.0f}; }
Pixel Beside(Pixel p, Long dx) { return {p.x + dx, p.y}; }

// A null curve yields an empty list, so a test that expected a line fails on the number of points
// instead of dereferencing null.
std::vector<CPoint3f> PointsOf(I3DCurve* curve) {
  std::vector<CPoint3f> points;
  for (ULong i = 0; curve != nullptr && i < curve->GetNumPoints(); ++i) points.push_back(curve->GetPoint(i));
  return points;
}

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The sizes must match before the loop indexes both lists. ASSERT_EQ returns from this helper
// only; the calling test goes on after the failure.
void ExpectPoints(I3DCurve* curve, const std::vector<CPoint3f>& expected) {
  const std::vector<CPoint3f> points = PointsOf(curve);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], expected[i], "point " + std::to_string(i));
}

Long ModeOf(ICommon* object) { return As<Mirevo::IEditionMode>(object)->GetEditionMode(); }

// Supplies the text name that goes with the numeric type in an event. Types without a case here,
// such as the mouse wheel and event 11, are sent as "Other".
const char* EventName(Long type) {
  switch (type) {
    case Mirevo::eEventFire: return "Fire";
    case Mirevo::eEventChange: return "Change";
    case Mirevo::eEventMiddle: return "Middle";
    case Mirevo::eEventMouseXMove: return "MouseXMove";
    case Mirevo::eEventMouseYMove: return "MouseYMove";
    case Mirevo::eEventCtrl: return "Ctrl";
    case Mirevo::eEventShift: return "Shift";
    default: return "Other";
  }
}

// Logic states put into the events: kStart is sent for a button going down, kEnd for its release
// and kNone for moves and for events whose state doesn't matter to the test.
constexpr Long kNone = 0, kStart = 1, kEnd = 4;
// Passed to Deliver as an event type, not as a state. It drops the line being drawn without
// storing it.
constexpr Long kAbandonLine = 11;

class LineEditorTest : public MouseViewportFixture {
protected:
  // The log is connected to the editor alone, so whatever it records was either sent by the editor
  // or passed on by it. A failed ASSERT here keeps the test body from running with a null editor.
  void SetUp() override {
    MouseViewportFixture::SetUp();
    viewport = Listening(MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeCreation);
    editor = MakeEditor();
    ASSERT_NE(editor.Get(), nullptr);
    log = recording::Made<CNotificationLog>();
    As<Mirevo::INotifyGenerator>(editor)->ConnectObject(log);
  }
  // The editor is detached while its viewport still exists, since an attached editor sits in that
  // viewport's selection. The null check covers a SetUp that stopped before the editor was made.
  // Clearing lines gives up the references MakeLine took.
  void ReleaseTestObjects() override {
    if (editor != nullptr) editor->Detach();
    editor = nullptr;
    lines.clear();
  }

  AutoPtr<ILineEditor> MakeEditor() {
    return AutoPtr<ILineEditor>(kernel.CreateObject(ULong(Mirevo::CLineEditor::implID)));
  }
  void SetMode(Long mode) { As<Mirevo::IEditionMode>(editor)->SetEditionMode(Mirevo::EditionModeType{mode}); }
  Long EditorMode() { return ModeOf(editor); }

  // One event as the viewport hands it to its listeners: its camera, the normalised pick ray through
  // the pixel, the logic state.
  bool Deliver(Long type, Long state, Pixel at, Mirevo::CViewportCamera* camera) {
    // The event stores only the address of this local, so the logic event is valid just for the
    // duration of the ProcessEvent call below.
    Tactor::LogicEvent logic;
    logic.state = Tactor::EventState{state};
    Mirevo::ViewportEvent3D event;
    event.type = type;
    event.eventType = EventName(type);
    event.event = &logic;
    event.position = PositionOf(at);
    event.viewport = viewport;
    event.camera = camera;
    // The ray comes from the viewport's own camera even when the camera argument is null. A test
    // can thus withhold the camera from the event and still send a usable ray.
    viewport->GetCamera()->CalcPixelRay(event.position, event.rayOrigin, event.rayDirection);
    event.rayDirection = event.rayDirection / Math::Length(event.rayDirection);
    return As<Mirevo::IViewportEventListener>(editor)->ProcessEvent(&event);
  }
  bool Deliver(Long type, Long state, Pixel at) { return Deliver(type, state, at, viewport->GetCamera()); }
  // A press and a release at one pixel. The press alone adds the points: the release that follows
  // leaves the count as it was, so one call stands for one click.
  void FireAt(Pixel at) {
    Deliver(Mirevo::eEventFire, kStart, at);
    Deliver(Mirevo::eEventFire, kEnd, at);
  }
  void HoverAt(Pixel at) { Deliver(Mirevo::eEventMouseXMove, kNone, at); }
  void FinishAt(Pixel at) {
    Deliver(Mirevo::eEventChange, kStart, at);
    Deliver(Mirevo::eEventChange, kEnd, at);
  }
  // Clicks at each pixel, the mouse moving there first, then a right click where the mouse ends.
  void Draw(const std::vector<Pixel>& clicks, Pixel end) {
    // The hover puts the following point on the pixel before the press fixes it there. For clicks
    // {A, B} and end C the points go A A, then A B, then A B B, then A B C, and the right click
    // finishes from that state.
    for (Pixel p : clicks) {
      HoverAt(p);
      FireAt(p);
    }
    HoverAt(end);
    FinishAt(end);
  }

  // The line the editor shows: the one being drawn, else the active one.
  I3DCurve* ShownLine() {
    auto* client = As<Render::IRenderSystemClient>(editor);
    if (client->GetNumSubObjects(nullptr) == 0) return nullptr;
    Render::IRenderSystemClient* shown = nullptr;
    CTransformf transform;
    client->GetSubObject(0, shown, transform);
    return As<I3DCurve>(shown);
  }
  ULong SubObjects() { return As<Render::IRenderSystemClient>(editor)->GetNumSubObjects(nullptr); }

  // A polyline made by class id through the given points.
  I3DCurve* MakeLine(const std::vector<CPoint3f>& points) {
    AutoPtr<I3DCurve> line(kernel.CreateObject(ULong(Mirevo::C3DPolyline::implID)));
    for (const CPoint3f& p : points) line->AddPoint(p);
    lines.push_back(line);
    return line;
  }
  // What the editor passes on from a line: probes sent by the line reach the log while the editor
  // listens to it.
  bool EditorHears(I3DCurve* line) {
    log->lines.clear();
    As<Mirevo::INotifyGenerator>(line)->SendNotification("Probe", nullptr);
    return log->Received("Probe");
  }
  // Compares the ISensitive interface pointers, as that is the form in which a selection entry
  // names its object.
  bool Selected(CViewport* in) {
    for (const Mirevo::CHitTestInfo& entry : *in->GetSelection())
      if (entry.object.Get() == As<Mirevo::ISensitive>(editor)) return true;
    return false;
  }

  CViewport* viewport = nullptr;
  AutoPtr<ILineEditor> editor;
  AutoPtr<CNotificationLog> log;
  std::vector<AutoPtr<I3DCurve>> lines;
};

// At depth z = 0 these see the world points A (-1, 0), B (0.5, 0.5), C (1, -0.75) and D (-0.5,
// -1). They lie far apart, so none is taken for another when the editor tests for a hit on the
// first point.
constexpr Pixel A{200, 300}, B{500, 200}, C{600, 450}, D{300, 500};

// ------------------------------------------------------------------------------------------------
// Drawing a line.

TEST_F(LineEditorTest, TheFirstClickMakesTwoPointsAndTheMoveMovesOnlyTheSecond) {
  SetMode(3);
  FireAt(A);
  I3DCurve* drawn = ShownLine();
  ASSERT_NE(drawn, nullptr);
  // Both points start at the clicked place; the second is the one that follows the mouse. Until
  // the line is finished it is shown but is neither the active line nor counted among the drawn
  // ones.
  ExpectPoints(drawn, {WorldAt(A), WorldAt(A)});
  EXPECT_EQ(ModeOf(drawn), 3);
  EXPECT_EQ(editor->GetActiveLine(), nullptr);

  HoverAt(B);
  ExpectPoints(drawn, {WorldAt(A), WorldAt(B)});
  // A y move carries the full position like an x move does: the end goes from (0.5, 0.5) to (1,
  // -0.75), so x changes as well.
  Deliver(Mirevo::eEventMouseYMove, kNone, C);
  ExpectPoints(drawn, {WorldAt(A), WorldAt(C)});

  // Each click fixes the moving end and adds a new one that follows.
  FireAt(C);
  ExpectPoints(drawn, {WorldAt(A), WorldAt(C), WorldAt(C)});
  HoverAt(D);
  ExpectPoints(drawn, {WorldAt(A), WorldAt(C), WorldAt(D)});
  EXPECT_EQ(editor->GetNumDrawnLines(), 0u);
  EXPECT_FALSE(log->Received("END_LINE"));
}

TEST_F(LineEditorTest, ARightReleaseStoresTheLineWithItsPlaneAndMakesItActive) {
  editor->SetPlane({0, 0, 2}, {1, 0, 0}, {0, 1, 0});
  const CTransformf drawnOn = editor->GetPlane();
  SetMode(3);
  // The points before the right release are A, B and the follower at C. The follower is dropped,
  // which leaves the two clicked points, both at the depth z = 2 of the plane.
  Draw({A, B}, C);

  ASSERT_EQ(editor->GetNumDrawnLines(), 1u);
  I3DCurve* line = editor->GetDrawnLine(0);
  ExpectPoints(line, {WorldAt(A, 2), WorldAt(B, 2)});
  EXPECT_FALSE(line->IsClosed());
  EXPECT_EQ(line->GetColor(), kWhite);
  EXPECT_EQ(editor->GetActiveLine(), line);
  // The line was in mode 3 while being drawn and is switched to mode 1 once it is finished.
  EXPECT_EQ(ModeOf(line), 1);
  EXPECT_THAT(log->Of("END_LINE"), ElementsAre("END_LINE"));
  EXPECT_TRUE(EditorHears(line));

  // Another right release finds no line being drawn: the stored one is left as it is.
  log->lines.clear();
  FinishAt(C);
  EXPECT_EQ(editor->GetNumDrawnLines(), 1u);
  ExpectPoints(line, {WorldAt(A, 2), WorldAt(B, 2)});
  EXPECT_FALSE(log->Received("END_LINE"));

  // The line keeps the plane it was drawn on.
  editor->SetPlane({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
  editor->ActivateLine(0);
  EXPECT_EQ(editor->GetPlane(), drawnOn);
}

// The clicks and the end go to Draw; kept lists the points that must remain afterwards, in order,
// and closed says whether the line must then be closed.
struct ClosingCase {
  const char* name;
  std::vector<Pixel> clicks;
  Pixel end;
  std::vector<Pixel> kept;
  bool closed;
};
void PrintTo(const ClosingCase& c, std::ostream* out) { *out << c.name; }

class ClosingRule : public LineEditorTest, public ::testing::WithParamInterface<ClosingCase> {};

// "On the first point" is one pixel from it; the others lie far outside the camera's hit tolerance.
TEST_P(ClosingRule, DropsTheFollowingPointAndClosesALineEndedOnItsFirstPoint) {
  const ClosingCase& c = GetParam();
  SetMode(3);
  Draw(c.clicks, c.end);

  ASSERT_EQ(editor->GetNumDrawnLines(), 1u);
  std::vector<CPoint3f> kept;
  for (Pixel p : c.kept) kept.push_back(WorldAt(p));
  ExpectPoints(editor->GetDrawnLine(0), kept);
  EXPECT_EQ(editor->GetDrawnLine(0)->IsClosed(), c.closed);
  EXPECT_THAT(log->Of("END_LINE"), ElementsAre("END_LINE"));
  EXPECT_EQ(editor->GetActiveLine(), editor->GetDrawnLine(0));
}

// With clicks A B C the follower is dropped and its place decides: at D the line stays open, one
// pixel from A it closes. With a fourth click beside A the follower at D goes first, then that
// last click is found on A, so it goes too and the line closes as A B C. A line never falls below
// two points and closes only with three: A and its neighbour stay open, and a single click keeps
// its follower as the second point.
INSTANTIATE_TEST_SUITE_P(
    Ends, ClosingRule,
    ::testing::Values(
        ClosingCase{"FarFromTheFirstPointStaysOpen", {A, B, C}, D, {A, B, C}, false},
        ClosingCase{"MovingEndOnTheFirstPointCloses", {A, B, C}, Beside(A, 1), {A, B, C}, true},
        ClosingCase{"LastClickOnTheFirstPointClosesWithoutItsDuplicate", {A, B, C, Beside(A, 1)}, D, {A, B, C},
                    true},
        ClosingCase{"TwoClicksWhoseSecondIsOnTheFirstKeepBothOpen", {A, Beside(A, 1)}, C, {A, Beside(A, 1)}, false},
        ClosingCase{"OneClickKeepsItsTwoPoints", {A}, B, {A, B}, false},
        ClosingCase{"OneClickEndedOnItselfKeepsItsTwoPoints", {A}, Beside(A, 1), {A, Beside(A, 1)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// curveInterface is the id of an interface the created curve must answer for, which tells the
// kinds apart even though their points are the same.
struct KindCase {
  const char* name;
  Long kind;
  Long curveInterface;
};
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class LineKind : public LineEditorTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LineKind, DrawsTheCurveOfItsKindThroughTheClicks) {
  const KindCase& c = GetParam();
  editor->SetLineKind(c.kind);
  EXPECT_EQ(editor->GetLineKind(), c.kind);
  SetMode(3);
  Draw({A, B, C}, D);
  ASSERT_EQ(editor->GetNumDrawnLines(), 1u);
  EXPECT_NE(editor->GetDrawnLine(0)->GetInterface(c.curveInterface), nullptr);
  ExpectPoints(editor->GetDrawnLine(0), {WorldAt(A), WorldAt(B), WorldAt(C)});
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineKind,
                         ::testing::Values(KindCase{"Polyline", 0, Mirevo::I3DPolyline::iid},
                                           KindCase{"AutoSpline", 1, Mirevo::I3DAutoSpline::iid}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, AKindWithoutCurveDrawsNothingAndLeavesTheNextPressStartingALine) {
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* first = editor->GetActiveLine();
  log->lines.clear();

  // No curve can be made for kind 2, so the presses have nothing to add to. The earlier line stays
  // active too, whereas a press that does start a line ends the active one.
  editor->SetLineKind(2);
  Draw({D, B}, C);
  EXPECT_EQ(editor->GetNumDrawnLines(), 1u);
  EXPECT_EQ(editor->GetActiveLine(), first);
  ExpectPoints(first, {WorldAt(A), WorldAt(B)});
  EXPECT_FALSE(log->Received("END_LINE"));

  editor->SetLineKind(0);
  FireAt(D);
  // Two coincident points show that this press began a new line and that nothing was left over
  // from the failed clicks.
  ExpectPoints(ShownLine(), {WorldAt(D), WorldAt(D)});
}

TEST_F(LineEditorTest, EventElevenAbandonsTheLineBeingDrawn) {
  SetMode(3);
  Draw({A, B}, C);
  // Starting the second line ends the first as the active line. When the second is then abandoned
  // nothing is shown, though the first is still stored.
  FireAt(D);
  EXPECT_TRUE(Deliver(kAbandonLine, kNone, D));
  EXPECT_EQ(SubObjects(), 0u);
  EXPECT_EQ(editor->GetActiveLine(), nullptr);
  EXPECT_EQ(editor->GetNumDrawnLines(), 1u);
  FireAt(B);
  ExpectPoints(ShownLine(), {WorldAt(B), WorldAt(B)});
}

TEST_F(LineEditorTest, OnlyModeThreeTakesTheEventsItKnows) {
  // The result of ProcessEvent tells the caller whether the editor took the event. All cases run
  // on the same editor, each setting its mode first.
  struct {
    Long mode;
    Long type;
    bool taken;
  } cases[] = {
      {3, Mirevo::eEventFire, true},   {3, Mirevo::eEventMouseXMove, true}, {3, Mirevo::eEventMouseYMove, true},
      {3, Mirevo::eEventChange, true}, {3, Mirevo::eEventCtrl, true},       {3, kAbandonLine, true},
      {3, Mirevo::eEventMiddle, false}, {3, Mirevo::eEventShift, false},    {3, Mirevo::eEventMouseWheel, false},
      {0, Mirevo::eEventFire, false},  {1, Mirevo::eEventFire, false},      {4, Mirevo::eEventChange, false},
  };
  for (const auto& c : cases) {
    SetMode(c.mode);
    EXPECT_EQ(Deliver(c.type, kNone, A), c.taken) << "mode " << c.mode << ", event " << c.type;
  }
}

TEST_F(LineEditorTest, OutsideModeThreeNothingIsDrawn) {
  for (Long mode : {0, 1, 2, 4, 5}) {
    SetMode(mode);
    Draw({A, B}, C);
    EXPECT_EQ(SubObjects(), 0u) << "mode " << mode;
  }
  EXPECT_EQ(editor->GetNumDrawnLines(), 0u);
  EXPECT_FALSE(log->Received("END_LINE"));
}

// ------------------------------------------------------------------------------------------------
// The drawing plane.

struct PlaneCase {
  const char* name;
  CPoint3f origin, axis1, axis2;
  CPoint3f expected;  // where the click at B lands
};
void PrintTo(const PlaneCase& c, std::ostream* out) { *out << c.name; }

class DrawingPlane : public LineEditorTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(DrawingPlane, APickLandsWhereItsRayMeetsThePlane) {
  const PlaneCase& c = GetParam();
  editor->SetPlane(c.origin, c.axis1, c.axis2);
  SetMode(3);
  FireAt(B);
  // Only the press at B matters here, so both points of the new line must be the place where its
  // ray meets the plane.
  ExpectPoints(ShownLine(), {c.expected, c.expected});
  // The plane is z = 0 of its frame, whose origin is the plane's origin.
  const CTransformf plane = editor->GetPlane();
  EXPECT_NEAR(Math::TransformPoint(plane, c.expected).z, 0.0f, 1e-4f);
  ExpectNear(Math::TransformPoint(plane, c.origin), {0, 0, 0}, "the origin in the plane's frame");
}

// The pixel B sees (0.5, 0.5) at any depth, so each plane only decides z. On z = y the hit is at
// 0.5; on z = y - 1 it is at -0.5. The axes only need to span the plane: the cases include a
// length of 2, a swapped order and a skew pair.
INSTANTIATE_TEST_SUITE_P(
    Planes, DrawingPlane,
    ::testing::Values(PlaneCase{"FacingTheCameraAtDepthFive", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, WorldAt(B, 5)},
                      PlaneCase{"TiltedZEqualsY", {0, 0, 0}, {2, 0, 0}, {0, 1, 1}, WorldAt(B, WorldAt(B).y)},
                      PlaneCase{"TiltedThroughAShiftedOriginZEqualsYMinusOne", {0, 1, 0}, {0, 1, 1}, {1, 0, 0},
                                WorldAt(B, WorldAt(B).y - 1)},
                      PlaneCase{"ShiftedAndTurned", {1, -1, 2}, {0, 1, 0}, {1, 0, 0}, WorldAt(B, 2)},
                      PlaneCase{"ASkewBasisStillPicksThePlane", {0, 0, 3}, {1, 0, 0}, {1, 1, 0}, WorldAt(B, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, ARayParallelToThePlaneGivesTheRayOrigin) {
  // The normal is then the y axis and the view runs along z, so the ray never crosses the plane.
  // The editor falls back to the ray's own origin, which is worked out again below for comparison.
  editor->SetPlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});  // y = 0, along the view
  SetMode(3);
  FireAt(B);
  CPoint3f origin, direction;
  viewport->GetCamera()->CalcPixelRay(PositionOf(B), origin, direction);
  ExpectPoints(ShownLine(), {origin, origin});
}

TEST_F(LineEditorTest, ThePlaneFromTheCameraFacesItJustInsideTheNearOrFarPlane) {
  Mirevo::CViewportCamera* camera = viewport->GetCamera();
  camera->LookAt({3, 2, -10}, {0, 0, 1}, {0, 1, 0});  // turned, so that the plane is no world plane
  const float nearPlane = camera->GetNearPlane(), farPlane = camera->GetFarPlane();
  // The plane lies one hundredth of the depth range inside the near or far plane. With near 1 and
  // far 101, for example, the inset would be 1 and the two depths 2 and 100.
  const float inset = (farPlane - nearPlane) * 0.01f;
  struct {
    bool nearSide;
    float depth;
  } cases[] = {{true, nearPlane + inset}, {false, farPlane - inset}};
  for (const auto& c : cases) {
    editor = MakeEditor();  // each case starts a line of its own
    editor->SetPlaneFromCamera(camera, 0, c.nearSide);
    // The view matrix takes world points into camera space, where the wanted plane is z = depth.
    // Subtracting the depth from the z translation moves that plane to z = 0, which is how the
    // editor describes its plane.
    CTransformf expected = camera->GetViewMatrix();
    expected.translation.z -= c.depth;
    EXPECT_EQ(editor->GetPlane(), expected) << "near side " << c.nearSide;

    SetMode(3);
    FireAt(C);
    ASSERT_NE(ShownLine(), nullptr);
    const CPoint3f hit = ShownLine()->GetPoint(0);
    CPoint3f inCamera;
    camera->TransformWorldToCam(hit, inCamera);
    // The tolerance grows with the depth, because the rounding error of a float does. The
    // projection below then checks that the hit still lies under the clicked pixel.
    EXPECT_NEAR(inCamera.z, c.depth, 1e-3f * c.depth) << "near side " << c.nearSide;
    CPoint2f projected;
    camera->GetProjectedPoint(hit, projected);
    EXPECT_NEAR(projected.x, PositionOf(C).x, 1e-4f);
    EXPECT_NEAR(projected.y, PositionOf(C).y, 1e-4f);
  }
}

// ------------------------------------------------------------------------------------------------
// The finished lines and the active line.

TEST_F(LineEditorTest, ActivatingALineEndsTheOtherClearsItsSelectionAndTakesItsPlane) {
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* first = editor->GetActiveLine();
  const CTransformf firstPlane = editor->GetPlane();
  editor->SetPlane({0, 0, 4}, {1, 0, 0}, {0, 1, 0});
  const CTransformf secondPlane = editor->GetPlane();
  Draw({C, D}, A);
  I3DCurve* second = editor->GetActiveLine();
  ASSERT_NE(second, first);

  Render::IRenderSystemClient* points = nullptr;
  CTransformf unused;
  // Sub-object 1 of a line is its collection of points. One point is selected through it, so that
  // activating the line has a selection to clear.
  As<Render::IRenderSystemClient>(first)->GetSubObject(1, points, unused);
  As<Mirevo::IPointsCollection>(points)->SetSelected(0, true);

  editor->ActivateLine(0);
  EXPECT_EQ(editor->GetActiveLine(), first);
  EXPECT_EQ(editor->GetPlane(), firstPlane);
  // The vector starts with a dummy entry, so it is empty afterwards only if GetSelection replaced
  // the contents.
  std::vector<std::int32_t> selection{-1};
  As<Mirevo::IPointsCollection>(points)->GetSelection(selection);
  EXPECT_THAT(selection, IsEmpty());
  EXPECT_TRUE(EditorHears(first));
  EXPECT_FALSE(EditorHears(second));

  editor->ActivateLine(1);
  EXPECT_EQ(editor->GetPlane(), secondPlane);
  // Two lines are stored, so index 2 is out of range: the active line and the current plane both
  // stay as they were.
  editor->ActivateLine(2);  // no such line
  EXPECT_EQ(editor->GetActiveLine(), second);
  EXPECT_EQ(editor->GetPlane(), secondPlane);
}

TEST_F(LineEditorTest, AnAddedLineIsKeptWithItsPlaneAndMadeActive) {
  I3DCurve* added = MakeLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // A plane maps world points into its own frame, so a translation of -3 stands for the world
  // plane z = 3. The line's points lie at z = 0: the editor keeps the pair as given and doesn't
  // move the points onto the plane.
  const CTransformf plane{Math::CMatrix<float, 3, 3>::Identity(), {0, 0, -3}};
  editor->AddDrawnLine(added, plane);
  // A null line is ignored; the count below stays at one and the line added before it remains
  // active.
  editor->AddDrawnLine(nullptr, plane);

  EXPECT_EQ(editor->GetNumDrawnLines(), 1u);
  EXPECT_EQ(editor->GetDrawnLine(0), added);
  EXPECT_EQ(editor->GetActiveLine(), added);
  EXPECT_EQ(ModeOf(added), 1);
  EXPECT_TRUE(EditorHears(added));
  EXPECT_EQ(SubObjects(), 1u);
  EXPECT_EQ(ShownLine(), added);
  EXPECT_EQ(editor->GetPlane(), CTransformf::Identity()) << "adding does not change the current plane";
  editor->ActivateLine(0);
  EXPECT_EQ(editor->GetPlane(), plane);
}

// left and active are indices into the order in which the lines were added, not into the editor's
// list after the removal.
struct RemoveCase {
  const char* name;
  ULong removed;
  std::vector<int> left;  // which of the three lines remain, in order
  int active;             // which stays active, -1 none
};
void PrintTo(const RemoveCase& c, std::ostream* out) { *out << c.name; }

class RemoveLine : public LineEditorTest, public ::testing::WithParamInterface<RemoveCase> {};

// Three added lines, each on a plane of its own; the last added is active.
TEST_P(RemoveLine, ErasesTheLineAndItsPlane) {
  const RemoveCase& c = GetParam();
  std::vector<I3DCurve*> made;
  std::vector<CTransformf> planes;
  for (int i = 0; i < 3; ++i) {
    made.push_back(MakeLine({{0, 0, float(i)}, {1, 0, float(i)}}));
    planes.push_back({Math::CMatrix<float, 3, 3>::Identity(), {0, 0, float(-i)}});
    editor->AddDrawnLine(made.back(), planes.back());
  }

  editor->RemoveDrawnLine(c.removed);

  ASSERT_EQ(editor->GetNumDrawnLines(), c.left.size());
  for (ULong i = 0; i < c.left.size(); ++i) {
    EXPECT_EQ(editor->GetDrawnLine(i), made[c.left[i]]) << i;
  }
  EXPECT_EQ(editor->GetActiveLine(), c.active < 0 ? nullptr : made[c.active]);
  EXPECT_EQ(SubObjects(), c.active < 0 ? 0u : 1u);
  if (c.removed == 2) {
    EXPECT_FALSE(EditorHears(made[2]));
  }
  for (ULong i = 0; i < c.left.size(); ++i) {
    editor->ActivateLine(i);
    EXPECT_EQ(editor->GetPlane(), planes[c.left[i]]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, RemoveLine,
                         ::testing::Values(RemoveCase{"TheActiveOneEndsIt", 2, {0, 1}, -1},
                                           RemoveCase{"AnotherKeepsTheActiveOne", 0, {1, 2}, 2},
                                           RemoveCase{"OutsideTheLinesNothing", 3, {0, 1, 2}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, RemovingTheLineJustFinishedLeavesNothingShown) {
  SetMode(3);
  Draw({A, B}, C);
  EXPECT_EQ(SubObjects(), 1u);
  // No pointer to the line is kept here, since the fixture holds no reference to a line the editor
  // drew itself.
  editor->RemoveDrawnLine(0);
  EXPECT_EQ(SubObjects(), 0u);
  EXPECT_EQ(editor->GetNumDrawnLines(), 0u);
}

TEST_F(LineEditorTest, SubObjectsShowTheLineBeingDrawnElseTheActiveOne) {
  EXPECT_EQ(SubObjects(), 0u);
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* finished = editor->GetActiveLine();
  EXPECT_EQ(ShownLine(), finished);

  FireAt(D);  // a new line: the finished one ends
  I3DCurve* drawing = ShownLine();
  ASSERT_NE(drawing, nullptr);
  EXPECT_NE(drawing, finished);
  EXPECT_EQ(editor->GetActiveLine(), nullptr);

  editor->ActivateLine(0);  // while drawing, the line being drawn is still shown
  EXPECT_EQ(ShownLine(), drawing);
  EXPECT_EQ(editor->GetActiveLine(), finished);

  Deliver(kAbandonLine, kNone, D);
  // The finished line had been made active again during the drawing, yet nothing is shown:
  // abandoning a drawing also ends the active line. It can be activated again because it is still
  // stored.
  EXPECT_EQ(SubObjects(), 0u);
  editor->ActivateLine(0);
  EXPECT_EQ(ShownLine(), finished);
  editor->EndLine();
  EXPECT_EQ(SubObjects(), 0u);
  EXPECT_FALSE(EditorHears(finished));
}

// ------------------------------------------------------------------------------------------------
// Editing the active line.

TEST_F(LineEditorTest, PicksReachTheActiveLineOutsideModesZeroAndThree) {
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* line = editor->GetActiveLine();
  // Pixel (350, 250), halfway along the segment and far from both ends. Only mode 4 is tried
  // there, with a hit expected on the segment itself; modes 1, 2 and 5 are tried on the points.
  const Pixel middle{(A.x + B.x) / 2, (A.y + B.y) / 2};
  struct {
    Long mode;
    Pixel at;
    bool hit;
  } cases[] = {{0, A, false}, {3, A, false}, {1, A, true}, {2, B, true},
               {5, A, true},  {4, middle, true}, {4, D, false}, {1, D, false}};
  for (const auto& c : cases) {
    SetMode(c.mode);
    // The logic event is left in its default state and so carries no press, which lets mode 4
    // report a hit without inserting a point.
    Tactor::LogicEvent hover;
    Mirevo::ViewportEvent3D event;
    event.event = &hover;
    event.camera = viewport->GetCamera();
    event.position = PositionOf(c.at);
    viewport->GetCamera()->CalcPixelRay(event.position, event.rayOrigin, event.rayDirection);
    Mirevo::HitList hits;
    EXPECT_EQ(As<Mirevo::IIntersectable>(editor)->IntersectRay(hits, event.rayOrigin, event.rayDirection,
                                                               event.position, &event),
              c.hit)
        << "mode " << c.mode;
    if (c.hit) {
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].object.Get(), As<Mirevo::ISensitive>(line)) << "the hit names the line";
    }
  }
  EXPECT_EQ(line->GetNumPoints(), 2u) << "a hover inserts nothing";

  // Mode 1 would allow picks, so the miss below is due to there being no active line.
  editor->EndLine();
  SetMode(1);
  Mirevo::HitList hits;
  Mirevo::ViewportEvent3D event;
  event.camera = viewport->GetCamera();
  EXPECT_FALSE(As<Mirevo::IIntersectable>(editor)->IntersectRay(hits, {}, {0, 0, 1}, PositionOf(A), &event));
}

TEST_F(LineEditorTest, ModesReachTheActiveLine) {
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* line = editor->GetActiveLine();
  struct {
    Long editorMode;
    // Modes 4 and 5 are handed to the line unchanged; each other mode tried puts it in mode 2. The
    // editor keeps the mode it was given, so the two can differ, as with 0 and 2.
    Long lineMode;
  } cases[] = {{4, 4}, {5, 5}, {1, 2}, {2, 2}, {0, 2}, {6, 2}, {3, 2}};
  for (const auto& c : cases) {
    SetMode(c.editorMode);
    EXPECT_EQ(EditorMode(), c.editorMode);
    EXPECT_EQ(ModeOf(line), c.lineMode) << "editor mode " << c.editorMode;
  }
}

TEST_F(LineEditorTest, InsertingOrDeletingOnTheActiveLinePutsTheEditorInModeTwo) {
  SetMode(3);
  Draw({A, B}, C);
  I3DCurve* line = editor->GetActiveLine();
  struct {
    const char* name;
    Long modeAfter;
  } cases[] = {{"InsertPoint", 2}, {"DeletePoint", 2}, {"SelectPoint", 4}};
  for (const auto& c : cases) {
    // Set again for each case, because the case before may have left the editor and the line in
    // mode 2. The log is cleared after this, so it holds only what the notification itself causes.
    SetMode(4);
    log->lines.clear();
    Mirevo::CNotificationParameters params;
    params.AddParam("1", 1);
    As<Mirevo::INotifyGenerator>(line)->SendNotification(c.name, &params);
    EXPECT_EQ(EditorMode(), c.modeAfter) << c.name;
    EXPECT_EQ(ModeOf(line), c.modeAfter) << c.name;
    // The name and the parameter arrive unchanged, and the change to mode 2 adds no notification
    // of its own.
    EXPECT_THAT(log->lines, ElementsAre(std::string(c.name) + " 1=1"));
  }
}

// The editor is the content of a node under the scene root; the viewport in Selection mode picks
// it on a press, and the active line in mode 4 inserts where the press hits it.
TEST_F(LineEditorTest, AClickInModeFourInsertsIntoTheActiveLine) {
  AutoPtr<Mirevo::ISceneGraphNode> node = recording::Made<Mirevo::CSceneGraphNode>();
  node->SetContent(As<Render::IRenderSystemClient>(editor));
  viewport->GetSceneRoot()->AddChild(node);
  // Selection mode matters for the click below. The drawing before it isn't affected, since Draw
  // hands its events straight to the editor and not through the viewport.
  viewport->SetViewportMode(Mirevo::eModeSelection);
  editor->Attach(viewport, 0);
  SetMode(3);
  const Pixel left{200, 300}, right{600, 300}, middle{400, 300};
  Draw({left, right}, D);
  I3DCurve* line = editor->GetActiveLine();

  // Set after drawing, as mode 3 lets no pick through to the line. The press at the middle sees
  // (0, 0), between (-1, 0) and (1, 0), so the new point gets index 1 and the editor falls back to
  // mode 2.
  SetMode(4);
  Click(middle);

  ExpectPoints(line, {WorldAt(left), WorldAt(middle), WorldAt(right)});
  EXPECT_THAT(log->Of("InsertPoint"), ElementsAre("InsertPoint 1=1"));
  EXPECT_EQ(EditorMode(), 2);
  EXPECT_EQ(ModeOf(line), 2);
}

// ------------------------------------------------------------------------------------------------
// The viewport.

TEST_F(LineEditorTest, AttachingPutsTheEditorInTheViewportsSelectionAndDetachingTakesItOut) {
  CViewport* other = Listening(MakeViewport());
  editor->Attach(viewport, 7);
  EXPECT_TRUE(Selected(viewport));
  // Attaching to a second viewport takes the editor out of the first one's selection, with no
  // Detach needed in between.
  editor->Attach(other, 7);
  EXPECT_FALSE(Selected(viewport)) << "one viewport at a time";
  EXPECT_TRUE(Selected(other));
  editor->Detach();
  EXPECT_FALSE(Selected(other));
  // A second Detach and attaching to null both leave the editor without a viewport.
  editor->Detach();
  editor->Attach(nullptr, 0);
  EXPECT_FALSE(Selected(viewport));
}

TEST_F(LineEditorTest, WithoutViewportCameraOrActiveLineEveryCallIsHarmless) {
  editor->Detach();
  editor->EndLine();
  editor->ActivateLine(0);
  editor->RemoveDrawnLine(0);
  EXPECT_EQ(editor->GetDrawnLine(0), nullptr);
  editor->SetPlaneFromCamera(nullptr, 0, true);
  EXPECT_EQ(editor->GetPlane(), CTransformf::Identity());
  EXPECT_FALSE(As<Mirevo::IViewportEventListener>(editor)->ProcessEvent(nullptr));
  for (Long mode : {1, 2, 4, 5}) SetMode(mode);
  As<Mirevo::I3DEventHandler>(editor)->NotifyEvent(nullptr);

  // Without a camera a line can be drawn but not finished.
  SetMode(3);
  // Starting a line needs only the ray, which Deliver still supplies. The release has no camera to
  // work with, so the line isn't stored and stays the one being drawn, with its two points.
  Deliver(Mirevo::eEventFire, kStart, A, nullptr);
  Deliver(Mirevo::eEventChange, kEnd, B, nullptr);
  EXPECT_EQ(editor->GetNumDrawnLines(), 0u);
  EXPECT_EQ(PointsOf(ShownLine()).size(), 2u);
}

TEST_F(LineEditorTest, DrawingModeShowsTheArrowCursorEvenWithoutARenderSystem) {
  EXPECT_THAT(resources->textures, ::testing::Contains("Dat/Textures/CursorArrow.tga"));
  EXPECT_THAT(resources->textures, ::testing::Contains("Dat/Textures/CursorCross.tga"));
  // Clears the cursors recorded so far, so that the list below holds only what switching to mode 3
  // shows.
  ForgetCursors();
  SetMode(3);
  EXPECT_THAT(CursorsShown(), ElementsAre("ArrowCursor"));
  EXPECT_NE(render->cursorTexture, nullptr);

  // The property has to be gone before the second editor is made, so that it is created and
  // switched to mode 3 with no render system to be found. It is put back at the end for whatever
  // looks it up afterwards.
  Config().RemoveProperty("RenderSystem.renderSystem");
  AutoPtr<ILineEditor> blind = MakeEditor();
  As<Mirevo::IEditionMode>(blind)->SetEditionMode(Mirevo::EditionModeType{3});
  EXPECT_EQ(ModeOf(blind), 3);
  Config().AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
}

// The whole road: mouse records on the window layer, the viewport (Creation mode) turning them into
// 3D events for its listeners, the plane just beyond the camera's near plane.
TEST_F(LineEditorTest, ALineDrawnWithTheMouseThroughTheViewport) {
  viewport->AddEventListener(As<Mirevo::IViewportEventListener>(editor));
  editor->Attach(viewport, 0);
  Mirevo::CViewportCamera* camera = viewport->GetCamera();
  editor->SetPlaneFromCamera(camera, 0, true);
  SetMode(3);

  Click(A);
  Move(B);
  Click(B);
  Move(C);
  Click(C);
  // The follower ends one pixel from the first point, so the line closes and keeps its three
  // clicks. The right drag has no further positions: it is a press and release on the spot.
  Move(Beside(A, 1));
  RightDrag(Beside(A, 1), {});

  ASSERT_EQ(editor->GetNumDrawnLines(), 1u);
  I3DCurve* line = editor->GetDrawnLine(0);
  ASSERT_EQ(line->GetNumPoints(), 3u);
  EXPECT_TRUE(line->IsClosed());
  const Pixel clicked[] = {A, B, C};
  // The same one hundredth inset from the near plane that SetPlaneFromCamera uses. Each point must
  // lie at this depth and project back onto the pixel that was clicked.
  const float depth = camera->GetNearPlane() + (camera->GetFarPlane() - camera->GetNearPlane()) * 0.01f;
  for (ULong i = 0; i < 3; ++i) {
    CPoint2f projected;
    camera->GetProjectedPoint(line->GetPoint(i), projected);
    EXPECT_NEAR(projected.x, PositionOf(clicked[i]).x, 1e-4f) << i;
    EXPECT_NEAR(projected.y, PositionOf(clicked[i]).y, 1e-4f) << i;
    CPoint3f inCamera;
    camera->TransformWorldToCam(line->GetPoint(i), inCamera);
    EXPECT_NEAR(inCamera.z, depth, 1e-3f) << i;
  }
  EXPECT_EQ(line->GetColor(), kWhite);
  EXPECT_EQ(editor->GetActiveLine(), line);
  EXPECT_EQ(ModeOf(line), 1);
  EXPECT_THAT(log->Of("END_LINE"), ElementsAre("END_LINE"));
  // The editor is taken off the listener list while it still exists, since the fixture lets go of
  // it when the test is over.
  viewport->RemoveEventListener(As<Mirevo::IViewportEventListener>(editor));
}

}  // namespace
