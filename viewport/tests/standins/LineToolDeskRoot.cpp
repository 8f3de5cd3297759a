// The root process of the line edition tools' run trees, never part of build/run. As the garment
// plug-in will: it loads the tools kernel from its shipped grob file, loads the desk's one-viewport
// fixture, puts the viewport in Creation mode (its navigation stays out of the tools' way),
// connects the lines factory to the viewport's notifier, makes the named tool active and gives it
// a curve in a turned node (tests/linetooldesk/). Keys drive the tool the way the plug-in's buttons
// will: a digit sets its mode, R finishes it through the factory, K moves a knot.
//
// It logs what the test waits on and checks: each mouse event the tool has had, the tool's four slots, where the curve's points
// project whenever that changes, what the curve's node holds, the curve's edition mode, the tool's
// mode, the segment the line selector has under the pointer and every cursor the kernel sets.
//
// Settings: LINE_TOOL_DESK_TOOL names the tool (the polyline tool when unset); LINE_TOOL_DESK_CURVE
// is "polyline" or "spline" (a polyline when unset).
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CursorLog.h"
#include "DeskLayout.h"
#include "DeskRootStandIn.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "LineToolDeskLayout.h"
#include "Math/TransformOps.h"
#include "Mirevo/BaseLineEditionTool.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ViewportCamera.h"
#include "ModuleContract.h"
#include "Render/IRenderSystemClient.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "StandInLog.h"
#include "ToolSlotLog.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "tools/editionobjects/LineSelector.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::LineToolDeskTesting;
using Mirevo::SceneTesting::StandIns::CHeard;
using Mirevo::SceneTesting::StandIns::Config;
using Mirevo::SceneTesting::StandIns::Created;
using Mirevo::SceneTesting::StandIns::Interface;
using Mirevo::SceneTesting::StandIns::Kelm;
using Mirevo::SceneTesting::StandIns::LoadDeskViewport;
using Mirevo::SceneTesting::StandIns::LoadShippedToolsKernel;
using Mirevo::SceneTesting::StandIns::LogFramesRun;
using Mirevo::SceneTesting::StandIns::Made;
using Mirevo::SceneTesting::StandIns::PressedKey;

constexpr ULong kSceneGraphNode = 692383;
constexpr Long kCreationMode = 7;
constexpr char kRenderSystemKey[] = "RenderSystem.renderSystem";
constexpr auto kAfterTheFactory = static_cast<Core::INotifier::ListenerPriority>(100);

// ==== The cursors the kernel sets ====
// The kernel keeps the cursor log as its render system until the program ends.
AutoPtr<CCursorLog> g_cursorLog;

// The tools kernel as the root process loads it, with the cursor log in the render system's place
// while it does; the log then learns the two cursors the tools ask for.
AutoPtr<Mirevo::IToolsKernel> LoadKernelWatchingCursors() {
  AutoPtr<ICommon> renderSystem(Config().GetPropertyObject(kRenderSystemKey));
  g_cursorLog = Made<CCursorLog>(Interface<Render::IRenderSystem>(renderSystem));
  Config().SetPropertyObject(kRenderSystemKey, static_cast<Render::IRenderSystem*>(g_cursorLog.Get()));
  AutoPtr<Mirevo::IToolsKernel> kernel = LoadShippedToolsKernel();
  Config().SetPropertyObject(kRenderSystemKey, renderSystem);
  for (const char* name : {"CrossCursor", "ArrowCursor"}) {
    g_cursorLog->Learn(name);
    kernel->SetCursor(name);
  }
  return kernel;
}

std::string EnvironmentText(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

// ==== The root ====
class CLineToolDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CLineToolDeskRoot";

  const char* GetName() override { return "LineToolDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadKernelWatchingCursors();
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    LoadViewport();
    BuildCurve();
    StartTool();
    m_keys = Made<CHeard>([this](Core::CNotificationInfo* info) { OnKey(PressedKey(info)); });
    Interface<Core::INotifier>(&Kelm())->AddListener("KeybdMsg", m_keys, Core::INotifier::eDefaultPriority);
    // After the factory has passed each mouse event to the tool.
    for (const char* slot : {"VLeftDown", "VLeftUp", "VMouseMove"}) {
      m_afterMouse.push_back(Made<CHeard>([this, slot](Core::CNotificationInfo*) {
        StandIn::Log("after %s", slot);
        LogToolState();
      }));
      Interface<Core::INotifier>(m_grob)->AddListener(slot, m_afterMouse.back(), kAfterTheFactory);
    }
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) {
      LogFramesRun();
      LogMiddles();
    }
    LogWhenChanged(m_loggedContent, "node holds " + ContentName());
    LogWhenChanged(m_loggedEditionMode,
                   "edition mode " + std::to_string(static_cast<int>(Interface<Mirevo::IEditionMode>(m_curve)->GetEditionMode())));
    LogToolState();
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_keys = nullptr;
    m_afterMouse.clear();
    m_slotLog = nullptr;
    if (m_factory != nullptr) m_factory->Disconnect();
    m_factory = nullptr;
    m_curve = nullptr;
    m_node = nullptr;
    m_viewport = nullptr;
    m_grob = nullptr;
    // As the application's root: what it published goes before the kernel does.
    Config().RemoveSubDomain("Mirevo");
    m_toolsKernel = nullptr;
    StandIn::Log("line tool desk shut down");
  }

private:
  void LoadViewport() {
    m_grob = LoadDeskViewport(static_cast<Mirevo::ViewportMode>(kCreationMode));
    m_viewport = Interface<Mirevo::IViewport>(m_grob);
  }

  // The curve by class id in its turned node, drawing its own control points until the tool takes it.
  void BuildCurve() {
    const std::string name = EnvironmentText("LINE_TOOL_DESK_CURVE", "polyline");
    const std::optional<EditedCurve> curve = EditedCurveNamed(name);
    if (!curve) Raise(Format("no curve called %s", name.c_str()));
    m_node = Created<Mirevo::ISceneGraphNode>(kSceneGraphNode);
    m_curve = Created<Mirevo::I3DCurve>(*curve == EditedCurve::Polyline ? Mirevo::CurveDeskTesting::kPolylineClass
                                                                        : Mirevo::CurveDeskTesting::kAutoSplineClass);
    if (m_node == nullptr || m_curve == nullptr) Raise(Format("no %s", name.c_str()));
    const std::vector<Math::CPoint3f> points = EditedPoints();
    m_curve->SetNumPoints(static_cast<ULong>(points.size()));
    for (ULong i = 0; i < points.size(); ++i) m_curve->SetPoint(i, points[i]);
    m_curve->Update();
    Interface<Mirevo::IEditionMode>(m_curve)->SetEditionMode(Mirevo::EditionModeType{kEarlierEditionMode});
    m_node->SetTransform(EditedNodeTransform());
    m_node->SetContent(Interface<Render::IRenderSystemClient>(m_curve));
    m_viewport->GetSceneRoot()->AddChild(m_node);
    StandIn::Log("curve %s built", name.c_str());
  }

  // As the garment plug-in will: the factory on the viewport's slots, the tool by name made active,
  // then the curve, the plane and the tool in the curve's place.
  void StartTool() {
    const std::string name = EnvironmentText("LINE_TOOL_DESK_TOOL", kPolylineTool);
    m_factory = m_toolsKernel->GetToolFactory(kLinesFactory);
    if (m_factory == nullptr) Raise("the tools kernel has no lines factory");
    m_factory->Connect(Interface<Core::INotifier>(m_grob));
    m_tool = m_toolsKernel->GetToolName(kLinesFactory, kLineEditionTools, name.c_str());
    if (m_tool == nullptr) Raise(Format("the lines factory has no tool %s", name.c_str()));
    m_factory->SetActiveTool(m_tool);
    m_slotLog = Made<CToolSlotLog>(Interface<Core::INotifier>(m_tool));
    auto* lineTool = Interface<Mirevo::ILineEditionTool>(m_tool);
    lineTool->SetCurve(m_curve);
    const CEditPlane plane = EditPlane();
    lineTool->SetCoordRefPlane(plane.centre, plane.side, plane.up);
    lineTool->ActivateTool();
    StandIn::Log("tool %s active", name.c_str());
    m_lineSelector = FindLineSelector(m_toolsKernel);
    StandIn::Log("line selector %s", m_lineSelector != nullptr ? "found" : "missing");
  }

  // The points, the tool's mode and the selector's hovered segment, when they changed.
  void LogToolState() {
    LogPixels();
    LogWhenChanged(m_loggedToolMode, "tool mode " + std::to_string(static_cast<int>(LineTool()->GetMode())));
    LogWhenChanged(m_loggedHovered, "hovered" + HoveredSegments());
  }

  void OnKey(char key) {
    if (key >= '1' && key <= '5') {
      Interface<Mirevo::IToolAction>(m_tool)->SetMode(static_cast<Mirevo::ToolEditionMode>(key - '0'));
      StandIn::Log("mode set %c", key);
      LogToolState();
    } else if (key == kResetKey[0]) {
      m_factory->ResetActiveTool();
      StandIn::Log("tool reset");
    } else if (key == kKnotKey[0]) {
      Interface<Mirevo::ILineEditionTool>(m_tool)->SetKnotPoint(kKnotIndex, KnotTarget());
      StandIn::Log("knot set");
    }
  }

  // A point of the curve's frame on screen, through the node's world transform and the viewport's
  // own camera.
  CPixelPoint PixelOf(const Math::CPoint3f& point) {
    Math::CPoint2f screen;
    m_viewport->GetCamera()->GetProjectedPoint(Math::TransformPoint(*m_node->GetWorldTransform(), point), screen);
    const Math::CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(Mirevo::DeskTesting::ViewportPixels(), screen);
    return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
  }

  // The pixels of the curve's points, when they changed.
  void LogPixels() {
    std::vector<CPixelPoint> pixels;
    for (ULong i = 0; i < m_curve->GetNumPoints(); ++i) pixels.push_back(PixelOf(m_curve->GetPoint(i)));
    if (pixels == m_loggedPixels) return;
    m_loggedPixels = pixels;
    StandIn::Log("%s", PointsLine(pixels, m_frames).c_str());
  }

  // Where the curve passes halfway through each segment as built: the places the test presses on it.
  void LogMiddles() {
    std::vector<CPixelPoint> pixels;
    for (ULong s = 0; s + 1 < m_curve->GetNumPoints(); ++s) pixels.push_back(PixelOf(m_curve->GetSegmentPoint(s, 0.5f)));
    StandIn::Log("%s", MiddlesLine(pixels).c_str());
  }

  Mirevo::CBaseLineEditionTool* LineTool() {
    return static_cast<Mirevo::CBaseLineEditionTool*>(Interface<Mirevo::ILineEditionTool>(m_tool));
  }

  // The line selector the polyline tool loaded under the tools kernel's grob, or null.
  static Mirevo::CLineSelector* FindLineSelector(ICommon* toolsKernel) {
    auto* kernelGrob = Interface<Voxadel::IGrobContainer>(toolsKernel);
    for (ULong i = 0; kernelGrob != nullptr && i < kernelGrob->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = kernelGrob->GetSubGrob(i);
      if (child->GetInstanceName() != kLineSelectorInstance) continue;
      if (auto* selector = Interface<Mirevo::ILineSelector>(child)) return static_cast<Mirevo::CLineSelector*>(selector);
    }
    return nullptr;
  }

  // " 2": the segment the selector has under the pointer; nothing without one or without a selector.
  std::string HoveredSegments() {
    std::string text;
    if (m_lineSelector == nullptr) return text;
    for (ULong segment : m_lineSelector->GetHoveredSegments()) text += " " + std::to_string(segment);
    return text;
  }

  std::string ContentName() {
    Render::IRenderSystemClient* content = m_node->GetContent();
    if (content == Interface<Render::IRenderSystemClient>(m_curve)) return "curve";
    return content == Interface<Render::IRenderSystemClient>(m_tool) ? "tool" : "something else";
  }

  static void LogWhenChanged(std::string& logged, const std::string& line) {
    if (line == logged) return;
    logged = line;
    StandIn::Log("%s", line.c_str());
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Voxadel::IGrob> m_grob;
  AutoPtr<Mirevo::IViewport> m_viewport;
  AutoPtr<Mirevo::ISceneGraphNode> m_node;
  AutoPtr<Mirevo::I3DCurve> m_curve;
  Mirevo::IToolsFactory* m_factory = nullptr;  // the kernel's
  Mirevo::ITool* m_tool = nullptr;             // the kernel's
  Mirevo::CLineSelector* m_lineSelector = nullptr;  // a child of the kernel's grob
  AutoPtr<CToolSlotLog> m_slotLog;
  AutoPtr<CHeard> m_keys;
  std::vector<AutoPtr<CHeard>> m_afterMouse;
  std::vector<CPixelPoint> m_loggedPixels;
  std::string m_loggedContent;
  std::string m_loggedEditionMode;
  std::string m_loggedToolMode;
  std::string m_loggedHovered;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"LineToolDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CLineToolDeskRoot>(kernel);
}
