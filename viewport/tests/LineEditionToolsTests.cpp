// The line edition tools. Their own parts are checked on tools made by class id; their editing is
// driven as the running program drives it: the shipped tools kernel loads the tools and their edition
// objects, the shipped lines factory forwards a viewport's mouse to the active tool, and the curves
// stand in a scene node of the viewport. The viewport's camera is orthographic, 4 by 3 units in an
// 800 by 600 window looking along +z, so the pixel (px, py) sees the world point
// (px / 200 - 2, 1.5 - py / 200); the control points' pick tolerance is 12 pixels across.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "Math/TransformOps.h"
#include "Mirevo/BaseLineEditionTool.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineSelector.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "grob/ShippedLinesFactory.h"
#include "grob/ToolSlotLog.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/lineedition/AutoSplineEditionTool.h"
#include "tools/lineedition/DefaultLineEditionTool.h"
#include "tools/lineedition/PolylineEditionTool.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Math::CTransformf;
using Mirevo::I3DCurve;
using Mirevo::ILineEditionTool;
using Mirevo::ToolEditionMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ULong kPolylineClass = 32074;
constexpr ULong kAutoSplineClass = 225678;

using Mirevo::As;

CPoint3f WorldAt(Pixel p) { return {p.x / 200.0f - 2.0f, 1.5f - p.y / 200.0f, 0.0f}; }
Pixel PixelOf(const CPoint3f& world) {
  return {static_cast<Long>(std::lround((world.x + 2.0f) * 200.0f)), static_cast<Long>(std::lround((1.5f - world.y) * 200.0f))};
}

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Mirevo::EditionModeType EditionModeOf(I3DCurve* curve) { return As<Mirevo::IEditionMode>(curve)->GetEditionMode(); }

// What the three tools are, by class.
struct ToolKind {
  ULong implID;
  const char* className;
  const char* name;      // GetName
  const char* toolName;  // GetToolName
};
const ToolKind kDefault{716706, "Mirevo::C3DDefaultLineEditionTool", "C3DDefaultLineEditionTool", "3DDefaultLineEditionTool"};
const ToolKind kPolyline{832795, "Mirevo::C3DPolylineEditionTool", "C3DPolylineEditionTool", "3DPolylineEditionTool"};
const ToolKind kAutoSpline{997895, "Mirevo::C3DAutoSplineEditionTool", "C3DAutoSplineEditionTool", "3DAutoSplineEditionTool"};
const ToolKind* const kEveryTool[] = {&kDefault, &kPolyline, &kAutoSpline};

// A notifier with the slots it is given, standing in for control points that lack some.
class CSlotNotifier : public Core::CBaseNotifier {
public:
  explicit CSlotNotifier(const std::vector<const char*>& slots) {
    for (const char* slot : slots) CreateNotifySlot(slot);
  }
  const char* GetName() override { return "SlotNotifier"; }
};

// A tool whose control points a test hands it.
template <class Tool>
class CToolWithControlPoints : public Tool {
public:
  using Tool::TakeControlPoints;
};

class LineEditionToolsTest : public MouseViewportFixture {
protected:
  void ReleaseTestObjects() override {
    nodes.clear();
    curves.clear();
  }

  AutoPtr<I3DCurve> MakeCurve(ULong implID, const std::vector<CPoint3f>& points) {
    AutoPtr<I3DCurve> curve(kernel.CreateObject(implID));
    EXPECT_NE(curve.Get(), nullptr);
    if (curve == nullptr) return curve;
    for (const CPoint3f& point : points) curve->AddPoint(point);
    curve->Update();
    curves.push_back(curve);
    return curve;
  }
  // A node holding the curve, below the viewport's scene root when one is given.
  Mirevo::ISceneGraphNode* Hang(I3DCurve* curve, Mirevo::CViewport* viewport = nullptr,
                                const CTransformf& place = CTransformf::Identity()) {
    AutoPtr<Mirevo::ISceneGraphNode> node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(curve));
    node->SetTransform(place);
    if (viewport != nullptr) viewport->GetSceneRoot()->AddChild(node);
    nodes.push_back(node);
    return node;
  }
  // A tool made by class id, without its grob Init (so without edition objects).
  AutoPtr<ILineEditionTool> MakeBareTool(const ToolKind& kind) {
    AutoPtr<ILineEditionTool> tool(kernel.CreateObject(kind.implID));
    EXPECT_NE(tool.Get(), nullptr) << kind.className;
    return tool;
  }

  std::vector<AutoPtr<Mirevo::ISceneGraphNode>> nodes;
  std::vector<AutoPtr<I3DCurve>> curves;
};

// ================================================================================================
// The tools' own parts

TEST_F(LineEditionToolsTest, EachToolIsMadeByClassAndNameAndAnswersItsInterfacesWithOneToolSubObject) {
  const std::vector<ULong> listed = ClassesInCategory(kernel, "LinesEditionTools");
  EXPECT_THAT(listed, ::testing::UnorderedElementsAre(716706u, 832795u, 997895u));
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->className);
    for (AutoPtr<ICommon> made : {kernel.CreateObject(kind->className), kernel.CreateObject(kind->implID)}) {
      ASSERT_NE(made.Get(), nullptr);
      EXPECT_EQ(made->GetImplID(), kind->implID);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), kind->name);
      auto* tool = As<ILineEditionTool>(made);
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(static_cast<ICommon*>(As<Mirevo::ITool>(made)), static_cast<ICommon*>(tool));
      EXPECT_STREQ(tool->GetToolID(), "LineEditionTools");
      EXPECT_STREQ(tool->GetToolName(), kind->toolName);
      EXPECT_EQ(tool->GetToolOrder(), 0);
      Long parameter = 7;
      tool->GetConfigParameter(parameter);
      EXPECT_EQ(parameter, 0);
      for (Long id : {Mirevo::IToolAction::iid, Render::IRenderSystemClient::iid, Mirevo::INodeContent::iid,
                      Voxadel::IPhysicController::iid, Core::INotifier::iid, Voxadel::IGrob::iid})
        EXPECT_NE(made->GetInterface(id), nullptr) << id;
    }
  }
}

// The box stays all zeros (not empty) until a first UpdateBoundingBox; the hull is given only for
// the box kind.
TEST_F(LineEditionToolsTest, TheBoxIsAllZerosAtFirstAndTheHullIsGivenOnlyForTheBoxKind) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->className);
    AutoPtr<ILineEditionTool> tool = MakeBareTool(*kind);
    auto* base = dynamic_cast<Mirevo::CBaseLineEditionTool*>(tool.Get());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetBoundingBox().min, (CPoint3f{0, 0, 0}));
    EXPECT_EQ(base->GetBoundingBox().max, (CPoint3f{0, 0, 0}));
    auto* controller = As<Voxadel::IPhysicController>(tool);
    EXPECT_NE(controller->GetHullObject(Voxadel::IBoxHull::iid).Get(), nullptr);
    for (Long other : {Voxadel::IHull::iid, Long(0), Long(12345)})
      EXPECT_EQ(controller->GetHullObject(other).Get(), nullptr) << other;
  }
}

TEST_F(LineEditionToolsTest, EachToolEditsItsKindOfCurve) {
  AutoPtr<I3DCurve> polyline = MakeCurve(kPolylineClass, {{0, 0, 0}, {1, 0, 0}});
  AutoPtr<I3DCurve> spline = MakeCurve(kAutoSplineClass, {{0, 0, 0}, {1, 0, 0}});
  struct Case {
    const ToolKind* kind;
    bool polyline, spline, none;
  } cases[] = {{&kDefault, true, true, false}, {&kPolyline, true, false, false}, {&kAutoSpline, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->className);
    AutoPtr<ILineEditionTool> tool = MakeBareTool(*c.kind);
    EXPECT_EQ(tool->IsCurveSupported(polyline), c.polyline);
    EXPECT_EQ(tool->IsCurveSupported(spline), c.spline);
    EXPECT_EQ(tool->IsCurveSupported(nullptr), c.none);
  }
}

// Before a curve is bound nothing a user may call does anything, and a second finalisation finds
// nothing to give back.
TEST_F(LineEditionToolsTest, BeforeACurveIsBoundAndAfterFinalisingTheToolsDoNothing) {
  Mirevo::CViewport* viewport = MakeViewport();
  Mirevo::CViewportNotificationInfo press;
  press.camera = viewport->GetCamera();
  press.state = 1;
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->className);
    AutoPtr<ILineEditionTool> tool = MakeBareTool(*kind);
    auto* action = As<Mirevo::IToolAction>(tool);
    tool->ActivateTool();
    EXPECT_EQ(tool->GetKnotPoint(0), (CPoint3f{0, 0, 0}));
    tool->SetKnotPoint(0, {1, 2, 3});
    tool->UpdateTool();
    for (ToolEditionMode mode : {Mirevo::eToolModeSelectAndDrag, Mirevo::eToolModeInsertPoint, Mirevo::eToolModeDeletePoints}) {
      action->SetMode(mode);
      action->OnMouseDown(&press);
      action->OnMouseMove(&press);
      action->OnMouseUp(&press);
      action->OnReset(&press);
    }
    EXPECT_EQ(As<Render::IRenderSystemClient>(tool)->GetNumSubObjects(nullptr), 0u);
    tool->FinalizeTool();
    tool->FinalizeTool();
    EXPECT_EQ(As<Mirevo::INodeContent>(tool)->GetOwnerNode(), nullptr);
  }
}

// The default tool stands in for the curve as soon as it is bound; finalising gives the curve back
// with its earlier edition mode, and a second finalisation leaves the node alone.
TEST_F(LineEditionToolsTest, BindingHidesTheCurvesPointsAndFinalisingGivesTheCurveBackOnce) {
  AutoPtr<I3DCurve> curve = MakeCurve(kPolylineClass, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  As<Mirevo::IEditionMode>(curve)->SetEditionMode(Mirevo::EditionModeType{2});
  Mirevo::ISceneGraphNode* node = Hang(curve);
  AutoPtr<ILineEditionTool> tool = MakeBareTool(kDefault);
  tool->SetCurve(curve);
  EXPECT_EQ(EditionModeOf(curve), 0);
  EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(tool));
  EXPECT_EQ(As<Mirevo::INodeContent>(tool)->GetOwnerNode(), node);
  ExpectNear(tool->GetKnotPoint(2), {1, 1, 0});
  EXPECT_EQ(tool->GetKnotPoint(3), (CPoint3f{0, 0, 0})) << "past the points";

  tool->FinalizeTool();
  EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(curve));
  EXPECT_EQ(EditionModeOf(curve), 2);

  AutoPtr<I3DCurve> other = MakeCurve(kPolylineClass, {{0, 0, 0}, {2, 0, 0}});
  node->SetContent(As<Render::IRenderSystemClient>(other));
  tool->FinalizeTool();
  EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(other));
  EXPECT_EQ(EditionModeOf(curve), 2);
}

// A tool cannot work without its edition objects: a missing file stops the program, naming it.
TEST_F(LineEditionToolsTest, AToolWhoseEditionObjectFileIsMissingRaisesNamingIt) {
  struct Case {
    const ToolKind* kind;
    const char* file;
  } cases[] = {{&kDefault, "GrobPointsCollection.Grob.qxx"}, {&kAutoSpline, "GrobPointsCollection.Grob.qxx"},
               {&kPolyline, "LineSelector.Grob.qxx"}};
  for (const Case& c : cases) {
    AutoPtr<Voxadel::IGrob> tool(kernel.CreateObject(c.kind->implID));
    ASSERT_NE(tool.Get(), nullptr);
    EXPECT_THAT(ErrorOf([&] { tool->Init(); }), ::testing::HasSubstr(c.file)) << c.kind->className;
  }
}

// The control points must have the three slots the tools listen to; each missing one stops the
// program with the tool's own text. Listening twice, or leaving twice, holds one connection.
template <class Tool>
std::string ConnectOver(const std::vector<const char*>& slots) {
  auto tool = recording::Made<CToolWithControlPoints<Tool>>();
  auto points = recording::Made<CSlotNotifier>(slots);
  tool->TakeControlPoints(static_cast<Core::INotifier*>(points.Get()));
  std::string error = ErrorOf([&] { tool->Connect(); });
  if (error != "<no error>") return error;
  tool->Connect();
  ULong handle = 0;
  auto* listener = static_cast<Core::INotifyListener*>(tool.Get());
  for (const char* slot : slots) {
    if (!points->IsConnected(slot, listener, handle)) return std::string("not on ") + slot;
    points->RemoveListener(handle);
    if (points->IsConnected(slot, listener, handle)) return std::string("twice on ") + slot;
  }
  tool->Connect();
  tool->Disconnect();
  tool->Disconnect();
  for (const char* slot : slots)
    if (points->IsConnected(slot, listener, handle)) return std::string("still on ") + slot;
  return error;
}

TEST_F(LineEditionToolsTest, ControlPointsLackingASlotRaiseTheToolsText) {
  const std::vector<const char*> slots = {"UpdateTool", "PreUpdateTool", "PostUpdateTool"};
  struct Case {
    const char* tool;
    std::string (*connect)(const std::vector<const char*>&);
  } cases[] = {{"C3DDefaultLineEditionTool", ConnectOver<Mirevo::C3DDefaultLineEditionTool>},
               {"C3DAutoSplineEditionTool", ConnectOver<Mirevo::C3DAutoSplineEditionTool>}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    for (std::size_t missing = 0; missing < slots.size(); ++missing) {
      std::vector<const char*> present = slots;
      present.erase(present.begin() + static_cast<long>(missing));
      EXPECT_EQ(c.connect(present), std::string(c.tool) + " can't get the " + slots[missing] + " slot in grob.");
    }
    EXPECT_EQ(c.connect(slots), "<no error>");
  }
}

// ================================================================================================
// On the shipped tools kernel, driven by a viewport's mouse

CTransformf Turned(float turns, const CPoint3f& translation) {
  return {Math::RotationFromAxisAngle(CPoint3f{0, 0, 1}, turns * 2 * std::numbers::pi_v<float>), translation};
}
const CTransformf kUnturned = CTransformf::Identity();
const CTransformf kTurned = Turned(0.125f, {0.2f, -0.1f, 0.0f});

// P0 (-1, 0), P1 (0, 0), P2 (1, 0), P3 (1, 1), in the curve's frame.
const std::vector<CPoint3f> kFourPoints = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

class ShippedLineEditionTools : public ShippedLinesFactoryFixture<LineEditionToolsTest> {
protected:
  void SetUp() override {
    ShippedLinesFactoryFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectShippedLinesFactory());
  }
  void ReleaseTestObjects() override {
    log = nullptr;
    DisconnectShippedLinesFactory([this] {
      for (const ToolKind* kind : kEveryTool) {
        if (Mirevo::ITool* tool = ToolOf(*kind)) tool->FinalizeTool();
      }
    });
    LineEditionToolsTest::ReleaseTestObjects();
  }

  Mirevo::ITool* ToolOf(const ToolKind& kind) {
    return tools != nullptr ? tools->GetToolName("LinesToolsFactory", "LineEditionTools", kind.toolName) : nullptr;
  }
  // As the garment plug-in does it: the tool made active in the factory, given the curve and put
  // in its place; its slots logged from then on.
  ILineEditionTool* Start(const ToolKind& kind, I3DCurve* curve) {
    Mirevo::ITool* tool = ToolOf(kind);
    EXPECT_NE(tool, nullptr) << kind.toolName;
    if (tool == nullptr) return nullptr;
    factory->SetActiveTool(tool);
    auto* lineTool = As<ILineEditionTool>(tool);
    lineTool->SetCurve(curve);
    lineTool->ActivateTool();
    log = recording::Made<CToolSlotLog>(tool);
    return lineTool;
  }
  // A curve of that class with the points, in a node of the viewport placed by `place`.
  I3DCurve* Shown(ULong curveClass, const std::vector<CPoint3f>& points, const CTransformf& place = kUnturned) {
    AutoPtr<I3DCurve> curve = MakeCurve(curveClass, points);
    Hang(curve, viewport, place);
    placeOfCurve = place;
    return curve;
  }
  // Where a point of the curve's frame is seen, and the curve-frame point a pixel sees.
  Pixel PixelOfPoint(const CPoint3f& local) const { return PixelOf(Math::TransformPoint(placeOfCurve, local)); }
  CPoint3f PointAt(Pixel pixel) const { return Math::TransformPoint(Math::Inverse(placeOfCurve), WorldAt(pixel)); }

  static void SetMode(ILineEditionTool* tool, ToolEditionMode mode) { As<Mirevo::IToolAction>(tool)->SetMode(mode); }
  static ToolEditionMode ModeOf(ILineEditionTool* tool) {
    return dynamic_cast<Mirevo::CBaseLineEditionTool*>(tool)->GetMode();
  }
  static std::vector<CPoint3f> PointsOf(I3DCurve* curve) {
    std::vector<CPoint3f> points;
    for (ULong i = 0; i < curve->GetNumPoints(); ++i) points.push_back(curve->GetPoint(i));
    return points;
  }
  static void ExpectPoints(I3DCurve* curve, const std::vector<CPoint3f>& expected) {
    ASSERT_EQ(curve->GetNumPoints(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(curve->GetPoint(static_cast<ULong>(i)), expected[i]);
  }

  AutoPtr<CToolSlotLog> log;
  CTransformf placeOfCurve = kUnturned;
};

TEST_F(ShippedLineEditionTools, TheLinesFactoryHoldsTheThreeToolsWithTheirPlaneAndTheirEditionObjectsUnderTheKernel) {
  EXPECT_EQ(tools->GetNumToolInFactoryWithID("LinesToolsFactory", "LineEditionTools"), 3u);
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    auto* tool = As<ILineEditionTool>(ToolOf(*kind));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(As<Voxadel::IGrob>(tool)->GetInstanceName(), kind->name);
    CPoint3f centre, side, up;
    tool->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{0, 0, 0}));
    EXPECT_EQ(side, (CPoint3f{1, 0, 0}));
    EXPECT_EQ(up, (CPoint3f{0, 1, 0}));
    tool->SetCoordRefPlane({1, 2, 3}, {0, 0, 1}, {1, 0, 0});
    tool->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{1, 2, 3}));
    EXPECT_EQ(up, (CPoint3f{1, 0, 0}));
  }
  // The edition objects live as long as the kernel: two sets of control points and a line selector.
  int controlPoints = 0, lineSelectors = 0;
  auto* kernelContainer = As<Voxadel::IGrobContainer>(toolsKernelGrob);
  for (ULong i = 0; i < kernelContainer->GetNumSubGrobs(); ++i) {
    Voxadel::IGrob* child = kernelContainer->GetSubGrob(i);
    if (As<Mirevo::IPointsCollection>(child) != nullptr) ++controlPoints;
    if (As<Mirevo::ILineSelector>(child) != nullptr) ++lineSelectors;
  }
  EXPECT_EQ(controlPoints, 2);
  EXPECT_EQ(lineSelectors, 1);
}

// Each tool stands in for its curve in the curve's node while active; the factory's reset gives the
// curve back with its earlier edition mode, and a second finalisation leaves the node alone.
TEST_F(ShippedLineEditionTools, AnActiveToolStandsInForItsCurveAndTheFactorysResetGivesTheCurveBack) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
    ULong subObjects;
  } cases[] = {{&kDefault, kPolylineClass, 2}, {&kDefault, kAutoSplineClass, 2}, {&kPolyline, kPolylineClass, 1},
               {&kAutoSpline, kAutoSplineClass, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    I3DCurve* curve = Shown(c.curveClass, kFourPoints, kTurned);
    As<Mirevo::IEditionMode>(curve)->SetEditionMode(Mirevo::EditionModeType{2});
    Mirevo::ISceneGraphNode* node = nodes.back();
    ILineEditionTool* tool = Start(*c.kind, curve);
    EXPECT_EQ(EditionModeOf(curve), 0);
    EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(tool));
    EXPECT_EQ(As<Render::IRenderSystemClient>(tool)->GetNumSubObjects(nullptr), c.subObjects);
    ExpectNear(tool->GetKnotPoint(3), kFourPoints[3]);
    factory->ResetActiveTool();
    EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(curve));
    EXPECT_EQ(EditionModeOf(curve), 2);
    tool->FinalizeTool();
    EXPECT_EQ(node->GetContent(), As<Render::IRenderSystemClient>(curve));
    EXPECT_EQ(EditionModeOf(curve), 2);
  }
  // The factory's shutdown finalises the active tool twice.
  I3DCurve* curve = Shown(kPolylineClass, kFourPoints);
  Start(kPolyline, curve);
  factory->ShutdownFactory();
  EXPECT_EQ(nodes.back()->GetContent(), As<Render::IRenderSystemClient>(curve));
  EXPECT_EQ(EditionModeOf(curve), 1);
}

// A click on empty space sends nothing; a click on a point reports it; only the default tool tells
// of a changed selection, and only once for the same list.
TEST_F(ShippedLineEditionTools, ClicksReportTheSelectionAndOnlyTheDefaultToolTellsOfAChangeOnce) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
    std::vector<std::string> firstClick, secondClick;
  } cases[] = {
      {&kDefault, kPolylineClass, {"SelectionUpdate 1", "BeginUpdate 1", "FinishUpdate 1"}, {"BeginUpdate 1", "FinishUpdate 1"}},
      {&kPolyline, kPolylineClass, {"BeginUpdate 1", "FinishUpdate 1"}, {"BeginUpdate 1", "FinishUpdate 1"}},
      {&kAutoSpline, kAutoSplineClass, {"BeginUpdate 1", "FinishUpdate 1"}, {"BeginUpdate 1", "FinishUpdate 1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    I3DCurve* curve = Shown(c.curveClass, kFourPoints, kTurned);
    Start(*c.kind, curve);
    Click({20, 580});
    EXPECT_THAT(log->lines, IsEmpty()) << "nothing selected";
    Click(PixelOfPoint(kFourPoints[1]));
    EXPECT_EQ(log->lines, c.firstClick);
    log->lines.clear();
    Click(PixelOfPoint(kFourPoints[1]));
    EXPECT_EQ(log->lines, c.secondClick);
    factory->ResetActiveTool();
  }
}

// While a press off the points drags a rubber band, the default and auto-spline tools draw it as a
// third sub-object.
TEST_F(ShippedLineEditionTools, ARubberBandIsDrawnAsAThirdSubObjectWhileItRuns) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
    ULong during;
  } cases[] = {{&kDefault, kPolylineClass, 3}, {&kAutoSpline, kAutoSplineClass, 3}, {&kPolyline, kPolylineClass, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    ILineEditionTool* tool = Start(*c.kind, Shown(c.curveClass, kFourPoints));
    auto* client = As<Render::IRenderSystemClient>(tool);
    Press({20, 580});
    Move({300, 400});
    EXPECT_EQ(client->GetNumSubObjects(nullptr), c.during);
    Release({300, 400});
    EXPECT_EQ(client->GetNumSubObjects(nullptr), c.kind == &kPolyline ? 1u : 2u);
    factory->ResetActiveTool();
  }
}

// In mode 2 a press on a point grabs it; the first move only lowers the threshold, each later one
// moves the point on the plane, and the curve follows with an "Update" per move, in turned nodes too.
TEST_F(ShippedLineEditionTools, ADragInModeTwoMovesTheCurvesPointWithAnUpdatePerMove) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
    CTransformf place;
  } cases[] = {{&kDefault, kPolylineClass, kUnturned}, {&kDefault, kAutoSplineClass, kTurned},
               {&kPolyline, kPolylineClass, kTurned}, {&kAutoSpline, kAutoSplineClass, kTurned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    I3DCurve* curve = Shown(c.curveClass, kFourPoints, c.place);
    ILineEditionTool* tool = Start(*c.kind, curve);
    SetMode(tool, Mirevo::eToolModeSelectAndDrag);
    const Pixel from = PixelOfPoint(kFourPoints[1]);
    const Pixel to{from.x + 60, from.y + 40};
    LeftDrag(from, {{from.x + 3, from.y + 2}, {from.x + 30, from.y + 20}, to});
    EXPECT_EQ(log->Of("Update"), (std::vector<std::string>{"Update 1", "Update 1"}));
    EXPECT_EQ(log->Of("FinishUpdate"), std::vector<std::string>{"FinishUpdate 1"});
    ExpectNear(curve->GetPoint(1), PointAt(to), 2e-3f);
    ExpectNear(curve->GetPoint(0), kFourPoints[0]);
    factory->ResetActiveTool();
  }
}

// Mode 4 of the polyline tool: a press on the line inserts a point there, the tool returns to mode 2
// and the same press drags the new point. A press close to a piece's end, or on a curve of fewer
// than two points, inserts nothing and the tool stays in mode 4.
TEST_F(ShippedLineEditionTools, APolylinesPressOnTheLineInsertsAPointThatTheSamePressDrags) {
  I3DCurve* curve = Shown(kPolylineClass, kFourPoints, kTurned);
  ILineEditionTool* tool = Start(kPolyline, curve);
  SetMode(tool, Mirevo::eToolModeInsertPoint);
  const Pixel nearEnd = PixelOfPoint({-0.01f, 0, 0});
  Click(nearEnd);
  EXPECT_EQ(curve->GetNumPoints(), 4u);
  EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeInsertPoint);

  const Pixel onLine = PixelOfPoint({-0.5f, 0, 0});
  const Pixel to{onLine.x + 40, onLine.y - 40};
  LeftDrag(onLine, {{onLine.x + 2, onLine.y - 2}, to});
  EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeSelectAndDrag);
  ASSERT_EQ(curve->GetNumPoints(), 5u);
  ExpectNear(curve->GetPoint(1), PointAt(to), 2e-3f);
  ExpectNear(curve->GetPoint(2), kFourPoints[1]);
  EXPECT_EQ(log->Of("Update"), std::vector<std::string>{"Update 1"});
  EXPECT_EQ(log->Of("FinishUpdate"), std::vector<std::string>{"FinishUpdate 1"});
  factory->ResetActiveTool();

  I3DCurve* lonely = Shown(kPolylineClass, {{0, 0, 0}}, kTurned);
  tool = Start(kPolyline, lonely);
  SetMode(tool, Mirevo::eToolModeInsertPoint);
  Click(PixelOfPoint({0, 0, 0}));
  EXPECT_EQ(lonely->GetNumPoints(), 1u);
  EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeInsertPoint);
}

// Mode 4 of the auto-spline tool: the cross cursor shows only over the curve; a press on it inserts
// a knot after the segment hit, which the same press drags; a press that misses only returns the
// tool to mode 2.
TEST_F(ShippedLineEditionTools, AnAutoSplinesPressOnTheCurveInsertsAKnotThatTheSamePressDrags) {
  I3DCurve* curve = Shown(kAutoSplineClass, kFourPoints, kTurned);
  ILineEditionTool* tool = Start(kAutoSpline, curve);
  const CPoint3f onCurve = curve->GetSegmentPoint(1, 0.5f);
  SetMode(tool, Mirevo::eToolModeInsertPoint);
  ForgetCursors();
  Move(PixelOfPoint(onCurve));
  EXPECT_THAT(CursorsShown(), ::testing::Contains("CrossCursor"));
  ForgetCursors();
  Move({20, 580});
  EXPECT_THAT(CursorsShown(), ::testing::Not(::testing::Contains("CrossCursor")));

  Click({20, 580});
  EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeSelectAndDrag);
  EXPECT_EQ(curve->GetNumPoints(), 4u);

  SetMode(tool, Mirevo::eToolModeInsertPoint);
  const Pixel press = PixelOfPoint(onCurve);
  const Pixel to{press.x + 40, press.y + 40};
  LeftDrag(press, {{press.x + 2, press.y + 2}, to});
  EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeSelectAndDrag);
  ASSERT_EQ(curve->GetNumPoints(), 5u);
  ExpectNear(curve->GetPoint(2), PointAt(to), 2e-3f);
  ExpectNear(curve->GetPoint(1), kFourPoints[1]);
  ExpectNear(curve->GetPoint(3), kFourPoints[2]);
}

// Mode 5: what gets selected is deleted from the highest index down, never below two points, then
// the tool returns to mode 2 and reports "FinishUpdate".
TEST_F(ShippedLineEditionTools, ModeFiveDeletesTheSelectedPointsButKeepsTwo) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
  } cases[] = {{&kPolyline, kPolylineClass}, {&kAutoSpline, kAutoSplineClass}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    I3DCurve* curve = Shown(c.curveClass, kFourPoints, kTurned);
    ILineEditionTool* tool = Start(*c.kind, curve);
    SetMode(tool, Mirevo::eToolModeDeletePoints);
    Click(PixelOfPoint(kFourPoints[1]));
    ExpectPoints(curve, {kFourPoints[0], kFourPoints[2], kFourPoints[3]});
    EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeSelectAndDrag);
    EXPECT_EQ(log->Of("FinishUpdate").front(), "FinishUpdate 1");

    SetMode(tool, Mirevo::eToolModeDeletePoints);
    LeftDrag({5, 5}, {{795, 595}});
    ExpectPoints(curve, {kFourPoints[0], kFourPoints[2]});
    EXPECT_EQ(ModeOf(tool), Mirevo::eToolModeSelectAndDrag);
    factory->ResetActiveTool();
  }
}

// Moving one point from outside: the default tool moves the curve's point and its control point, the
// polyline tool through its private tool, the auto-spline tool nothing. Indexes past the points
// change nothing.
TEST_F(ShippedLineEditionTools, SetKnotPointMovesOnePointExceptOnTheAutoSplineTool) {
  struct Case {
    const ToolKind* kind;
    ULong curveClass;
    bool moves;
  } cases[] = {{&kDefault, kPolylineClass, true}, {&kPolyline, kPolylineClass, true}, {&kAutoSpline, kAutoSplineClass, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->toolName);
    I3DCurve* curve = Shown(c.curveClass, kFourPoints, kTurned);
    ILineEditionTool* tool = Start(*c.kind, curve);
    tool->SetKnotPoint(2, {1, -1, 0});
    tool->SetKnotPoint(4, {9, 9, 9});
    tool->SetKnotPoint(ULong(-1), {9, 9, 9});
    ExpectPoints(curve, {kFourPoints[0], kFourPoints[1], c.moves ? CPoint3f{1, -1, 0} : kFourPoints[2], kFourPoints[3]});
    EXPECT_EQ(tool->GetKnotPoint(4), (CPoint3f{0, 0, 0}));
    if (!c.moves) continue;
    // The control point moved too: a press at the new place grabs the point.
    Click(PixelOfPoint({1, -1, 0}));
    EXPECT_EQ(log->Of("BeginUpdate"), std::vector<std::string>{"BeginUpdate 2"});
    factory->ResetActiveTool();
  }
}

// The hull's box is recomputed when it is read after a change the tool marks (a release), not at
// every read.
TEST_F(ShippedLineEditionTools, AReadOfTheHullRecomputesTheBoxOnlyAfterARelease) {
  I3DCurve* curve = Shown(kPolylineClass, kFourPoints);
  ILineEditionTool* tool = Start(kDefault, curve);
  AutoPtr<Voxadel::IBoxHull> hull(As<Voxadel::IPhysicController>(tool)->GetHullObject(Voxadel::IBoxHull::iid));
  ASSERT_NE(hull.Get(), nullptr);
  CPoint3f min, max;
  hull->GetBox(min, max);
  EXPECT_EQ(min, (CPoint3f{-1, 0, 0}));
  EXPECT_EQ(max, (CPoint3f{1, 1, 0}));
  tool->SetKnotPoint(3, {1.5f, 1.25f, 0});
  hull->GetBox(min, max);
  EXPECT_EQ(max, (CPoint3f{1, 1, 0})) << "the box was clean";
  Click({20, 580});
  hull->GetBox(min, max);
  EXPECT_EQ(max, (CPoint3f{1.5f, 1.25f, 0}));
}

}  // namespace
