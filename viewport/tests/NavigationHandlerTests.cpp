// Mouse navigation and selection, driven as the running program drives them: mouse records sent on
// the window layer's "MouseMsg" slot reach the viewport, whose navigation handler turns them into
// selection, camera moves and the zoom rectangle. The scene holds pickable cubes under transformed
// nodes; the camera is the viewport's own (orthographic, 4 by 3 units in an 800 by 600 window,
// looking along +z), so a pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200).
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "grob/MouseViewportFixture.h"
#include "grob/ObjectIdentity.h"
#include "navigation/NavigationHandler.h"
#include "navigation/TestPickable.h"
#include "scenegraph/SceneGraphNode.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::CViewport;
using Mirevo::CViewportCamera;
using MouseMsg = Kelm::CMouseMsgNotificationInfo;
using NavigationTesting::CTestPickable;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> object(new T(std::forward<Args>(args)...));
  object->Release();
  return object;
}

// Counts the events a viewport hands its listeners.
class CCountingListener : public CObject<CBaseObject, Mirevo::IViewportEventListener> {
public:
  const char* GetName() override { return "CountingListener"; }
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(Mirevo::ViewportEvent3D* event) override {
    names.push_back(event->eventType);
    return true;
  }
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

  std::vector<std::string> names;
};

class NavigationTest : public MouseViewportFixture {
protected:
  void ReleaseTestObjects() override { pickables.clear(); }

  // A viewport under the parent, listening to the window layer.
  CViewport* Open(CViewport* viewport) { return Listening(viewport); }
  CViewport* Open() { return Open(MakeViewport()); }

  // A cube of half size 0.25 under its own node below the scene root.
  CTestPickable* Hang(CViewport* viewport, const char* name, const CTransformf& place) {
    AutoPtr<CTestPickable> pickable = Made<CTestPickable>(name, 0.25f);
    AutoPtr<Mirevo::ISceneGraphNode> node = Made<Mirevo::CSceneGraphNode>();
    node->SetContent(pickable);
    node->SetTransform(place);
    viewport->GetSceneRoot()->AddChild(node);
    pickables.push_back(pickable);
    return pickable;
  }
  static CTransformf At(const CPoint3f& position) { return {Math::CMatrix<float, 3, 3>::Identity(), position}; }

  // Cube A at pixel (200, 300), cube B turned a sixth of a turn at pixel (600, 200).
  void HangTwo(CViewport* viewport) {
    a = Hang(viewport, "A", At({-1.0f, 0.0f, 0.0f}));
    b = Hang(viewport, "B",
             {Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, std::numbers::pi_v<float> / 3), {1.0f, 0.5f, 0.0f}});
  }

  // The screen position of a pixel of a full 800 by 600 window.
  static CPoint2f PositionOf(Pixel p) {
    return {static_cast<float>(p.x) / 400.0f - 1.0f, 1.0f - static_cast<float>(p.y) / 300.0f};
  }

  // The names of the selected cubes, in selection order.
  std::vector<std::string> Selected(CViewport* viewport) {
    std::vector<std::string> names;
    for (const Mirevo::CHitTestInfo& entry : *viewport->GetSelection()) {
      for (CTestPickable* pickable : pickables)
        if (Mirevo::SameObject(entry.object, static_cast<Mirevo::ISensitive*>(pickable)))
          names.push_back(pickable->GetName());
    }
    return names;
  }

  static Mirevo::C3DEventHandler& HandlerOf(CViewport* viewport) {
    return dynamic_cast<Mirevo::C3DEventHandler&>(*viewport->GetHandler());
  }

  static Mirevo::CSuperSimpleMesh* RectangleMesh(CViewport* viewport, ULong index) {
    Render::IRenderSystemClient* client = nullptr;
    CTransformf transform;
    viewport->GetSubObject(index, client, transform);
    return dynamic_cast<Mirevo::CSuperSimpleMesh*>(client);
  }

  std::vector<AutoPtr<CTestPickable>> pickables;
  CTestPickable* a = nullptr;
  CTestPickable* b = nullptr;
};

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectNear(const CPoint2f& actual, const CPoint2f& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// ------------------------------------------------------------------------------------------------
// Selection by click: plain replaces, Shift adds, Control toggles.

struct SelectionCase {
  const char* name;
  std::vector<const char*> before;  // selected before the click, in order
  bool onA;                         // else on empty space
  ULong keys;
  bool controlToggles, shiftAdds;
  std::vector<std::string> after;
  std::vector<Long> focusModesOfA;
  int focusLostByA, focusLostByB;
};
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionUpdate : public NavigationTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionUpdate, AppliesTheClickedHitsAsTheKeysSay) {
  const SelectionCase& c = GetParam();
  CViewport* viewport = Open();
  HangTwo(viewport);
  for (const char* name : c.before)
    viewport->AddToSelection(Mirevo::CHitTestInfo(0.0f, std::string(name) == "A" ? a : b), Mirevo::eFocusPlain);
  a->focusModes.clear();
  b->focusModes.clear();
  HandlerOf(viewport).SetControlToggles(c.controlToggles);
  HandlerOf(viewport).SetShiftAdds(c.shiftAdds);

  Click(c.onA ? Pixel{200, 300} : Pixel{400, 500}, c.keys);

  EXPECT_THAT(Selected(viewport), ElementsAreArray(c.after));
  EXPECT_THAT(a->focusModes, ElementsAreArray(c.focusModesOfA));
  EXPECT_THAT(b->focusModes, IsEmpty());
  EXPECT_EQ(a->focusLost, c.focusLostByA);
  EXPECT_EQ(b->focusLost, c.focusLostByB);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SelectionUpdate,
    ::testing::Values(
        SelectionCase{"PlainSelectsTheObjectAlone", {"B"}, true, 0, false, true, {"A"}, {0}, 0, 1},
        SelectionCase{"PlainKeepsASelectedObjectWithoutNewFocus", {"A", "B"}, true, 0, false, true, {"A"}, {}, 0, 1},
        SelectionCase{"PlainOnEmptySpaceEmptiesTheSelection", {"A", "B"}, false, 0, false, true, {}, {}, 1, 1},
        SelectionCase{"ShiftAddsTheObject", {"B"}, true, kShift, false, true, {"B", "A"}, {1}, 0, 0},
        SelectionCase{"ShiftOnASelectedObjectChangesNothing", {"A", "B"}, true, kShift, false, true, {"A", "B"}, {},
                      0, 0},
        SelectionCase{"ShiftOnEmptySpaceKeepsTheSelection", {"B"}, false, kShift, false, true, {"B"}, {}, 0, 0},
        SelectionCase{"ShiftAddsNothingWhenItMayNot", {"B"}, true, kShift, false, false, {"B"}, {}, 0, 0},
        SelectionCase{"ControlRemovesASelectedObject", {"A", "B"}, true, kControl, true, true, {"B"}, {}, 1, 0},
        SelectionCase{"ControlAddsAnObjectNotSelected", {"B"}, true, kControl, true, true, {"B", "A"}, {2}, 0, 0},
        SelectionCase{"ControlChangesNothingUnlessItToggles", {"B"}, true, kControl, false, true, {"B"}, {}, 0, 0},
        SelectionCase{"ControlWithShiftIsControls", {"B"}, true, kControl | kShift, false, true, {"B"}, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, AControlClickOnAnObjectHitTwiceRemovesItOnce) {
  CViewport* viewport = Open();
  HangTwo(viewport);
  a->hitsPerRay = 2;
  for (CTestPickable* selected : {a, b}) viewport->AddToSelection(Mirevo::CHitTestInfo(0.0f, selected), 0);
  HandlerOf(viewport).SetControlToggles(true);

  Click({200, 300}, kControl);

  EXPECT_THAT(Selected(viewport), ElementsAre("B"));
  EXPECT_EQ(a->focusLost, 1);
}

// ------------------------------------------------------------------------------------------------
// Rectangles in Selection mode.

TEST_F(NavigationTest, ADragFromEmptySpaceShowsTheRectangleAndItsReleaseSelectsWhatItCovers) {
  CViewport* viewport = Open();
  HangTwo(viewport);

  Send(MouseMsg::eLButtonDown, {100, 400});
  EXPECT_THAT(Selected(viewport), IsEmpty()) << "the press on empty space selects nothing";
  Send(MouseMsg::eMouseMove, {300, 250});

  ASSERT_TRUE(viewport->IsZoomRectangleShown());
  EXPECT_EQ(viewport->GetNumSubObjects(nullptr), 3u) << "the scene root, the fill and the outline";
  const struct {
    ULong index;
    ULong colour;
  } meshes[] = {{1, 0x20FF2244}, {2, 0xA0FFAA44}};
  const CPoint3f corners[] = {{100, 400, 0}, {300, 400, 0}, {100, 250, 0}, {300, 250, 0}};
  for (const auto& mesh : meshes) {
    Mirevo::CSuperSimpleMesh* drawn = RectangleMesh(viewport, mesh.index);
    ASSERT_NE(drawn, nullptr);
    for (ULong vertex = 0; vertex < 4; ++vertex) {
      CPoint3f position;
      drawn->GetVertex(vertex, position);
      ExpectNear(position, corners[vertex], 1e-3f, "corner in window pixels");
      EXPECT_EQ(drawn->GetColor(0, vertex), mesh.colour) << "mesh " << mesh.index << " vertex " << vertex;
    }
  }
  EXPECT_THAT(Selected(viewport), IsEmpty()) << "nothing is selected while dragging";

  Send(MouseMsg::eLButtonUp, {300, 250});
  EXPECT_THAT(Selected(viewport), ElementsAre("A"));
  EXPECT_THAT(a->focusModes, ElementsAre(0));
  EXPECT_FALSE(viewport->IsZoomRectangleShown());
}

TEST_F(NavigationTest, APressOnAnObjectThenADragReplacesTheSelectionByTheRectangleAtTheRelease) {
  CViewport* viewport = Open();
  HangTwo(viewport);

  Send(MouseMsg::eLButtonDown, {240, 300});  // on A, right of its centre
  EXPECT_THAT(Selected(viewport), ElementsAre("A"));
  Send(MouseMsg::eMouseMove, {650, 150});
  EXPECT_FALSE(viewport->IsZoomRectangleShown()) << "no rectangle is shown for a drag begun on an object";
  Send(MouseMsg::eLButtonUp, {650, 150});

  EXPECT_THAT(Selected(viewport), ElementsAre("B")) << "the rectangle holds B's centre, not A's";
  EXPECT_EQ(a->focusLost, 1);
}

// With Move as the right button's mode and a selection, a right press picks among the selected
// objects only, each with the ray in its node's frame: a hit starts no rectangle and the selection
// stays as it is.
struct SelectedPickCase {
  const char* name;
  Pixel press;
  bool rectangle;
};
void PrintTo(const SelectedPickCase& c, std::ostream* out) { *out << c.name; }

class SelectedObjectsPick : public NavigationTest, public ::testing::WithParamInterface<SelectedPickCase> {};

TEST_P(SelectedObjectsPick, ARightPressInMoveModeHitsASelectedObjectInItsNodesFrame) {
  const SelectedPickCase& c = GetParam();
  CViewport* viewport = Open();
  HangTwo(viewport);
  Click({600, 200});
  ASSERT_THAT(Selected(viewport), ElementsAre("B"));
  viewport->SetSecondaryMode(Mirevo::eModeMove);

  Send(MouseMsg::eRButtonDown, c.press);
  Send(MouseMsg::eMouseMove, {c.press.x - 100, c.press.y + 100});
  EXPECT_EQ(viewport->IsZoomRectangleShown(), c.rectangle);
  EXPECT_THAT(Selected(viewport), ElementsAre("B")) << "the press changes no selection";
  Send(MouseMsg::eRButtonUp, {c.press.x - 100, c.press.y + 100});
}

INSTANTIATE_TEST_SUITE_P(Presses, SelectedObjectsPick,
                         ::testing::Values(SelectedPickCase{"NearTheTurnedCorner", {664, 183}, false},
                                           SelectedPickCase{"BesideTheTurnedSide", {647, 153}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a 4000 by 3000 window a pixel is 0.0005 screen units across and 0.00067 down: a rectangle of
// one pixel each way is below the 0.001 a rectangle needs, one of three across is not. Cube C lies
// inside the small rectangle and answers only rectangle picks.
struct ThresholdCase {
  const char* name;
  Mirevo::ViewportMode mode;
  Pixel release;
  bool acts;
};
void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }

class SmallRectangle : public NavigationTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SmallRectangle, DoesNothingBelowTheThreshold) {
  const ThresholdCase& c = GetParam();
  Config().SetPropertyInt32("RenderSystem.iWidth", 4000);
  Config().SetPropertyInt32("RenderSystem.iHeight", 3000);
  CViewport* viewport = Open();
  viewport->SetViewportMode(c.mode);
  // Half a pixel right of and below the press at (3000, 2250).
  CTestPickable* cube = Hang(viewport, "C", At({1.0005f, -0.7505f, 0.0f}));
  cube->answersRays = false;
  const float zoomBefore = viewport->GetCamera()->GetZoom();

  LeftDrag({3000, 2250}, {c.release});

  const bool selected = !viewport->GetSelection()->empty();
  const bool zoomed = viewport->GetCamera()->GetZoom() != zoomBefore;
  EXPECT_EQ(c.mode == Mirevo::eModeSelection ? selected : zoomed, c.acts);
  EXPECT_FALSE(c.mode == Mirevo::eModeSelection ? zoomed : selected);
}

INSTANTIATE_TEST_SUITE_P(
    Threshold, SmallRectangle,
    ::testing::Values(ThresholdCase{"SelectionOnePixel", Mirevo::eModeSelection, {3001, 2251}, false},
                      ThresholdCase{"SelectionThreePixels", Mirevo::eModeSelection, {3003, 2251}, true},
                      ThresholdCase{"ZoomRectangleOnePixel", Mirevo::eModeZoomRectangle, {3001, 2251}, false},
                      ThresholdCase{"ZoomRectangleThreePixels", Mirevo::eModeZoomRectangle, {3003, 2251}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ZoomRectangleModeZoomsTheCameraToTheDraggedRectangle) {
  CViewport* viewport = Open();
  HangTwo(viewport);
  viewport->SetViewportMode(Mirevo::eModeZoomRectangle);
  CViewportCamera expected(*viewport->GetCamera());
  expected.ZoomRectangle({-0.5f, 0.5f}, {0.0f, 0.0f});  // the corners of pixels (200, 150) and (400, 300)

  Send(MouseMsg::eLButtonDown, {400, 300});
  Send(MouseMsg::eMouseMove, {200, 150});
  EXPECT_TRUE(viewport->IsZoomRectangleShown());
  Send(MouseMsg::eLButtonUp, {200, 150});

  const CViewportCamera& camera = *viewport->GetCamera();
  EXPECT_FLOAT_EQ(camera.GetZoom(), expected.GetZoom());
  ExpectNear(camera.GetPosition(), expected.GetPosition(), 1e-4f, "position");
  EXPECT_FALSE(viewport->IsZoomRectangleShown());
  EXPECT_THAT(Selected(viewport), IsEmpty()) << "zooming selects nothing";
}

// ------------------------------------------------------------------------------------------------
// Orbit: the navigation node turns about the navigation target.

struct OrbitCase {
  const char* name;
  std::vector<Pixel> path;  // from (400, 300)
  float yaw;                // half turns
};
void PrintTo(const OrbitCase& c, std::ostream* out) { *out << c.name; }

class NavigationOrbit : public NavigationTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(NavigationOrbit, ALeftDragTurnsTheNodeAboutTheTargetByTheYawOnly) {
  const OrbitCase& c = GetParam();
  CViewport* viewport = Open();
  viewport->SetViewportMode(Mirevo::eModeOrbit);
  const CPoint3f target{1.0f, 2.0f, 3.0f};
  viewport->GetCamera()->GetMouseNavCtrl()->target = target;

  LeftDrag({400, 300}, c.path);

  EXPECT_NEAR(viewport->GetNavigationYaw(), c.yaw, 1e-5f);
  EXPECT_EQ(viewport->GetNavigationPitch(), 0.0f) << "vertical moves do not pitch in Orbit mode";
  // A turn by yaw half turns about the world's up axis that takes the side axis (x) towards the
  // view (z), about the target.
  const float angle = c.yaw * std::numbers::pi_v<float>;
  const float cs = std::cos(angle), sn = std::sin(angle);
  const CTransformf node = viewport->GetNavigationNode()->GetTransform();
  const float expected[3][3] = {{cs, 0, sn}, {0, 1, 0}, {-sn, 0, cs}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(node.basis.m[row][column], expected[row][column], 1e-5f) << row << ", " << column;
  ExpectNear(Math::TransformPoint(node, target), target, 1e-4f, "the target stays where it is");

  // The angle read back from the node's turn is the yaw.
  viewport->ResetNavigationNode();
  viewport->GetNavigationNode()->SetTransform(node);
  viewport->UpdateNavigationAngles();
  EXPECT_NEAR(viewport->GetNavigationYaw(), c.yaw, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, NavigationOrbit,
    ::testing::Values(OrbitCase{"RightByAnEighthOfTheWidth", {{450, 250}, {500, 200}}, 0.25f},
                      OrbitCase{"LeftByAQuarterOfTheWidth", {{300, 350}, {200, 400}}, -0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PitchCase {
  const char* name;
  ULong keys;
  float yaw, pitch;
};
void PrintTo(const PitchCase& c, std::ostream* out) { *out << c.name; }

class SecondaryOrbit : public NavigationTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SecondaryOrbit, ARightDragTurnsTheYawAndWithShiftThePitchOnly) {
  const PitchCase& c = GetParam();
  CViewport* viewport = Open();  // Selection with the left button, Orbit with the right
  ASSERT_EQ(viewport->GetSecondaryMode(), Mirevo::eModeOrbit);

  RightDrag({400, 300}, {{450, 270}, {500, 240}}, c.keys);

  EXPECT_NEAR(viewport->GetNavigationYaw(), c.yaw, 1e-5f);
  EXPECT_NEAR(viewport->GetNavigationPitch(), c.pitch, 1e-5f);
  if (c.pitch != 0.0f) {
    // A pitch turns about the camera's side axis (x), which stays put.
    const CTransformf node = viewport->GetNavigationNode()->GetTransform();
    ExpectNear(CPoint3f{1, 0, 0} * node.basis, {1, 0, 0}, 1e-5f, "the side axis");
    EXPECT_LT(node.basis.m[1][1], 0.99f) << "the up axis turned";
  }
  EXPECT_TRUE(viewport->GetSelection()->empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SecondaryOrbit,
                         ::testing::Values(PitchCase{"Plain", 0, 0.25f, 0.0f},
                                           PitchCase{"Shift", kShift, 0.0f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Shift-drag with the right button pitches in every navigation mode of the right button; its
// release ends the pitch drag in all of them, so that a later left drag is the left button's own.
TEST_F(NavigationTest, AShiftRightDragInZoomModeLeavesNoPitchDragBehind) {
  CViewport* viewport = Open();
  viewport->SetViewportMode(Mirevo::eModeOrbit);
  viewport->SetSecondaryMode(Mirevo::eModeZoom);

  RightDrag({400, 300}, {{400, 240}}, kShift);
  EXPECT_NEAR(viewport->GetNavigationPitch(), 0.2f, 1e-5f);
  LeftDrag({400, 300}, {{500, 300}});

  EXPECT_NEAR(viewport->GetNavigationYaw(), 0.25f, 1e-5f) << "the left drag orbits";
  EXPECT_NEAR(viewport->GetNavigationPitch(), 0.2f, 1e-5f);
}

// "Middle" and "MouseWheel" come only from the GUI's road, which builds the events and hands them to
// ProcessEvent; both pitch only, and only while Orbit is one of the two modes.
struct GuiPitchCase {
  const char* name;
  Mirevo::ViewportMode primary, secondary;
  float pitch;
};
void PrintTo(const GuiPitchCase& c, std::ostream* out) { *out << c.name; }

class GuiPitch : public NavigationTest, public ::testing::WithParamInterface<GuiPitchCase> {
protected:
  static void Deliver(CViewport* viewport, const char* name, Tactor::EventState state, const CPoint2f& position) {
    Tactor::LogicEvent logic;
    logic.state = state;
    Mirevo::ViewportEvent3D event;
    event.eventType = name;
    event.event = &logic;
    event.position = position;
    event.viewport = viewport;
    viewport->ProcessEvent(&event);
  }
};

TEST_P(GuiPitch, AMiddleDragAndTheWheelTurnThePitchOnly) {
  const GuiPitchCase& c = GetParam();
  CViewport* viewport = Open();
  viewport->SetViewportMode(c.primary);
  viewport->SetSecondaryMode(c.secondary);

  Deliver(viewport, "Middle", Tactor::eStateStartPress, {0.0f, 0.0f});
  Deliver(viewport, "MouseXMove", Tactor::eStatePressed, {0.3f, 0.1f});
  Deliver(viewport, "Middle", Tactor::eStateEndPress, {0.3f, 0.1f});
  Deliver(viewport, "MouseWheel", Tactor::eStateNone, {0.0f, 0.05f});

  EXPECT_NEAR(viewport->GetNavigationPitch(), c.pitch, 1e-5f);
  EXPECT_EQ(viewport->GetNavigationYaw(), 0.0f);
  EXPECT_FALSE(CViewport::SomeViewportHoldsMouse()) << "the middle button's release lets the mouse go";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuiPitch,
    ::testing::Values(GuiPitchCase{"OrbitSecondary", Mirevo::eModeSelection, Mirevo::eModeOrbit, 0.15f},
                      GuiPitchCase{"OrbitPrimary", Mirevo::eModeOrbit, Mirevo::eModePan, 0.15f},
                      GuiPitchCase{"NoOrbit", Mirevo::eModeSelection, Mirevo::eModePan, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, AYawLimitOfNinetyDegreesKeepsTheYawWithinItsFigure) {
  Limits limits;
  limits.yawLimit = 90;
  CViewport* viewport = Open(MakeViewportWithLimits(limits));
  viewport->SetViewportMode(Mirevo::eModeOrbit);

  // Unlimited, the first drag would turn by 1 half turn and the second back by 1.975.
  const struct {
    Long from, to;
    float yaw;
  } drags[] = {{400, 800, 0.785398f}, {790, 0, -0.785398f}};
  for (const auto& drag : drags) {
    Send(MouseMsg::eLButtonDown, {drag.from, 300});
    for (Long step = 1; step <= 4; ++step) {
      Send(MouseMsg::eMouseMove, {drag.from + (drag.to - drag.from) * step / 4, 300});
      EXPECT_LE(std::abs(viewport->GetNavigationYaw()), 0.785398f + 1e-6f);
    }
    Send(MouseMsg::eLButtonUp, {drag.to, 300});
    EXPECT_NEAR(viewport->GetNavigationYaw(), drag.yaw, 1e-5f);
  }
}

// ------------------------------------------------------------------------------------------------
// Pan, zoom and vertical pan move the camera.

// The world point a screen position sees at the depth of the navigation target (z = 0).
CPoint3f SeenOnTargetPlane(const CViewportCamera& camera, const CPoint2f& position) {
  CPoint3f origin, direction;
  camera.CalcPixelRay(position, origin, direction);
  return origin + direction * (-origin.z / direction.z);
}

class NavigationPan : public NavigationTest, public ::testing::WithParamInterface<Math::ProjectionType> {};

TEST_P(NavigationPan, TheSceneFollowsThePointerOnTheTargetPlane) {
  CViewport* viewport = Open();
  viewport->SetViewportMode(Mirevo::eModePan);
  CViewportCamera& camera = *viewport->GetCamera();
  camera.SetProjectionType(GetParam());
  viewport->UpdateProjection();
  const Pixel from{400, 300}, to{500, 350};
  const CPoint3f grabbed = SeenOnTargetPlane(camera, PositionOf(from));
  const CPoint3f viewBefore = camera.GetView();

  // One move: the perspective scale is the eye's distance to the target, which a pan lengthens.
  LeftDrag(from, {to});

  CPoint2f seen;
  camera.GetProjectedPoint(grabbed, seen);
  ExpectNear(seen, PositionOf(to), 1e-4f, "the grabbed point is under the pointer");
  ExpectNear(camera.GetView(), viewBefore, 1e-6f, "panning does not turn the camera");
}

INSTANTIATE_TEST_SUITE_P(Projections, NavigationPan, ::testing::Values(Math::Ortho, Math::Conic),
                         [](const auto& info) {
                           return std::string(info.param == Math::Ortho ? "Orthographic" : "Perspective");
                         });

// The zoom scales what the camera had at the press by e^-d, d the vertical drag in screen units;
// the drag ends with a second move to the same place, as a pointer that comes to rest.
struct ZoomCase {
  const char* name;
  Math::ProjectionType projection;
  float before;  // field of view (degrees) or zoom
  Long releaseY;
  float after;
};
void PrintTo(const ZoomCase& c, std::ostream* out) { *out << c.name; }

class NavigationZoom : public NavigationTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(NavigationZoom, ScalesFromThePressOrKeepsTheCameraBeyondItsGuard) {
  const ZoomCase& c = GetParam();
  CViewport* viewport = Open();
  viewport->SetViewportMode(Mirevo::eModeZoom);
  CViewportCamera& camera = *viewport->GetCamera();
  camera.SetProjectionType(c.projection);
  if (c.projection == Math::Conic) camera.SetFov(c.before);
  if (c.projection == Math::Ortho) camera.SetZoom(c.before);
  viewport->UpdateProjection();
  const Pixel press{600, 300};
  const CPoint3f positionBefore = camera.GetPosition();
  const CPoint3f anchor = SeenOnTargetPlane(camera, PositionOf(press));

  LeftDrag(press, {{600, c.releaseY}, {600, c.releaseY}});

  const float value = c.projection == Math::Conic ? camera.GetFov() : camera.GetZoom();
  EXPECT_NEAR(value, c.after, c.after * 1e-5f);
  if (c.projection == Math::Conic || value == c.before) {
    ExpectNear(camera.GetPosition(), positionBefore, 1e-4f, "the eye stays");
  } else {
    const float d = PositionOf({600, c.releaseY}).y - PositionOf(press).y;
    const float towards = d > 0 ? 1.0f - std::exp(-d) : std::exp(d) - 1.0f;
    const CPoint3f anchorOnEyePlane{anchor.x, anchor.y, positionBefore.z};
    ExpectNear(camera.GetPosition(), positionBefore + (anchorOnEyePlane - positionBefore) * towards, 1e-4f,
               "the eye moves on its plane towards the pressed point");
    if (d > 0) {
      CPoint2f seen;
      camera.GetProjectedPoint(anchor, seen);
      ExpectNear(seen, PositionOf(press), 1e-4f, "zooming in keeps the pressed point under the press");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, NavigationZoom,
    ::testing::Values(
        // Up by a sixth of the height: d = 1/3.
        ZoomCase{"OrthographicIn", Math::Ortho, 1.0f, 200, std::exp(-1.0f / 3.0f)},
        ZoomCase{"OrthographicOut", Math::Ortho, 1.0f, 450, std::exp(0.5f)},
        ZoomCase{"OrthographicJustAboveTheSmallestZoom", Math::Ortho, 0.02f, 150, 0.02f * std::exp(-0.5f)},
        ZoomCase{"OrthographicNotToTheSmallestZoom", Math::Ortho, 0.02f, 0, 0.02f},
        ZoomCase{"PerspectiveIn", Math::Conic, 90.0f, 200, 90.0f * std::exp(-1.0f / 3.0f)},
        ZoomCase{"PerspectiveOutBelowTheWidestView", Math::Conic, 150.0f, 315, 150.0f * std::exp(0.05f)},
        ZoomCase{"PerspectiveNotBeyondTheWidestView", Math::Conic, 150.0f, 400, 150.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct VerticalPanCase {
  const char* name;
  ULong keys;
  float rise;  // of the eye along its up axis
  float zoom;
};
void PrintTo(const VerticalPanCase& c, std::ostream* out) { *out << c.name; }

class NavigationVerticalPan : public NavigationTest, public ::testing::WithParamInterface<VerticalPanCase> {};

TEST_P(NavigationVerticalPan, ModeThreeMovesTheEyeUpOnlyOrZoomsWithControl) {
  const VerticalPanCase& c = GetParam();
  CViewport* viewport = Open();
  viewport->SetViewportMode(Mirevo::ViewportMode{3});
  const CViewportCamera& camera = *viewport->GetCamera();
  const CPoint3f before = camera.GetPosition();

  // Down and right by a fifth of the height: the scene follows the pointer down, the eye rises.
  LeftDrag({400, 300}, {{450, 330}, {500, 360}, {500, 360}}, c.keys);

  ExpectNear(camera.GetPosition() - before, camera.GetUp() * c.rise, 1e-4f, "the eye moves along its up axis only");
  EXPECT_NEAR(camera.GetZoom(), c.zoom, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationVerticalPan,
                         ::testing::Values(VerticalPanCase{"Plain", 0, 0.3f, 1.0f},
                                           VerticalPanCase{"Control", kControl, 0.0f, std::exp(0.2f)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The hover cursor.

struct HoverCase {
  const char* name;
  Mirevo::ViewportMode primary, secondary;
  Pixel at;
  std::vector<std::string> cursors;  // asked for by the move
};
void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

class HoverCursor : public NavigationTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverCursor, ShowsTheCrossOverAPickableObjectAndTheArrowElsewhere) {
  const HoverCase& c = GetParam();
  CViewport* viewport = Open();
  HangTwo(viewport);
  viewport->SetViewportMode(c.primary);
  viewport->SetSecondaryMode(c.secondary);
  ForgetCursors();

  Send(MouseMsg::eMouseMove, c.at);

  EXPECT_THAT(CursorsShown(), ElementsAreArray(c.cursors));
  EXPECT_THAT(Selected(viewport), IsEmpty()) << "hovering selects nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, HoverCursor,
    ::testing::Values(
        HoverCase{"OverA", Mirevo::eModeSelection, Mirevo::eModeOrbit, {200, 300}, {"CrossCursor"}},
        // B's node is turned: near its square's corner only a ray in its frame hits it, and beside
        // its turned side only a ray left in the world misses it.
        HoverCase{"OverTheTurnedB", Mirevo::eModeSelection, Mirevo::eModeOrbit, {664, 183}, {"CrossCursor"}},
        HoverCase{"BesideTheTurnedB", Mirevo::eModeSelection, Mirevo::eModeOrbit, {647, 153}, {"ArrowCursor"}},
        HoverCase{"OverEmptySpace", Mirevo::eModeSelection, Mirevo::eModeOrbit, {400, 500}, {"ArrowCursor"}},
        HoverCase{"MoveAsTheSecondaryMode", Mirevo::eModeOrbit, Mirevo::eModeMove, {200, 300}, {"CrossCursor"}},
        HoverCase{"NavigationOnly", Mirevo::eModeOrbit, Mirevo::eModePan, {200, 300}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Two viewports side by side: the left and the right half of the window.

class ViewportsSideBySide : public NavigationTest {
protected:
  void SetUp() override {
    NavigationTest::SetUp();
    left = Open();
    right = Open();
    left->SetViewportRect({0.0f, 0.0f}, 0.5f, 1.0f);
    right->SetViewportRect({0.5f, 0.0f}, 0.5f, 1.0f);
    left->AddEventListener(leftListener);
    right->AddEventListener(rightListener);
  }
  void TearDown() override {
    left->RemoveEventListener(leftListener);
    right->RemoveEventListener(rightListener);
    NavigationTest::TearDown();
  }

  CViewport* left = nullptr;
  CViewport* right = nullptr;
  AutoPtr<CCountingListener> leftListener = Made<CCountingListener>();
  AutoPtr<CCountingListener> rightListener = Made<CCountingListener>();
};

TEST_F(ViewportsSideBySide, ADragBegunInOneNeverReachesTheOther) {
  left->SetViewportMode(Mirevo::eModeOrbit);
  right->SetViewportMode(Mirevo::eModeOrbit);

  LeftDrag({200, 300}, {{300, 300}, {500, 300}, {700, 300}});

  EXPECT_NEAR(left->GetNavigationYaw(), 2.5f, 1e-5f) << "500 pixels of a 400-pixel viewport";
  EXPECT_EQ(right->GetNavigationYaw(), 0.0f);
  EXPECT_THAT(rightListener->names, IsEmpty());
  EXPECT_THAT(leftListener->names, ElementsAre("Fire", "MouseXMove", "MouseXMove", "MouseXMove", "Fire"));

  Send(MouseMsg::eMouseMove, {600, 300});
  EXPECT_THAT(rightListener->names, ElementsAre("MouseXMove")) << "after the release the other hears the mouse again";
}

TEST_F(ViewportsSideBySide, TheZoomRectangleIsDrawnInItsOwnViewportsPartOfTheWindow) {
  right->SetViewportMode(Mirevo::eModeSelection);

  Send(MouseMsg::eLButtonDown, {500, 500});
  Send(MouseMsg::eMouseMove, {700, 400});

  ASSERT_TRUE(right->IsZoomRectangleShown());
  EXPECT_FALSE(left->IsZoomRectangleShown());
  Mirevo::CSuperSimpleMesh* fill = RectangleMesh(right, 1);
  ASSERT_NE(fill, nullptr);
  const CPoint3f corners[] = {{500, 500, 0}, {700, 500, 0}, {500, 400, 0}, {700, 400, 0}};
  for (ULong vertex = 0; vertex < 4; ++vertex) {
    CPoint3f position;
    fill->GetVertex(vertex, position);
    ExpectNear(position, corners[vertex], 1e-3f, "corner in window pixels");
  }
  Send(MouseMsg::eLButtonUp, {700, 400});
}

}  // namespace
