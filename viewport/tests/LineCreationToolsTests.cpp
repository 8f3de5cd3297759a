// The line creation tools, driven as the running program drives them: the shipped tools kernel loads
// them below the lines factory, the factory is connected to a viewport in creation mode and each
// tool is made active by its tools ID and index; the mouse goes through the window layer. The
// viewport's camera is orthographic, 4 by 3 units in an 800 by 600 window looking along +z, so the
// pixel (px, py) sees the world point (px / 200 - 2, 1.5 - py / 200); the shipped plane is z = 0.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/KelmNotifications.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCreationTool.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "grob/ShippedLinesFactory.h"
#include "grob/ToolSlotLog.h"
#include "tools/kernel/MirevoToolsKernel.h"
#include "tools/linecreation/AutoSplineCreationTool.h"
#include "tools/linecreation/RectangleCreationTool.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Mirevo::I3DCurve;
using Mirevo::ILineCreationTool;
using ::testing::ElementsAre;
using ::testing::IsEmpty;


using Mirevo::As;

Pixel PixelOf(const CPoint3f& world) {
  return {static_cast<Long>(std::lround((world.x + 2.0f) * 200.0f)), static_cast<Long>(std::lround((1.5f - world.y) * 200.0f))};
}

void ExpectNear(const CPoint3f& actual, const CPoint3f& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<CPoint3f> PointsOf(I3DCurve* curve) {
  std::vector<CPoint3f> points;
  for (ULong i = 0; i < curve->GetNumPoints(); ++i) points.push_back(curve->GetPoint(i));
  return points;
}

void ExpectPoints(I3DCurve* curve, const std::vector<CPoint3f>& expected) {
  ASSERT_EQ(curve->GetNumPoints(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(curve->GetPoint(static_cast<ULong>(i)), expected[i]);
}

// What the three tools are, by class, and where they stand in the lines factory.
struct ToolKind {
  ULong implID;
  const char* className;
  const char* name;      // GetName
  const char* toolName;  // GetToolName
  Long order;
  ULong index;  // among the factory's "LineCreationTools"
  const char* editionTool;
};
const ToolKind kPolyline{449738, "Mirevo::C3DPolyLineTool", "C3DPolyLineTool", "3DPolylineCreationTool", 100, 0,
                         "3DPolylineEditionTool"};
const ToolKind kAutoSpline{817688, "Mirevo::C3DAutoSplineCreationTool", "C3DAutoSplineCreationTool",
                           "3DAutoSplineCreationTool", 200, 1, "3DAutoSplineEditionTool"};
const ToolKind kRectangle{368989, "Mirevo::C3DRectangleTool", "C3DRectangleTool", "3DRectangleCrationTool", 300, 2,
                          "3DPolylineEditionTool"};
const ToolKind* const kEveryTool[] = {&kPolyline, &kAutoSpline, &kRectangle};
const ToolKind* const kClickedTools[] = {&kPolyline, &kAutoSpline};

// Every "FinishUpdate" of a tool: the record's curve, polyline and tool name, and the polyline's
// points at the time.
class CFinishLog : public Core::CBaseNotifyListener {
public:
  struct Entry {
    I3DCurve* curve;
    Mirevo::I3DPolyline* polyline;
    std::string toolName;
    std::vector<CPoint3f> polylinePoints;
  };
  explicit CFinishLog(ICommon* tool) { As<Core::INotifier>(tool)->AddListener("FinishUpdate", this, Core::INotifier::eDefaultPriority); }
  const char* GetName() override { return "FinishLog"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (!(key == FastString("FinishUpdate"))) return eContinue;
    if (info == nullptr || info->m_uiCID != Mirevo::CLinesToolsNotificationInfo::CID) {
      entries.push_back({nullptr, nullptr, "<another record>", {}});
      return eContinue;
    }
    const auto& record = *static_cast<Mirevo::CLinesToolsNotificationInfo*>(info);
    entries.push_back({record.curve, record.polyline, record.toolName,
                       record.polyline != nullptr ? PointsOf(record.polyline) : std::vector<CPoint3f>{}});
    return eContinue;
  }
  std::vector<Entry> entries;
};

class LineCreationToolsTest : public ShippedLinesFactoryFixture<> {
protected:
  void SetUp() override {
    ShippedLinesFactoryFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectShippedLinesFactory());
  }
  void ReleaseTestObjects() override {
    log = nullptr;
    DisconnectShippedLinesFactory();
  }

  ILineCreationTool* ToolOf(const ToolKind& kind) {
    return As<ILineCreationTool>(tools->GetToolName("LinesToolsFactory", "LineCreationTools", kind.toolName));
  }
  // The tool made active as the garment plug-in does it, with its "FinishUpdate" logged from then on.
  ILineCreationTool* Start(const ToolKind& kind) {
    factory->SetActiveToolID("LineCreationTools", kind.index);
    auto* tool = As<ILineCreationTool>(factory->GetActiveTool());
    EXPECT_NE(tool, nullptr) << kind.toolName;
    if (tool != nullptr) log = recording::Made<CFinishLog>(tool);
    return tool;
  }
  void Click(const CPoint3f& world) { MouseViewportFixture::Click(PixelOf(world)); }
  void Move(const CPoint3f& world) { MouseViewportFixture::Move(PixelOf(world)); }
  // The right button pressed and released at that place.
  void RightClick(const CPoint3f& world) { RightDrag(PixelOf(world), {}); }

  AutoPtr<CFinishLog> log;
};

// ================================================================================================
// The tools' own parts and their place in the lines factory

TEST_F(LineCreationToolsTest, EachToolIsMadeByClassAndNameAndAnswersItsInterfacesWithOneToolSubObject) {
  const std::vector<ULong> listed = ClassesInCategory(kernel, "LinesCreationTools");
  EXPECT_THAT(listed, ::testing::UnorderedElementsAre(449738u, 817688u, 368989u));
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->className);
    for (AutoPtr<ICommon> made : {kernel.CreateObject(kind->className), kernel.CreateObject(kind->implID)}) {
      ASSERT_NE(made.Get(), nullptr);
      EXPECT_EQ(made->GetImplID(), kind->implID);
      EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), kind->name);
      auto* tool = As<ILineCreationTool>(made);
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(static_cast<ICommon*>(As<Mirevo::ITool>(made)), static_cast<ICommon*>(tool));
      EXPECT_NE(As<Mirevo::IToolAction>(made), nullptr);
      EXPECT_STREQ(tool->GetToolID(), "LineCreationTools");
      EXPECT_STREQ(tool->GetToolName(), kind->toolName);
      EXPECT_EQ(tool->GetToolOrder(), kind->order);
      Long parameter = 7;
      tool->GetConfigParameter(parameter);
      EXPECT_EQ(parameter, 0);
      // A curve from construction on, of the tool's kind, without a point.
      AutoPtr<I3DCurve> curve = tool->GetCurve();
      ASSERT_NE(curve.Get(), nullptr);
      EXPECT_EQ(curve->GetNumPoints(), 0u);
      EXPECT_EQ(As<Mirevo::I3DAutoSpline>(curve) != nullptr, kind == &kAutoSpline);
    }
  }
}

// The kernel's scan registers the three tools in the lines factory in order; each has its plane,
// its panel loaded under its tool name and, made active, a new curve.
TEST_F(LineCreationToolsTest, TheLinesFactoryActivatesTheThreeToolsByIndexEachWithItsPlaneAndPanel) {
  EXPECT_EQ(tools->GetNumToolInFactoryWithID("LinesToolsFactory", "LineCreationTools"), 3u);
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    ILineCreationTool* registered = ToolOf(*kind);
    ASSERT_NE(registered, nullptr);
    AutoPtr<I3DCurve> before = registered->GetCurve();
    ILineCreationTool* tool = Start(*kind);
    EXPECT_EQ(tool, registered);
    EXPECT_NE(tool->GetCurve().Get(), before.Get()) << "activation starts a new curve";
    EXPECT_EQ(As<Voxadel::IGrob>(tool)->GetInstanceName(), kind->name);
    auto* panel = As<Voxadel::IGrob>(tool->GetGUIPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetInstanceName(), kind->toolName);
    CPoint3f centre, side, up;
    tool->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{0, 0, 0}));
    EXPECT_EQ(side, (CPoint3f{1, 0, 0}));
    EXPECT_EQ(up, (CPoint3f{0, 1, 0}));
  }
  auto* spline = dynamic_cast<Mirevo::C3DAutoSplineCreationTool*>(ToolOf(kAutoSpline));
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->GetNumSubdivisions(), static_cast<Long>(spline->GetCurve()->GetNumSubdivisions()));
  // A changed count is kept at 2 or more, and does not reach the spline.
  const ULong splineCount = spline->GetCurve()->GetNumSubdivisions();
  for (Long written : {5, 1, -3}) {
    As<Voxadel::IGrob>(ToolOf(kAutoSpline))->SetProperty("Data.iNumSubdivisions", written);
    EXPECT_EQ(spline->GetNumSubdivisions(), std::max<Long>(written, 2)) << written;
  }
  EXPECT_EQ(spline->GetCurve()->GetNumSubdivisions(), splineCount);
  auto* rectangle = dynamic_cast<Mirevo::C3DRectangleTool*>(ToolOf(kRectangle));
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->GetWidth(), 0.0f);
  EXPECT_EQ(rectangle->GetHeight(), 0.0f);
}

// ================================================================================================
// Clicked lines: the polyline and the auto spline

const CPoint3f kA{-1, -1, 0}, kB{1, -1, 0}, kC{1, 1, 0}, kElsewhere{-1.5f, 1, 0};

// Clicks place the points, the moving end follows the mouse, and the right-button release finishes
// the line by the rules of its end.
TEST_F(LineCreationToolsTest, TheRightReleaseFinishesAClickedLineByTheRulesOfItsEnd) {
  struct Case {
    const char* what;
    std::vector<CPoint3f> clicks;
    CPoint3f release;  // where the mouse is at the right-button release
    std::vector<CPoint3f> points;
    bool closed;
    int notifications;
  } cases[] = {
      {"three clicks", {kA, kB, kC}, kElsewhere, {kA, kB, kC}, false, 1},
      {"one click", {kA}, kA, {kA, kA}, false, 0},
      {"a click on the first point again", {kA, kB, kC, kA}, kElsewhere, {kA, kB, kC}, true, 1},
      {"the moving end on the first point", {kA, kB, kC}, kA, {kA, kB, kC}, true, 1},
      {"a second click on the first point", {kA, kA}, kElsewhere, {kA, kA}, false, 0},
  };
  for (const ToolKind* kind : kClickedTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind->toolName) + ": " + c.what);
      ILineCreationTool* tool = Start(*kind);
      I3DCurve* curve = tool->GetCurve();
      for (const CPoint3f& at : c.clicks) {
        Move(at);
        Click(at);
      }
      Move(c.release);
      ExpectNear(curve->GetPoint(curve->GetNumPoints() - 1), c.release);
      RightClick(c.release);
      ExpectPoints(curve, c.points);
      EXPECT_EQ(curve->IsClosed(), c.closed);
      EXPECT_EQ(static_cast<int>(log->entries.size()), c.notifications);
      // The line is over: moves leave the curve alone.
      Move({0, 0, 0});
      ExpectPoints(curve, c.points);
    }
  }
}

// The finished line is reported with the curve, the curve as a polyline (the spline sampled, eight
// samples per segment) and the tool's name; the next line continues the same curve.
TEST_F(LineCreationToolsTest, FinishUpdateCarriesTheCurveItsPolylineAndTheToolName) {
  for (const ToolKind* kind : kClickedTools) {
    SCOPED_TRACE(kind->toolName);
    ILineCreationTool* tool = Start(*kind);
    for (const CPoint3f& at : {kA, kB, kC}) {
      Move(at);
      Click(at);
    }
    Move(kElsewhere);
    RightClick(kElsewhere);
    ASSERT_EQ(log->entries.size(), 1u);
    const CFinishLog::Entry& entry = log->entries[0];
    EXPECT_EQ(entry.curve, tool->GetCurve().Get());
    EXPECT_EQ(entry.toolName, kind->toolName);
    if (kind == &kPolyline) {
      EXPECT_EQ(static_cast<I3DCurve*>(entry.polyline), entry.curve);
    } else {
      ASSERT_EQ(entry.polylinePoints.size(), 17u);
      ExpectNear(entry.polylinePoints.front(), kA);
      ExpectNear(entry.polylinePoints[8], kB);
      ExpectNear(entry.polylinePoints.back(), kC);
    }
    Click(kElsewhere);
    EXPECT_EQ(tool->GetCurve()->GetNumPoints(), 5u) << "a press after the finish continues the same curve";
  }
}

// The spline sampled: k samples per segment, then the last knot of an open spline, or the closing
// segment short of its last sample for a closed one; nothing below two knots. Two equal knots (the
// first press) sample without a NaN.
TEST_F(LineCreationToolsTest, TheAutoSplinesPolylineSamplesTheSpline) {
  struct Case {
    const char* what;
    std::vector<CPoint3f> knots;
    bool closed;
    std::size_t samples;
  } cases[] = {
      {"three open knots", {kA, kB, kC}, false, 8 + 8 + 1},
      {"three closed knots", {kA, kB, kC}, true, 8 + 8 + 7},
      {"one knot", {kA}, false, 0},
      {"no knot", {}, false, 0},
      {"two equal knots", {kA, kA}, false, 8 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ILineCreationTool* tool = Start(kAutoSpline);
    I3DCurve* spline = tool->GetCurve();
    spline->SetNumSubdivisions(8);
    for (const CPoint3f& knot : c.knots) spline->AddPoint(knot);
    if (c.closed) spline->Close();
    spline->Update();
    AutoPtr<Mirevo::I3DPolyline> polyline = tool->GetPolyline();
    ASSERT_NE(polyline.Get(), nullptr);
    EXPECT_NE(static_cast<I3DCurve*>(polyline.Get()), spline);
    EXPECT_EQ(polyline->GetNumPoints(), c.samples);
    EXPECT_EQ(polyline->IsClosed(), c.closed);
    for (const CPoint3f& p : PointsOf(polyline))
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  // The first press of a line, as the user makes it.
  ILineCreationTool* tool = Start(kAutoSpline);
  Click(kA);
  AutoPtr<Mirevo::I3DPolyline> polyline = tool->GetPolyline();
  ASSERT_GT(polyline->GetNumPoints(), 0u);
  for (const CPoint3f& p : PointsOf(polyline)) ExpectNear(p, kA);
}

// ================================================================================================
// The rectangle

// A drag from a corner pulls the opposite one along the side and up vectors, to either side; the
// size shows in "Data.fWidth" and "Data.fHeight"; each right-button release reports the rectangle.
TEST_F(LineCreationToolsTest, ARectangleIsDraggedFromACornerAndEveryRightReleaseReportsIt) {
  ILineCreationTool* tool = Start(kRectangle);
  auto* grob = As<Voxadel::IGrob>(tool);
  I3DCurve* curve = tool->GetCurve();
  LeftDrag(PixelOf({0, 0, 0}), {PixelOf({-1, 0.5f, 0}), PixelOf({-2, 1, 0})});
  ExpectPoints(curve, {{0, 0, 0}, {-2, 0, 0}, {-2, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(curve->IsClosed());
  float width = 0, height = 0;
  grob->GetProperty("Data.fWidth", width);
  grob->GetProperty("Data.fHeight", height);
  EXPECT_NEAR(width, 2.0f, 1e-3f);
  EXPECT_NEAR(height, 1.0f, 1e-3f);
  EXPECT_THAT(log->entries, IsEmpty());
  // A move with the button up changes nothing.
  Move({1, 1, 0});
  ExpectNear(curve->GetPoint(2), {-2, 1, 0});
  RightClick({1, 1, 0});
  ASSERT_EQ(log->entries.size(), 1u);
  EXPECT_EQ(log->entries[0].curve, curve);
  EXPECT_EQ(static_cast<I3DCurve*>(log->entries[0].polyline), curve);
  EXPECT_EQ(log->entries[0].toolName, "3DRectangleCrationTool");

  // Without a drag: four points on the corner, reported all the same.
  Click({0.5f, 0.5f, 0});
  RightClick({0.5f, 0.5f, 0});
  ExpectPoints(curve, {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
  EXPECT_EQ(log->entries.size(), 2u);
}

// ================================================================================================
// The plane

// The plane is three grob properties: the tools write and read them, and draw on whatever they hold,
// however they were changed.
TEST_F(LineCreationToolsTest, ThePlaneIsThreePropertiesThatTheDrawingFollows) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    ILineCreationTool* tool = Start(*kind);
    tool->SetCoordRefPlane({0, 0, 2}, {0, 2, 0}, {3, 0, 0});
    CPoint3f centre, side, up;
    tool->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{0, 0, 2}));
    EXPECT_EQ(side, (CPoint3f{0, 2, 0}));
    EXPECT_EQ(up, (CPoint3f{3, 0, 0}));
    I3DCurve* curve = tool->GetCurve();
    Click({0.5f, 0.5f, 0});
    ExpectNear(curve->GetPoint(curve->GetNumPoints() - 1), {0.5f, 0.5f, 2});
    // Through "SetProp", as a panel would write it.
    As<Voxadel::IGrob>(tool)->SetProperty("Data.p3fCenter", CPoint3f{0, 0, -1});
    Click({0.5f, 0.5f, 0});
    ExpectNear(curve->GetPoint(curve->GetNumPoints() - 1), {0.5f, 0.5f, -1});
    RightClick({0.5f, 0.5f, 0});
    tool->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  }
}

// A ray parallel to the plane meets it nowhere: a press keeps the last point, a move moves nothing.
TEST_F(LineCreationToolsTest, ARayParallelToThePlanePlacesNothingNew) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    ILineCreationTool* tool = Start(*kind);
    I3DCurve* curve = tool->GetCurve();
    Click(kA);
    Move(kB);
    const std::vector<CPoint3f> before = PointsOf(curve);
    // The plane y = 0, seen edge on along +z.
    tool->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    LeftDrag(PixelOf(kC), {PixelOf(kElsewhere)});
    const std::vector<CPoint3f> after = PointsOf(curve);
    if (kind == &kRectangle) {
      ExpectPoints(curve, before);
    } else {
      // The press fixes the moving end and starts a new one at the last press's point.
      ASSERT_EQ(after.size(), before.size() + 1);
      for (std::size_t i = 0; i < before.size(); ++i) ExpectNear(after[i], before[i]);
      ExpectNear(after.back(), kA);
    }
    tool->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    RightClick(kA);
  }
}

// ================================================================================================
// The edition tool

// Each tool hands out its kind's edition tool from the kernel, giving it its plane.
TEST_F(LineCreationToolsTest, GetEditionToolAnswersTheKindsEditionToolWithThisToolsPlane) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    ILineCreationTool* tool = ToolOf(*kind);
    ASSERT_NE(tool, nullptr);
    tool->SetCoordRefPlane({1, 2, 3}, {0, 0, 1}, {1, 0, 0});
    Mirevo::ILineEditionTool* edition = tool->GetEditionTool();
    ASSERT_NE(edition, nullptr);
    EXPECT_STREQ(edition->GetToolName(), kind->editionTool);
    CPoint3f centre, side, up;
    edition->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{1, 2, 3}));
    EXPECT_EQ(side, (CPoint3f{0, 0, 1}));
    EXPECT_EQ(up, (CPoint3f{1, 0, 0}));
    EXPECT_EQ(tool->GetEditionTool(), edition);
    tool->SetCoordRefPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  }
}

// ================================================================================================
// Tools made by class id beside the fixture's kernel, which has no tools

class LineCreationToolsOnTheirOwn : public MouseViewportFixture {
protected:
  void SetUp() override {
    MouseViewportFixture::SetUp();
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
  }
  AutoPtr<Voxadel::IGrob> Made(const ToolKind& kind) {
    AutoPtr<Voxadel::IGrob> grob(kernel.CreateObject(kind.implID));
    EXPECT_NE(grob.Get(), nullptr) << kind.className;
    return grob;
  }
};

// Without such a tool in the kernel the answer is null, before Init and after.
TEST_F(LineCreationToolsOnTheirOwn, GetEditionToolIsNullWhileTheKernelHasNoSuchTool) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    AutoPtr<Voxadel::IGrob> grob = Made(*kind);
    auto* tool = As<ILineCreationTool>(grob);
    EXPECT_EQ(tool->GetEditionTool(), nullptr);
    ASSERT_EQ(ErrorOf([&] { grob->Init(); }), "<no error>");
    EXPECT_EQ(tool->GetEditionTool(), nullptr);
    EXPECT_EQ(tool->GetEditionTool(), nullptr);
  }
}

// A tool cannot start without the tools kernel; it says which is missing.
TEST_F(LineCreationToolsOnTheirOwn, InitWithoutThePublishedToolsKernelRaisesNamingIt) {
  Config().RemoveProperty(Mirevo::CMirevoToolsKernel::kPublishedKey);
  for (const ToolKind* kind : kEveryTool) {
    AutoPtr<Voxadel::IGrob> grob = Made(*kind);
    EXPECT_THAT(ErrorOf([&] { grob->Init(); }), ::testing::HasSubstr("Mirevo.Tools.mirevoToolsKernel")) << kind->className;
  }
  PublishToolsKernelAgain();
}

// Before Init the tools have no plane properties: the plane reads as the origin and writes do
// nothing; the mouse and a reset with records of another kind change nothing.
TEST_F(LineCreationToolsOnTheirOwn, ABareToolIgnoresRecordsThatAreNotAViewports) {
  for (const ToolKind* kind : kEveryTool) {
    SCOPED_TRACE(kind->toolName);
    AutoPtr<Voxadel::IGrob> grob = Made(*kind);
    auto* tool = As<ILineCreationTool>(grob);
    auto* action = As<Mirevo::IToolAction>(grob);
    Mirevo::CLinesToolsNotificationInfo other;
    action->OnMouseDown(&other);
    action->OnMouseMove(&other);
    action->OnMouseUp(&other);
    action->OnMouseDown(nullptr);
    action->OnMouseMove(nullptr);
    EXPECT_EQ(tool->GetCurve()->GetNumPoints(), 0u);
    tool->SetCoordRefPlane({1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    CPoint3f centre{9, 9, 9}, side, up;
    tool->GetCoordRefPlane(centre, side, up);
    EXPECT_EQ(centre, (CPoint3f{0, 0, 0}));
  }
}

}  // namespace
