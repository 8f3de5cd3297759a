// The root process of the line drawing run trees, never part of build/run. It loads the tools kernel
// from its shipped grob file as the root process does and the desk's one-viewport fixture, then runs
// one of two desks (tests/drawdesk/):
//   "editor": as a plug-in would, the line editor made by class id, the content of a node under the
//             scene root, attached to the viewport and added as its event listener, its plane facing
//             the viewport's camera, in edition mode 3. The viewport is in Selection mode: its click
//             pick reaches the active line's own picking through the editor, which is how a click in
//             edition mode 4 inserts. Keys set the editor's edition mode and activate, add and
//             remove drawn lines.
//   "tool":   as the garment plug-in will, the lines factory connected to the viewport (Creation
//             mode) and the creation tool chosen by index made active; the tool's curve is the
//             content of a node under the scene root.
//
// It logs what the test waits on and checks: each mouse event the desk has had; the editor's
// notifications, its drawn lines, the active one, its and the active line's edition modes and the
// line it shows; the tool's "FinishUpdate" records, its curve, its sizes and the edition tool it
// hands out. A line's points and the middles of its segments are logged where they project, whenever
// that changes.
//
// Settings: DRAW_DESK ("editor" or "tool"), DRAW_DESK_LINE_KIND (the editor's line kind),
// DRAW_DESK_TOOL (the creation tool's index among the lines factory's creation tools).
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeskLayout.h"
#include "DeskRootStandIn.h"
#include "DrawDeskLayout.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCreationTool.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/ILineEditor.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "ModuleContract.h"
#include "Render/IRenderSystemClient.h"
#include "SceneStandIn.h"
#include "SceneViews.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"

namespace {

using namespace Varnoth;
using namespace Mirevo::DrawDeskTesting;
using Mirevo::CurveDeskTesting::CPixelPoint;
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
constexpr ULong kLineEditorClass = 970582;
constexpr ULong kPolylineClass = 32074;
constexpr char kLinesFactory[] = "LinesToolsFactory";
constexpr Long kDrawingMode = 3;
constexpr const char* kMouseSlots[] = {"VLeftDown", "VLeftUp", "VMouseMove", "VRightUp"};
// After the factory and the editor have had each mouse event.
constexpr auto kAfterTheDesk = static_cast<Core::INotifier::ListenerPriority>(100);

std::string EnvironmentText(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

void LogWhenChanged(std::string& logged, const std::string& line) {
  if (line == logged) return;
  logged = line;
  StandIn::Log("%s", line.c_str());
}

// ==== Lines on screen ====
// Logs a line's kind, closed flag, points and segment middles under a name whenever they changed.
class CShapeLog {
public:
  explicit CShapeLog(Mirevo::IViewport* viewport) : m_viewport(viewport) {}

  void Log(const std::string& name, Mirevo::I3DCurve* curve, long frame) {
    std::vector<CPixelPoint> points, middles;
    const ULong count = curve != nullptr ? curve->GetNumPoints() : 0;
    for (ULong i = 0; i < count; ++i) points.push_back(PixelOf(curve->GetPoint(i)));
    for (ULong s = 0; s + 1 < count; ++s) middles.push_back(PixelOf(curve->GetSegmentPoint(s, 0.5f)));
    const char* kind = Interface<Mirevo::I3DAutoSpline>(curve) != nullptr ? "spline" : "polyline";
    const bool closed = curve != nullptr && curve->IsClosed();
    const std::string shape = ShapeLine(name, kind, closed, points, 0) + ShapeMiddlesLine(name, middles);
    if (m_logged[name] == shape) return;
    m_logged[name] = shape;
    StandIn::Log("%s", ShapeLine(name, kind, closed, points, frame).c_str());
    StandIn::Log("%s", ShapeMiddlesLine(name, middles).c_str());
  }

private:
  // A world point on screen, through the viewport's own camera.
  CPixelPoint PixelOf(const Math::CPoint3f& world) {
    Math::CPoint2f screen;
    m_viewport->GetCamera()->GetProjectedPoint(world, screen);
    const Math::CPoint2f pixel = Mirevo::SceneTesting::PixelOfScreen(Mirevo::DeskTesting::ViewportPixels(), screen);
    return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
  }

  Mirevo::IViewport* m_viewport;
  std::map<std::string, std::string> m_logged;
};

// What each desk does with the keys, logs, and lets go of at the end.
class CDesk {
public:
  virtual ~CDesk() = default;
  virtual void OnKey(char key) = 0;
  virtual void LogState(long frame) = 0;
  virtual void Stop() = 0;
};

// A node under the viewport's scene root holding `content`.
AutoPtr<Mirevo::ISceneGraphNode> NodeHolding(Mirevo::IViewport& viewport, Render::IRenderSystemClient* content) {
  AutoPtr<Mirevo::ISceneGraphNode> node = Created<Mirevo::ISceneGraphNode>(kSceneGraphNode);
  if (node == nullptr) Raise("no scene-graph node");
  node->SetContent(content);
  viewport.GetSceneRoot()->AddChild(node);
  return node;
}

// ==== The editor desk ====
// Logs every notification the editor passes on ("notified END_LINE", "notified InsertPoint 1=1").
class CNotificationLog : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "NotificationLog"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters* params) override {
    std::string line = std::string("notified ") + name;
    if (params != nullptr) {
      for (const Mirevo::CNotificationParameter& param : *params) line += " " + param.GetName() + "=" + std::to_string(param.GetLong());
    }
    StandIn::Log("%s", line.c_str());
  }
};

class CEditorDesk : public CDesk {
public:
  explicit CEditorDesk(Mirevo::IViewport* viewport) : m_viewport(viewport), m_shapes(viewport) {
    AutoPtr<ICommon> made = Core::CKernel::GetInstance().CreateObject(kLineEditorClass);
    m_editor = AutoPtr<Mirevo::ILineEditor>(made);
    if (m_editor == nullptr) Raise("no line editor");
    m_node = NodeHolding(*viewport, Interface<Render::IRenderSystemClient>(m_editor));
    m_notifications = Made<CNotificationLog>();
    Interface<Mirevo::INotifyGenerator>(m_editor)->ConnectObject(m_notifications);
    m_editor->Attach(viewport, 0);
    Interface<Mirevo::IViewportEventListener>(viewport)->AddEventListener(Interface<Mirevo::IViewportEventListener>(m_editor));
    m_editor->SetPlaneFromCamera(viewport->GetCamera(), 0, true);
    m_editor->SetLineKind(StandIn::Setting(kLineKindSetting, 0));
    SetMode(kDrawingMode);
    StandIn::Log("editor attached, line kind %d", static_cast<int>(m_editor->GetLineKind()));
  }

  void OnKey(char key) override {
    if (key == kDrawModeKey[0] || key == kInsertModeKey[0]) {
      SetMode(key - '0');
    } else if (key == kActivateKey[0]) {
      m_editor->ActivateLine(0);
      StandIn::Log("line 0 activated");
    } else if (key == kAddLineKey[0]) {
      m_editor->AddDrawnLine(AddedLine(), m_editor->GetPlane());
      StandIn::Log("line added");
    } else if (key == kRemoveKey[0]) {
      m_editor->RemoveDrawnLine(0);
      StandIn::Log("line 0 removed");
    }
  }

  void LogState(long frame) override {
    const ULong count = m_editor->GetNumDrawnLines();
    int active = -1;
    for (ULong i = 0; i < count; ++i) {
      Mirevo::I3DCurve* line = m_editor->GetDrawnLine(i);
      if (line == m_editor->GetActiveLine()) active = static_cast<int>(i);
      m_shapes.Log("line " + std::to_string(i), line, frame);
    }
    LogWhenChanged(m_loggedLines, LinesLine(count, active));
    LogWhenChanged(m_loggedMode, "edition mode " + ModeText(m_editor));
    LogWhenChanged(m_loggedActiveMode, "active line mode " + ModeText(m_editor->GetActiveLine()));
    m_shapes.Log("shown", ShownLine(), frame);
  }

  void Stop() override {
    Interface<Mirevo::IViewportEventListener>(m_viewport)->RemoveEventListener(Interface<Mirevo::IViewportEventListener>(m_editor));
    m_editor->Detach();
    Interface<Mirevo::INotifyGenerator>(m_editor)->DisconnectObject(m_notifications);
    m_node->SetContent(nullptr);
    m_node = nullptr;
    m_editor = nullptr;
  }

private:
  void SetMode(Long mode) {
    Interface<Mirevo::IEditionMode>(m_editor)->SetEditionMode(Mirevo::EditionModeType{mode});
    StandIn::Log("mode set %d", static_cast<int>(mode));
  }

  // "none" for no object.
  static std::string ModeText(ICommon* object) {
    auto* modes = Interface<Mirevo::IEditionMode>(object);
    return modes != nullptr ? std::to_string(static_cast<int>(modes->GetEditionMode())) : "none";
  }

  // The closed triangle N adds, a polyline made by class id.
  static AutoPtr<Mirevo::I3DCurve> AddedLine() {
    AutoPtr<Mirevo::I3DCurve> line = Created<Mirevo::I3DCurve>(kPolylineClass);
    if (line == nullptr) Raise("no polyline");
    for (const Math::CPoint3f& point : AddedLinePoints()) line->AddPoint(point);
    line->Close();
    line->Update();
    return line;
  }

  // The line the editor draws: its one sub-object's curve, or null.
  Mirevo::I3DCurve* ShownLine() {
    auto* client = Interface<Render::IRenderSystemClient>(m_editor);
    if (client->GetNumSubObjects(nullptr) == 0) return nullptr;
    Render::IRenderSystemClient* shown = nullptr;
    Math::CTransformf unused;
    client->GetSubObject(0, shown, unused);
    return Interface<Mirevo::I3DCurve>(shown);
  }

  Mirevo::IViewport* m_viewport;  // the root's
  AutoPtr<Mirevo::ILineEditor> m_editor;
  AutoPtr<Mirevo::ISceneGraphNode> m_node;
  AutoPtr<CNotificationLog> m_notifications;
  CShapeLog m_shapes;
  std::string m_loggedLines;
  std::string m_loggedMode;
  std::string m_loggedActiveMode;
};

// ==== The creation tool desk ====
class CToolDesk : public CDesk {
public:
  CToolDesk(Mirevo::IToolsKernel* kernel, Mirevo::IViewport* viewport, Core::INotifier* viewportNotifier)
      : m_shapes(viewport) {
    m_factory = kernel->GetToolFactory(kLinesFactory);
    if (m_factory == nullptr) Raise("the tools kernel has no lines factory");
    m_factory->Connect(viewportNotifier);
    const long index = StandIn::Setting(kToolSetting, 0);
    m_factory->SetActiveToolID(kCreationTools, static_cast<ULong>(index));
    m_tool = Interface<Mirevo::ILineCreationTool>(m_factory->GetActiveTool());
    if (m_tool == nullptr) Raise(Format("the lines factory has no creation tool %ld", index));
    StandIn::Log("tool %s order %d", m_tool->GetToolName(), static_cast<int>(m_tool->GetToolOrder()));
    m_finish = Made<CHeard>([this](Core::CNotificationInfo* info) { LogFinish(info); });
    m_finishHandle = Interface<Core::INotifier>(m_tool)->AddListener("FinishUpdate", m_finish, Core::INotifier::eDefaultPriority);
    m_node = NodeHolding(*viewport, nullptr);
    Mirevo::ILineEditionTool* editionTool = m_tool->GetEditionTool();
    StandIn::Log("edition tool %s", editionTool != nullptr ? editionTool->GetToolName() : "none");
  }

  void OnKey(char) override {}

  void LogState(long frame) override {
    AutoPtr<Mirevo::I3DCurve> curve = m_tool->GetCurve();
    // A new curve comes with each activation: the node shows the one the tool draws.
    auto* content = Interface<Render::IRenderSystemClient>(curve);
    if (m_node->GetContent() != content) m_node->SetContent(content);
    m_shapes.Log("curve", curve, frame);
    float width = 0, height = 0;
    auto* grob = Interface<Voxadel::IGrob>(m_tool);
    if (grob->GetProperty("Data.fWidth", width) && grob->GetProperty("Data.fHeight", height))
      LogWhenChanged(m_loggedSize, SizeLine(width, height));
  }

  void Stop() override {
    Interface<Core::INotifier>(m_tool)->RemoveListener(m_finishHandle);
    m_finish = nullptr;
    m_factory->Disconnect();
    m_node->SetContent(nullptr);
    m_node = nullptr;
  }

private:
  static void LogFinish(Core::CNotificationInfo* info) {
    if (info == nullptr || info->m_uiCID != Mirevo::CLinesToolsNotificationInfo::CID) {
      StandIn::Log("FinishUpdate foreign record");
      return;
    }
    const auto& record = *static_cast<const Mirevo::CLinesToolsNotificationInfo*>(info);
    const ULong curvePoints = record.curve != nullptr ? record.curve->GetNumPoints() : 0;
    const ULong polylinePoints = record.polyline != nullptr ? record.polyline->GetNumPoints() : 0;
    const bool closed = record.curve != nullptr && record.curve->IsClosed();
    StandIn::Log("%s", FinishLine(record.toolName, curvePoints, polylinePoints, closed).c_str());
  }

  Mirevo::IToolsFactory* m_factory = nullptr;      // the kernel's
  Mirevo::ILineCreationTool* m_tool = nullptr;     // the kernel's
  AutoPtr<CHeard> m_finish;
  ULong m_finishHandle = 0;
  AutoPtr<Mirevo::ISceneGraphNode> m_node;
  CShapeLog m_shapes;
  std::string m_loggedSize;
};

// ==== The root ====
class CDrawDeskRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CDrawDeskRoot";

  const char* GetName() override { return "DrawDeskRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_toolsKernel = LoadShippedToolsKernel();
    Kelm().AddProcess(Made<Kelm::CProcFrameSwapBuffers>(), Kelm::CPMExecEnv(0, Kelm::CPMExecEnv::LowPriority, 0));
    const std::string desk = EnvironmentText(kDeskSetting, kEditorDesk);
    if (desk != kEditorDesk && desk != kToolDesk) Raise(Format("no desk called %s", desk.c_str()));
    const bool editor = desk == kEditorDesk;
    m_grob = LoadDeskViewport(editor ? Mirevo::eModeSelection : Mirevo::eModeCreation);
    auto* viewport = Interface<Mirevo::IViewport>(m_grob);
    if (editor) m_desk = std::make_unique<CEditorDesk>(viewport);
    else m_desk = std::make_unique<CToolDesk>(m_toolsKernel, viewport, Interface<Core::INotifier>(m_grob));
    m_keys = Made<CHeard>([this](Core::CNotificationInfo* info) { OnKey(PressedKey(info)); });
    Interface<Core::INotifier>(&Kelm())->AddListener("KeybdMsg", m_keys, Core::INotifier::eDefaultPriority);
    for (const char* slot : kMouseSlots) {
      m_afterMouse.push_back(Made<CHeard>([this, slot](Core::CNotificationInfo*) {
        StandIn::Log("after %s", slot);
        m_desk->LogState(m_frames);
      }));
      Interface<Core::INotifier>(m_grob)->AddListener(slot, m_afterMouse.back(), kAfterTheDesk);
    }
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    if (++m_frames == 1) LogFramesRun();
    m_desk->LogState(m_frames);
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    m_keys = nullptr;
    m_afterMouse.clear();
    m_desk->Stop();
    m_desk.reset();
    m_grob = nullptr;
    // As the application's root: what it published goes before the kernel does.
    Config().RemoveSubDomain("Mirevo");
    m_toolsKernel = nullptr;
    StandIn::Log("draw desk shut down");
  }

private:
  void OnKey(char key) {
    if (key == 0) return;
    m_desk->OnKey(key);
    m_desk->LogState(m_frames);
  }

  AutoPtr<Mirevo::IToolsKernel> m_toolsKernel;
  AutoPtr<Voxadel::IGrob> m_grob;
  std::unique_ptr<CDesk> m_desk;
  AutoPtr<CHeard> m_keys;
  std::vector<AutoPtr<CHeard>> m_afterMouse;
  long m_frames = 0;
};

StandIn::UnloadReport g_unload{"DrawDeskRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CDrawDeskRoot>(kernel);
}
